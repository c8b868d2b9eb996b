#include "kit/configs/string_list.h"

SCENTSTACK_REGISTER(Reusable::Configs::StringList, platform::core::SettingsAsset, "StringList")
