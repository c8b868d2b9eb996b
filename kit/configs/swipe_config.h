// The swipe control's tunable. Part of the configuration schema; nothing in this game reads it.
#pragma once

#include "platform/core/assets_types.h"
#include "platform/core/type_builder.h"

namespace Reusable::Configs {

class SwipeConfig : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(SwipeConfig)

public:
    float dragDistanceThreshold = 0.0f;

    static void describe(platform::core::TypeBuilder<SwipeConfig>& t) {
        t.field("dragDistanceThreshold", &SwipeConfig::dragDistanceThreshold);
    }
};

} // namespace Reusable::Configs
