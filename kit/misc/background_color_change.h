// Picks the background material by level number: each run of levelCountToChangeColor levels
// shares one material of the list, and the list repeats.
#pragma once

#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/assets_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/scene/mesh_renderer.h"

namespace Reusable::Misc {

class BackgroundColorChange : public platform::core::Behaviour {
    SCENTSTACK_TYPE(BackgroundColorChange)

public:
    // How many consecutive levels share one background; below 1 counts as 1.
    int levelCountToChangeColor = 0;
    // The background mesh.
    platform::core::Ref<platform::scene::MeshRenderer> mr;
    std::vector<platform::core::AssetRef<platform::core::Material>> bgMaterials;

    // Sets mr's material to bgMaterials[(currentLevel / levelCountToChangeColor) mod count];
    // an empty list changes nothing.
    void onStart() override;

    static void describe(platform::core::TypeBuilder<BackgroundColorChange>& t);
};

} // namespace Reusable::Misc
