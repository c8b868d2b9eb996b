// The runner drag control's tunables: how strongly a horizontal drag steers and how far.
#pragma once

#include "platform/core/assets_types.h"

namespace Reusable::Configs {

class RunnerTouchConfig : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(RunnerTouchConfig)

public:
    // Factor applied to the horizontal drag offset.
    float sensitivity = 0.0f;
    // The product is limited to [-horizontalClampValue, +horizontalClampValue].
    float horizontalClampValue = 0.0f;

    static void describe(platform::core::TypeBuilder<RunnerTouchConfig>& t);
};

} // namespace Reusable::Configs
