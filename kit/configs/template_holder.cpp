#include "kit/configs/template_holder.h"

SCENTSTACK_REGISTER(Reusable::Configs::TemplateHolder, platform::core::SettingsAsset, "TemplateHolder")
