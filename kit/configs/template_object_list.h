// A list of templates. Part of the configuration schema; nothing in this game reads it.
#pragma once

#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/assets_types.h"

namespace Reusable::Configs {

class TemplateObjectList : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(TemplateObjectList)

public:
    std::vector<platform::core::AssetRef<platform::core::ObjectTemplate>> items;

    static void describe(platform::core::TypeBuilder<TemplateObjectList>& t);
};

} // namespace Reusable::Configs
