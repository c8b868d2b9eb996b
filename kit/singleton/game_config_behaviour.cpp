/*
 * Registers the scene's holder of configuration assets and exposes its four asset references as
 * fields, with no logic beyond that.
 */
#include "kit/singleton/game_config_behaviour.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(Reusable::Singleton::GameConfigBehaviour, platform::core::Behaviour, "GameConfigBehaviour")

void Reusable::Singleton::GameConfigBehaviour::describe(platform::core::TypeBuilder<GameConfigBehaviour>& t) {
    SCENTSTACK_FIELDS(t, cfg, runnerTouchCfg, swipeConfig, templates);
}
