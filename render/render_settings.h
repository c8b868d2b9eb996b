// The settings asset of the game's renderer: whether the edge outline (with the depth-and-normals
// pass it reads) is drawn, and its colour. With no asset named "RenderSettings" the defaults hold.
#pragma once

#include "platform/core/assets_types.h"
#include "platform/core/color.h"
#include "render/outline.h"

namespace render {

class RenderSettings : public platform::core::SettingsAsset {
    SCENTSTACK_TYPE(RenderSettings)

public:
    // The asset's name under assets/settings/.
    static constexpr const char* kAssetName = "RenderSettings";

    bool outline = true;
    platform::core::Color outlineColor = kOutlineInk;

    static void describe(platform::core::TypeBuilder<RenderSettings>& t);
};

} // namespace render
