#include "kit/configs/swipe_config.h"

SCENTSTACK_REGISTER(Reusable::Configs::SwipeConfig, platform::core::SettingsAsset, "SwipeConfig")
