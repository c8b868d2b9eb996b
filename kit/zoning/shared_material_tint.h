// Tinting a shared material for the whole process. Materials are shared, read-only assets, so a
// tint is a new version of the asset: the asset database serves it from then on (to later scenes
// and template instances), and every renderer of the current scene that draws with the asset is
// switched over to it. Renderers that already have their own material copy keep their copy.
#pragma once

#include <string_view>

#include "platform/core/asset_ref.h"
#include "platform/core/assets_types.h"
#include "platform/core/color.h"

namespace platform::core {
class Engine;
}

namespace Reusable::Zoning {

// A stable identifier for a shader property name; the same name always gives the same number.
int shaderPropertyId(std::string_view name);

// Sets colour property `propertyId` of the shared material `material` to `color` (see the file
// comment). Only "_BaseColor" is a colour property of the engine's materials; false, with nothing
// changed, for any other property or an empty `material`.
bool tintSharedMaterial(platform::core::Engine& engine, const platform::core::AssetRef<platform::core::Material>& material,
                        int propertyId, const platform::core::Color& color);

} // namespace Reusable::Zoning
