/*
 * Registers the swipe tunable as a settings asset with its distance threshold as a reflected
 * field.
 */
#include "kit/configs/swipe_config.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Configs::SwipeConfig, platform::core::SettingsAsset, "SwipeConfig")

void Reusable::Configs::SwipeConfig::describe(platform::core::TypeBuilder<SwipeConfig>& t) {
    SCENTSTACK_FIELDS(t, dragDistanceThreshold);
}
