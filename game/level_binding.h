// Sits on each level object of a game scene and, when that level is switched on, points the run
// controller's per-level fields (its stations, its first bottle, its multiplier zones) at this
// level's own objects, so that one scene can hold several levels, each in a file of its own.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class GameManager;

class LevelBinding : public platform::core::Behaviour {
    SCENTSTACK_TYPE(LevelBinding)

public:
    platform::core::Ref<GameManager> gameMng;
    platform::core::Ref<platform::core::SceneObject> station_1;
    platform::core::Ref<platform::core::SceneObject> station_2;
    platform::core::Ref<platform::core::SceneObject> first_perfume;
    std::vector<platform::core::Ref<platform::core::SceneObject>> multiplier_list;

    // Copies the fields above into gameMng (empty ones too: the level switched on is the truth).
    void onEnable() override;

    static void describe(platform::core::TypeBuilder<LevelBinding>& t);
};
