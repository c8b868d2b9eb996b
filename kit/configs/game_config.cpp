#include "kit/configs/game_config.h"

SCENTSTACK_REGISTER(Reusable::Configs::GameConfig, platform::core::SettingsAsset, "GameConfig")
