// Writes the current and the next level number into the level's text labels once, when the scene
// is created: with a prefix ("Level 7", "Level 8") or as bare numbers ("7", "8").
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace platform::ui {
class TextLabel;
}

namespace Reusable::UI {

class LevelTextUI : public platform::core::Behaviour {
    SCENTSTACK_TYPE(LevelTextUI)

public:
    using Labels = std::vector<platform::core::Ref<platform::ui::TextLabel>>;

    // Put in front of the number in currentLevelTexts and nextLevelTexts.
    std::string textPrefix = "Level ";
    Labels currentLevelNumberOnlyTexts;
    Labels nextLevelNumberOnlyTexts;
    Labels currentLevelTexts;
    Labels nextLevelTexts;

    // Reads the save system's level (1 when the scene has none) and writes the four arrays.
    void onCreate() override;

    static void describe(platform::core::TypeBuilder<LevelTextUI>& t);

private:
    void SetCurrentLevelTexts();
    void SetNextLevelTexts();
    void SetCurrentNumberLevelTexts();
    void SetNextLevelNumberTexts();
    // Gives the builder's text to every label of `labels`, in order.
    void write(const Labels& labels) const;

    // One builder for all four texts, cleared between them.
    std::string stringBuilder;
    int currentLevel = 0;
};

} // namespace Reusable::UI
