/*
 * Registers the gameplay tunables as a settings asset and describes all five numbers as reflected
 * fields under their member names.
 */
#include "kit/configs/game_config.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Configs::GameConfig, platform::core::SettingsAsset, "GameConfig")

void Reusable::Configs::GameConfig::describe(platform::core::TypeBuilder<GameConfig>& t) {
    SCENTSTACK_FIELDS(t, playerMovementSpeed, indicatorMoveLeftSpeed, indicatorPushPerTap, indicatorPushMoveDuration,
                      redOnStayFailTime);
}
