// Dresses the player in the skins worn: the colour of each skin part's renderers (found by name
// under `root`) is the worn skin's, or the material's own for the default look. The look only:
// nothing that plays reads it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "kit/configs/skin_catalog.h"
#include "platform/core/asset_ref.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace platform::scene {
class MeshRenderer;
}

namespace Reusable::Shop {

class SkinLook : public platform::core::Behaviour {
    SCENTSTACK_TYPE(SkinLook)

public:
    platform::core::AssetRef<Configs::SkinCatalog> catalog;
    // The dressed object and the names of the objects under it that make up each part.
    platform::core::Ref<platform::core::SceneObject> root;
    std::vector<std::string> handParts;
    std::vector<std::string> sleeveParts;
    std::vector<std::string> glassParts;
    // The id of the skin worn on each part; 0 is the default look.
    int wornHand = 0;
    int wornSleeve = 0;
    int wornGlass = 0;

    int& worn(Configs::SkinPart part);

    // Reads the worn skins from the stored settings and dresses the parts.
    void onStart() override;
    // Dresses every part as the worn ids say.
    void Apply();

    static void describe(platform::core::TypeBuilder<SkinLook>& t);

private:
    std::array<std::vector<platform::core::Ref<platform::scene::MeshRenderer>>, 3> m_parts;
};

// The part's number in the stored settings and in SkinLook::worn.
int skinPartNumber(Configs::SkinPart part);

} // namespace Reusable::Shop
