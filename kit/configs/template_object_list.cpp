#include "kit/configs/template_object_list.h"

SCENTSTACK_REGISTER(Reusable::Configs::TemplateObjectList, platform::core::SettingsAsset, "TemplateObjectList")
