// The run controller: switches on the chosen level object, starts the run on the first frame
// with the finger down, moves the player forward and steers it within the lane, and glides it
// to its end position at the end of the lane. Also the hub of the gameplay state that the
// other gameplay behaviours read and write.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "kit/managers/level_order.h"
#include "platform/core/asset_ref.h"
#include "platform/core/assets_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/scene/camera.h"

class CameraShake;

class GameManager : public platform::core::Behaviour {
    SCENTSTACK_TYPE(GameManager)

public:
    // The lane: the player's local x stays within these while the finger is down.
    static constexpr float kLaneMin = -3.0f;
    static constexpr float kLaneMax = 13.0f;
    static constexpr float kRunSpeed = 28.0f;
    // Where the end-of-lane glide takes the player (world x), and how long it takes.
    static constexpr float kGlideX = 4.0f;
    static constexpr float kGlideSeconds = 1.0f;
    // Start positions (world z) of the player and the first bottle on the first level object.
    static constexpr float kFirstLevelPlayerZ = -19.92f;
    static constexpr float kFirstLevelPerfumeZ = -16.93f;

    platform::core::Ref<platform::scene::Camera> OrtoCam;
    platform::core::Ref<platform::core::SceneObject> gameCamera;
    bool game_Started = false;
    bool game_Finished = false;
    platform::core::Ref<platform::core::SceneObject> Player;
    float PlayerSpeed = kRunSpeed;
    platform::core::Ref<platform::core::SceneObject> inGamePanel;
    platform::core::Ref<CameraShake> camShake;
    platform::core::AssetRef<platform::core::ObjectTemplate> perfume_level2;
    platform::core::AssetRef<platform::core::ObjectTemplate> perfume_level3;
    platform::core::AssetRef<platform::core::ObjectTemplate> perfume_level1;
    std::vector<platform::core::Ref<platform::core::SceneObject>> levelList;
    // When set, the level objects come from the scene's list of levels instead of levelList.
    platform::core::Ref<Reusable::Managers::LevelOrder> levelOrder;
    platform::core::Ref<platform::core::SceneObject> currentLevelObject;
    platform::core::Ref<platform::core::SceneObject> station_1;
    platform::core::Ref<platform::core::SceneObject> station_2;
    platform::core::Ref<platform::core::SceneObject> first_perfume;
    platform::core::AssetRef<platform::core::ObjectTemplate> good_woman;
    platform::core::Ref<platform::core::SceneObject> Sprey_Perfume;
    std::vector<platform::core::Ref<platform::core::SceneObject>> multiplier_list;
    bool hands_completed = false;
    int endGameMultiplier = 0;
    bool is_level_up = false;
    bool drag_stopper = false;
    int deposited_perfume = 0;

    void onStart() override;
    void onUpdate() override;
    // The finger went down / came up: bound to the screen touch area's press and release.
    void TouchDown();
    void TouchUp();

    static void describe(platform::core::TypeBuilder<GameManager>& t);

private:
    // The pointer's world position through OrtoCam, at depth 0.
    glm::vec3 pointerWorld() const;
    void clampToLane();

    glm::vec3 firstPos{0.0f};
    glm::vec3 lastPos{0.0f};
    glm::vec3 diff{0.0f};
    float dragSens = 5.25f;
    bool isTouched = false;
};
