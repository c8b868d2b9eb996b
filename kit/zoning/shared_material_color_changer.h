// Tints a shared material by level number: every object that uses the material changes colour.
// An editor switch previews the next tint of the list.
#pragma once

#include <string>

#include "kit/configs/color_list.h"
#include "kit/zoning/shared_material_tint.h"
#include "platform/core/asset_ref.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/scene/mesh_renderer.h"

namespace Reusable::Zoning {

class SharedMaterialColorChanger : public platform::core::Behaviour {
    SCENTSTACK_TYPE(SharedMaterialColorChanger)

public:
    // Editor switch: when set and a field is edited, clears itself and applies the next colour.
    bool updateColor = false;
    // Any renderer whose shared material is the one to tint.
    platform::core::Ref<platform::scene::MeshRenderer> sharedMaterialHolder;
    platform::core::AssetRef<Configs::ColorList> colors;

    // The shader property the tint is written to: "_BaseColor".
    static inline const int BaseColor = shaderPropertyId("_BaseColor");

    // colorCounter = SaveSystem.Instance.currentLevel, then tints with colour colorCounter mod count.
    void onStart() override;
    // The editor preview (see updateColor).
    void onEdited() override;

    static void describe(platform::core::TypeBuilder<SharedMaterialColorChanger>& t);

private:
    void applyColor();
    void warn(const std::string& text) const;

    int colorCounter = 0;
};

} // namespace Reusable::Zoning
