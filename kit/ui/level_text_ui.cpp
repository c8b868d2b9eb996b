/*
 * Fills four groups of labels with the current and next level number, with and without a prefix.
 * All of it happens once, at creation, so a level completed later in the scene does not change the
 * texts.
 */
#include "kit/ui/level_text_ui.h"

#include "kit/save/save_system.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text_label.h"

namespace Reusable::UI {

void LevelTextUI::onCreate() {
    // Must come first: it sets currentLevel, which the other three only read. With the prefix
    // "Level " and level 4, the four calls write "Level 4", "Level 5", "4" and "5".
    SetCurrentLevelTexts();
    SetNextLevelTexts();
    SetCurrentNumberLevelTexts();
    SetNextLevelNumberTexts();
}

void LevelTextUI::SetCurrentLevelTexts() {
    auto save = Save::SaveSystem::Instance();
    // Without a registered save system the texts count from level 1.
    currentLevel = save ? save->currentLevel : 1;
    stringBuilder.clear();
    stringBuilder.append(textPrefix).append(std::to_string(currentLevel));
    write(currentLevelTexts);
}

void LevelTextUI::SetNextLevelTexts() {
    stringBuilder.clear();
    stringBuilder.append(textPrefix).append(std::to_string(currentLevel + 1));
    write(nextLevelTexts);
}

void LevelTextUI::SetCurrentNumberLevelTexts() {
    stringBuilder.clear();
    stringBuilder.append(std::to_string(currentLevel));
    write(currentLevelNumberOnlyTexts);
}

void LevelTextUI::SetNextLevelNumberTexts() {
    stringBuilder.clear();
    stringBuilder.append(std::to_string(currentLevel + 1));
    write(nextLevelNumberOnlyTexts);
}

// Writes whatever the shared stringBuilder holds, so each caller clears and refills it first.
void LevelTextUI::write(const Labels& labels) const {
    for (const auto& label : labels) label->text = stringBuilder;
}

} // namespace Reusable::UI

SCENTSTACK_REGISTER(Reusable::UI::LevelTextUI, platform::core::Behaviour, "LevelTextUI")

void Reusable::UI::LevelTextUI::describe(platform::core::TypeBuilder<LevelTextUI>& t) {
    SCENTSTACK_FIELDS(t, textPrefix, currentLevelNumberOnlyTexts, nextLevelNumberOnlyTexts, currentLevelTexts,
                      nextLevelTexts);
}
