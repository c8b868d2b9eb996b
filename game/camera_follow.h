// The game camera's follow: trails the player smoothly on x and z at a fixed height, keeping the
// offset it had on the first frame, until the finish line takes the camera over.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

class CameraFollow : public platform::core::Behaviour {
    SCENTSTACK_TYPE(CameraFollow)

public:
    // Catch-up rates: the fraction of the remaining distance closed per second of frame time
    // (clamped to the whole distance).
    static constexpr float kSideRate = 5.0f;
    static constexpr float kForwardRate = 20.0f;

    // While false the camera stays where it is (the finish line clears it).
    bool isFollowing = true;
    platform::core::Ref<platform::core::SceneObject> FollowObject;

    void onStart() override;
    void onUpdate() override;

    static void describe(platform::core::TypeBuilder<CameraFollow>& t);

private:
    // Camera minus FollowObject world position on the first frame; x and z are used.
    glm::vec3 dist{0.0f};
};
