#include "kit/configs/boolean_list.h"

SCENTSTACK_REGISTER(Reusable::Configs::BooleanList, platform::core::SettingsAsset, "BooleanList")
