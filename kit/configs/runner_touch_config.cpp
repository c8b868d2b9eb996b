#include "kit/configs/runner_touch_config.h"

SCENTSTACK_REGISTER(Reusable::Configs::RunnerTouchConfig, platform::core::SettingsAsset, "RunnerTouchConfig")
