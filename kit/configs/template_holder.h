// Templates the kit's effects may spawn (a win effect). Part of the configuration schema; nothing in
// this game reads it.
#pragma once

#include "platform/core/asset_ref.h"
#include "platform/core/assets_types.h"

namespace Reusable::Configs {

class TemplateHolder : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(TemplateHolder)

public:
    platform::core::AssetRef<platform::core::ObjectTemplate> winParticle;

    static void describe(platform::core::TypeBuilder<TemplateHolder>& t);
};

} // namespace Reusable::Configs
