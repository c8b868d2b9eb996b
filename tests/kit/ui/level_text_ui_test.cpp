// The level texts: the save system's level (or 1 without one) and the next, with the prefix and
// bare, written once at creation.
#include "kit/ui/level_text_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/constants/player_pref_constants.h"
#include "kit/kit_fixture.h"
#include "platform/ui/text_label.h"

namespace {

using platform::ui::TextLabel;
using Reusable::UI::LevelTextUI;

class LevelTextUITest : public kit_test::KitTest {
protected:
    // Two labels per array, and the texts behaviour made with `prefix` (created at once).
    void addTexts(const std::string* prefix = nullptr) {
        auto owned = std::make_unique<LevelTextUI>();
        if (prefix) owned->textPrefix = *prefix;
        for (auto* list : {&owned->currentLevelTexts, &owned->nextLevelTexts, &owned->currentLevelNumberOnlyTexts,
                           &owned->nextLevelNumberOnlyTexts}) {
            std::vector<TextLabel*>& made = labels.emplace_back();
            for (int i = 0; i < 2; ++i) {
                TextLabel& l = engine().scene().createObject("Label").add<TextLabel>();
                l.text = "unset";
                made.push_back(&l);
                list->emplace_back(&l);
            }
        }
        engine().scene().createObject("Texts").attach(std::move(owned));
    }
    // The texts of each array, in order: current, next, current alone, next alone.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& list : labels) {
            EXPECT_EQ(list[0]->text, list[1]->text);
            out.push_back(list[0]->text);
        }
        return out;
    }

    std::vector<std::vector<TextLabel*>> labels;
};

TEST_F(LevelTextUITest, WithoutASaveSystemTheLevelCountsAsOne) {
    engine().loadEmptyScene("Level");
    addTexts();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Level 1", "Level 2", "1", "2"}));
}

TEST_F(LevelTextUITest, ShowsTheSavedLevelAndTheNext) {
    Reusable::Constants::PlayerPrefConstants::CURRENT_LEVEL_KEY.write(launch->stored(), 9);
    kit_test::FlowSetup setup = kit_test::withoutAnalytics();
    setup.allLevels = kit_test::levelAssets(engine(), "All", 1, 0);
    setup.repeatLevels = setup.allLevels;
    kit_test::buildFlow(engine(), setup);
    addTexts();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Level 9", "Level 10", "9", "10"}));

    // Written once: a completion later in the scene changes nothing.
    Reusable::Actions::GameFlowActions::Instance()->LevelCompleted(Reusable::Enumeration::LevelType::LevelType_1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Level 9", "Level 10", "9", "10"}));
}

TEST_F(LevelTextUITest, AnEmptyPrefixGivesBareNumbersAndEmptyArraysAreFine) {
    engine().loadEmptyScene("Level");
    const std::string empty;
    addTexts(&empty);
    EXPECT_EQ(texts(), (std::vector<std::string>{"1", "2", "1", "2"}));
    engine().scene().createObject("NoLabels").add<LevelTextUI>();
    EXPECT_TRUE(engine().log().lines().empty());
}

} // namespace
