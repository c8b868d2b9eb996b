/*
 * Chooses a background material from the saved level once, at start, and gives it to the mesh
 * renderer.
 */
#include "kit/misc/background_color_change.h"

#include <string>

#include "kit/save/save_system.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

namespace Reusable::Misc {

void BackgroundColorChange::onStart() {
    if (bgMaterials.empty()) return;
    const std::string where = "BackgroundColorChange on \"" + object().path() + "\": ";
    int perMaterial = levelCountToChangeColor;
    // Prevents a division by zero below; the field's default of 0 ends up here.
    if (perMaterial < 1) {
        log().warning(where + "levelCountToChangeColor " + std::to_string(perMaterial) + " is below 1; 1 is used");
        perMaterial = 1;
    }
    const int level = Save::SaveSystem::Instance()->currentLevel;
    const int count = static_cast<int>(bgMaterials.size());
    // Integer division groups the levels: with 3 levels per material and 4 materials, level 7
    // gives 2 and level 12 gives 4 % 4 = 0, the first material again.
    int index = (level / perMaterial) % count;
    // A negative level can leave a negative remainder: level -4 in that set-up gives -1, which
    // becomes material 3.
    if (index < 0) {
        index += count;
        log().warning(where + "the saved level " + std::to_string(level) + " is below 0; material " +
                      std::to_string(index) + " is used");
    }
    const auto& material = bgMaterials[static_cast<size_t>(index)];
    if (!material) {
        log().warning(where + "bgMaterials[" + std::to_string(index) + "] is not set; the background keeps its material");
        return;
    }
    mr->setSharedMaterial(material);
}

} // namespace Reusable::Misc

SCENTSTACK_REGISTER(Reusable::Misc::BackgroundColorChange, platform::core::Behaviour, "BackgroundColorChange")

void Reusable::Misc::BackgroundColorChange::describe(platform::core::TypeBuilder<BackgroundColorChange>& t) {
    SCENTSTACK_FIELDS(t, levelCountToChangeColor, mr, bgMaterials);
}
