#include "kit/singleton/game_config_behaviour.h"

SCENTSTACK_REGISTER(Reusable::Singleton::GameConfigBehaviour, platform::core::Behaviour, "GameConfigBehaviour")
