/*
 * Registers the drag tunables as a settings asset and reflects both values; neither is range
 * checked here.
 */
#include "kit/configs/runner_touch_config.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Configs::RunnerTouchConfig, platform::core::SettingsAsset, "RunnerTouchConfig")

void Reusable::Configs::RunnerTouchConfig::describe(platform::core::TypeBuilder<RunnerTouchConfig>& t) {
    SCENTSTACK_FIELDS(t, sensitivity, horizontalClampValue);
}
