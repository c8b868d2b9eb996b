#include "kit/configs/level_type1.h"

SCENTSTACK_REGISTER(Reusable::Configs::LevelType1, platform::core::SettingsAsset, "LevelType1")
