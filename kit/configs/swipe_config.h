// The swipe control's tunable. Part of the configuration schema; nothing in this game reads it.
#pragma once

#include "platform/core/assets_types.h"

namespace Reusable::Configs {

class SwipeConfig : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(SwipeConfig)

public:
    float dragDistanceThreshold = 0.0f;

    static void describe(platform::core::TypeBuilder<SwipeConfig>& t);
};

} // namespace Reusable::Configs
