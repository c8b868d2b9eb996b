// The kit's general gameplay tunables. Part of the configuration schema; this game reads none of
// them (its run speed is the run controller's own).
#pragma once

#include "platform/core/assets_types.h"

namespace Reusable::Configs {

class GameConfig : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(GameConfig)

public:
    float playerMovementSpeed = 0.0f;
    float indicatorMoveLeftSpeed = 0.0f;
    float indicatorPushPerTap = 0.0f;
    float indicatorPushMoveDuration = 0.0f;
    float redOnStayFailTime = 0.0f;

    static void describe(platform::core::TypeBuilder<GameConfig>& t);
};

} // namespace Reusable::Configs
