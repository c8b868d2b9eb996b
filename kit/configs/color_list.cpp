#include "kit/configs/color_list.h"

SCENTSTACK_REGISTER(Reusable::Configs::ColorList, platform::core::SettingsAsset, "ColorList")
