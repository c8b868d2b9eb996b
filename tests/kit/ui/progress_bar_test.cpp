// The progress bar: the slider catching up with its target at the fill speed, never moving down,
// the explicit infinite step of a bar of no items, and the recolouring on completion.
#include "kit/ui/progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "kit/kit_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace {

using platform::core::Color;
using platform::ui::Image;
using platform::ui::Slider;
using Reusable::Actions::GameFlowActions;
using Reusable::Enumeration::LevelType;
using Reusable::UI::ProgressBar;

// A bar of no items divides its range by zero, so the tests expect this infinity as its step and
// its target.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr Color kForeground{0.2f, 0.8f, 0.3f, 1.0f};

// The fixture keeps pointers into the current scene. Each call of bar() builds a new scene and
// sets slider and next again, so pointers or references taken before a second call must not be
// used after it.
class ProgressBarTest : public kit_test::KitTest {
protected:
    // A level-flow scene with a bar of `goalCount` items over a 0..1 slider that starts at 0.6;
    // its first frame has run.
    ProgressBar& bar(int goalCount) {
        kit_test::FlowSetup setup = kit_test::withoutAnalytics();
        setup.allLevels = kit_test::levelAssets(engine(), "All", 1, 0);
        kit_test::buildFlow(engine(), setup);
        platform::core::Scene& s = engine().scene();
        slider = &s.createObject("Slider").add<Slider>();
        // A start value other than zero makes the bar's own reset on its first frame visible.
        slider->setValue(0.6f);
        next = &s.createObject("NextLevelBg").add<Image>();
        // The fields are filled in before attach(), because attaching creates the behaviour at
        // once and its creation must already find the slider, the image and the item count.
        auto owned = std::make_unique<ProgressBar>();
        owned->goalCount = goalCount;
        owned->slider = slider;
        owned->nextLevelBgImage = next;
        owned->barForegroundColor = kForeground;
        auto& b = static_cast<ProgressBar&>(s.createObject("Bar").attach(std::move(owned)));
        launch->frames(1);
        // Lines logged while the scene was built go, so a later check for an empty log covers only
        // what the test itself did.
        engine().log().clear();
        return b;
    }

    Slider* slider = nullptr;
    Image* next = nullptr;
};

TEST_F(ProgressBarTest, EachItemOfFourTakesFourTenthsOfASecondToCatchUp) {
    ProgressBar& b = bar(4);
    EXPECT_EQ(slider->value(), 0.0f); // reset on the first frame
    b.IncrementProgress(1);
    EXPECT_FLOAT_EQ(b.target(), 0.25f);
    // One item is 0.25 of the range and takes 0.4 s, which is 0.625 per second or about 0.0104 per
    // frame. After 23 frames the slider stands near 0.2396, still short of the target; frame 24
    // reaches it, or frame 25 if rounding leaves it just below.
    launch->frames(23);
    EXPECT_LT(slider->value(), 0.25f);
    launch->frames(2); // 0.4 s, give or take a rounding frame
    const float reached = slider->value();
    EXPECT_GE(reached, 0.25f);
    // The slider may pass its target by at most one frame's step, plus a small allowance for
    // rounding.
    EXPECT_LE(reached, 0.25f + 0.625f / 60.0f + 1e-5f);
    launch->frames(30);
    EXPECT_EQ(slider->value(), reached); // stopped at the target
    // The increment adds to the target, not to the slider's slightly higher value: 0.25 + 2 x 0.25
    // = 0.75.
    b.IncrementProgress(2);
    EXPECT_FLOAT_EQ(b.target(), 0.75f);
}

TEST_F(ProgressBarTest, ALowerTargetLeavesTheBarWhereItIs) {
    ProgressBar& b = bar(4);
    b.IncrementProgress(3);
    // Reaching 0.75 at 0.625 per second takes 1.2 s, or 72 frames, so 120 frames leave the slider
    // at rest.
    launch->frames(120);
    const float shown = slider->value();
    ASSERT_GE(shown, 0.75f);
    b.SetProgress(0.5f);
    launch->frames(60);
    EXPECT_EQ(slider->value(), shown);
    b.SetProgress(3.0f); // the slider's range stops it
    launch->frames(120);
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(ProgressBarTest, ABarOfNoItemsFillsToItsEndAfterOneItem) {
    ProgressBar& b = bar(0);
    b.IncrementProgress(0);
    EXPECT_EQ(b.target(), 0.0f); // no item, no step (not infinity times zero)
    b.IncrementProgress(1);
    EXPECT_EQ(b.target(), kInf);
    // The slider can never catch up with an infinite target; its own upper limit of 1 ends the
    // movement.
    launch->frames(100);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(engine().log().lines().empty());
}

TEST(ProgressBarSteps, AreWrittenOutWithoutUndefinedResults) {
    EXPECT_EQ(ProgressBar::stepPerItem(0), kInf);
    EXPECT_FLOAT_EQ(ProgressBar::stepPerItem(4), 0.25f);
    struct Case {
        float target, step;
        int amount;
        float expected;
    };
    // Two kinds of case would give NaN in plain arithmetic: infinity times an amount of 0, which
    // must leave the target as it is, and infinities of opposite sign added together, where the
    // sign of the new step decides the result.
    for (const Case& c : {Case{0.5f, 0.25f, 1, 0.75f}, Case{0.5f, 0.25f, -2, 0.0f}, Case{0.5f, kInf, 0, 0.5f},
                          Case{0.5f, kInf, 3, kInf}, Case{kInf, kInf, -1, -kInf}, Case{-kInf, kInf, 1, kInf},
                          Case{kInf, kInf, 0, kInf}}) {
        const float got = ProgressBar::increased(c.target, c.step, c.amount);
        EXPECT_FALSE(std::isnan(got));
        EXPECT_EQ(got, c.expected) << c.target << " + " << c.amount << " x " << c.step;
    }
}

TEST_F(ProgressBarTest, CompletionRecoloursTheNextLevelImageWhateverTheProgress) {
    bar(4);
    GameFlowActions::Instance()->LevelCompleted(LevelType::LevelType_3);
    EXPECT_EQ(next->color, kForeground);
    // Completing the level changes only the colour; without an increment the slider stays at its
    // reset value.
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(ProgressBarTest, LeavesTheEventWhenDestroyedAndSkipsAHubAlreadyGone) {
    bar(4);
    GameFlowActions& hub = *GameFlowActions::Instance();
    // Other behaviours of the level flow may listen to the same event, so the test compares the
    // count before and after instead of expecting zero.
    const size_t before = hub.onLevelCompleted.size();
    engine().destroy(*engine().scene().find("Bar"));
    launch->frames(1);
    EXPECT_EQ(hub.onLevelCompleted.size(), before - 1);

    bar(4);
    // With the hub destroyed first, the bar's own removal finds no hub to unsubscribe from and
    // must pass without a log line.
    engine().destroy(*engine().scene().find("GameFlow"));
    engine().destroy(*engine().scene().find("Bar"));
    launch->frames(1);
    EXPECT_TRUE(engine().log().lines().empty());
}

} // namespace
