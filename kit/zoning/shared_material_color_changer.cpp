/*
 * Picks a colour from a list by a counter and writes it into a shared material. At start the
 * counter is the save system's current level; in the editor, the updateColor switch moves it on by
 * one. Both paths end in applyColor, which warns and changes nothing if the list, the renderer or
 * its material is missing, and otherwise leaves the work to tintSharedMaterial.
 */
#include "kit/zoning/shared_material_color_changer.h"

#include "kit/save/save_system.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"

namespace Reusable::Zoning {

void SharedMaterialColorChanger::warn(const std::string& text) const {
    log().warning("SharedMaterialColorChanger on \"" + object().path() + "\": " + text);
}

void SharedMaterialColorChanger::onStart() {
    colorCounter = Save::SaveSystem::Instance()->currentLevel;
    applyColor();
}

void SharedMaterialColorChanger::onEdited() {
    if (!updateColor) return;
    // Cleared before the holder check, so a preview that fails does not fire again on the next
    // edit.
    updateColor = false;
    if (!sharedMaterialHolder) {
        log().warning("Shared material holder is null! Assign an object with a mesh renderer component!");
        return;
    }
    ++colorCounter;
    applyColor();
}

void SharedMaterialColorChanger::applyColor() {
    if (!colors || colors->items.empty()) {
        warn(std::string(colors ? "the colour list \"" + colors.name() + "\" is empty" : "colors is not set") +
             "; the shared material keeps its colour");
        return;
    }
    if (!sharedMaterialHolder) {
        warn("sharedMaterialHolder is not set; no material is tinted");
        return;
    }
    const auto& material = sharedMaterialHolder->sharedMaterial();
    if (!material) {
        warn("the renderer on \"" + sharedMaterialHolder->object().path() + "\" has no shared material; nothing is tinted");
        return;
    }
    const int count = static_cast<int>(colors->items.size());
    // The counter wraps around the list: with 5 colours, counter 7 gives index 2. The empty list
    // was turned away above, so count is not 0.
    int index = colorCounter % count;
    // In C++ the remainder takes the sign of the counter: -7 % 5 is -2, and adding 5 gives index
    // 3.
    if (index < 0) {
        index += count;
        warn("colour counter " + std::to_string(colorCounter) + " is below 0; colour " + std::to_string(index) +
             " is used");
    }
    tintSharedMaterial(engine(), material, BaseColor, colors->items[static_cast<size_t>(index)]);
}

} // namespace Reusable::Zoning

SCENTSTACK_REGISTER(Reusable::Zoning::SharedMaterialColorChanger, platform::core::Behaviour, "SharedMaterialColorChanger")

void Reusable::Zoning::SharedMaterialColorChanger::describe(platform::core::TypeBuilder<SharedMaterialColorChanger>& t) {
    SCENTSTACK_FIELDS(t, updateColor, sharedMaterialHolder, colors, colorCounter);
    t.editorSwitch("updateColor");
}
