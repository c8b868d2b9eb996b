// The shipped game's four screens as a player sees them at 540x960: the start screen, the run, a
// victory screen and the defeat screen, drawn from the real scene, each checked for its key
// elements drawn where the UI layout puts them, in their own colours.
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/game_render_fixture.h"
#include "kit/actions/game_flow_actions.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace {

class GameScreensRender : public render_test::GameRenderTest {
protected:
    // The element's own colour a few pixels inside its left edge (clear of a centred label and of
    // a rounded corner), and not just below it.
    void expectDrawnWhereLaidOut(const platform::gfx::Image& image, const char* name) {
        auto& o = named(name);
        ASSERT_TRUE(o.activeInHierarchy()) << name;
        game->service<platform::ui::UiSystem>().layout(kScreen);
        const auto rect = o.get<platform::ui::UiRect>()->screenRect();
        const platform::core::Color c = o.get<platform::ui::Image>()->color;
        const glm::ivec4 want(c.r * 255.0f + 0.5f, c.g * 255.0f + 0.5f, c.b * 255.0f + 0.5f, 255);
        const glm::vec2 inside{rect.min.x + 8.0f, rect.center().y};
        const glm::vec2 outside{inside.x, rect.min.y - 6.0f};
        const glm::ivec4 in = pixel(image, inside);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(in[k], want[k], 4) << name << " channel " << k;
        const glm::ivec4 out = pixel(image, outside);
        EXPECT_GT(std::abs(out.r - want.r) + std::abs(out.g - want.g) + std::abs(out.b - want.b), 12) << name << " spills below";
    }
};

TEST_F(GameScreensRender, TheStartScreenShowsTheLevelBadgesAndTheTutorialHand) {
    frames(20);
    const auto image = shot();
    EXPECT_TRUE(named("StartCanvas").activeInHierarchy());
    expectDrawnWhereLaidOut(image, "CurrentLevelBg");
    expectDrawnWhereLaidOut(image, "NextLevelBg");
    // The tutorial hand is a light object in the world: it is drawn where the game camera puts it.
    const glm::vec2 at = onScreen(named("TutorialHand").transform().position());
    const glm::ivec4 hand = pixel(image, at);
    EXPECT_GT(hand.r + hand.g + hand.b, 3 * 200) << "the hand at (" << at.x << ", " << at.y << ")";
}

TEST_F(GameScreensRender, TheRunShowsTheProgressBarFilling) {
    startRun(150);
    ASSERT_FALSE(named("StartCanvas").activeInHierarchy());
    const auto image = shot();
    expectDrawnWhereLaidOut(image, "CurrentLevelBg");
    expectDrawnWhereLaidOut(image, "BarFill");
}

TEST_F(GameScreensRender, AVictoryScreenShowsItsNextButton) {
    frames(20);
    Reusable::Actions::GameFlowActions::Instance()->LevelCompleted(Reusable::Enumeration::LevelType::LevelType_1);
    frames(60 * 4); // shown at 2 s, its reward counted up and its buttons offered 1.2 s later
    const char* button = named("WinCanvas1").activeInHierarchy() ? "Win1NextButton" : "Win2NextButton";
    expectDrawnWhereLaidOut(shot(), button);
}

TEST_F(GameScreensRender, TheDefeatScreenShowsItsRetryButton) {
    frames(20);
    Reusable::Actions::GameFlowActions::Instance()->LevelFailed();
    frames(60 * 2); // shown at 1 s
    ASSERT_TRUE(named("FailCanvas").activeInHierarchy());
    expectDrawnWhereLaidOut(shot(), "RetryButton");
}

} // namespace
