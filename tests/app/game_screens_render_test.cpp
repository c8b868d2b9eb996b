// The shipped game's four screens as a player sees them at 540x960: the start screen, the run, a
// victory screen and the defeat screen, drawn from the real scene, each checked for its key
// elements drawn where the UI layout puts them, in their own colours.
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/game_render_fixture.h"
#include "game/finish_script.h"
#include "game/game_manager.h"
#include "game/multiplier_script.h"
#include "kit/actions/game_flow_actions.h"
#include "platform/ui/text_label.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "support/shipped_level.h"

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
    // The tutorial hand is a hand in the world, skin-coloured, drawn where the game camera puts it.
    const glm::vec2 at = onScreen(named("TutorialHand").transform().position());
    const glm::ivec4 hand = pixel(image, at);
    EXPECT_GT(hand.r, 170) << "the hand at (" << at.x << ", " << at.y << ")";
    EXPECT_GT(hand.r, hand.g + 20) << "skin, not the white of the track";
    EXPECT_GT(hand.g, hand.b);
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

// The finish as the player sees it, after a run with the finger held in the middle and moved as
// the scripts of level 1 move it: `steps` right by so many pixels at frames 670 and 790 (from the
// launch), the first round the last barrier (a time win), the second onto the last row (a tower).
class GameFinishRender : public GameScreensRender {
protected:
    // Level01, whose rows the held finger and its steps were chosen for.
    GameFinishRender() { storedProgress = test_support::progressPlaying("Level01"); }
    void playToTheFinish(glm::vec2 steps) {
        frames(20);
        const glm::vec2 middle{270.0f, 336.0f};
        press(middle);
        for (int f = 0; f < 60 * 40; ++f) {
            if (f == 650 && steps.x != 0.0f) input().pointerMove(middle + glm::vec2(steps.x, 0.0f));
            if (f == 770 && steps.y != 0.0f) input().pointerMove(middle + glm::vec2(steps.x + steps.y, 0.0f));
            frames(1);
            if (game->scene().first<GameManager>()->game_Finished) break;
        }
        ASSERT_TRUE(game->scene().first<GameManager>()->game_Finished) << "the run reaches the finish";
        frames(60); // the bottles land, the camera settles; the end screen is not up yet
    }
};

TEST_F(GameFinishRender, TheTowerShowsEachZonesValueOnItsBoardAndNoHudOverIt) {
    playToTheFinish({55.0f, 31.0f});
    ASSERT_GT(game->scene().first<FinishScript>()->perfume_count, FinishScript::kHands) << "a tower finish";
    for (const char* hud : {"LevelText", "ProgressBar", "StackCounter"})
        EXPECT_FALSE(named(hud).activeInHierarchy()) << hud << " makes way for the finish";
    const auto image = shot();
    game->service<platform::ui::UiSystem>().layout(kScreen);

    int readable = 0;
    for (MultiplierScript& zone : game->scene().each<MultiplierScript>()) {
        // The label that names this zone, if it is shown.
        const std::string want = "x" + std::to_string(zone.multiplier);
        const platform::ui::TextLabel* shown = nullptr;
        for (int i = 0; i < 24 && !shown; ++i) {
            const auto* l = named(("ZoneLabel" + std::to_string(i)).c_str()).get<platform::ui::TextLabel>();
            if (l->text == want && l->color.a > 0.0f) shown = l;
        }
        const glm::vec3 board = zone.transform().position() + glm::vec3(0.0f, 0.0f, 1.05f);
        const glm::vec2 middle = onScreen(board);
        const bool boardInView = middle.x > 0 && middle.x < kScreen.x && middle.y > 20 && middle.y < kScreen.y - 20;
        if (!boardInView) continue;
        ASSERT_NE(shown, nullptr) << want << " is written on its board in view";
        // On the board: between the board's left and right edges, below its top.
        const auto rect = shown->object().get<platform::ui::UiRect>()->screenRect();
        const glm::vec2 left = onScreen(board - glm::vec3(2.7f, 0.0f, 0.0f)), right = onScreen(board + glm::vec3(2.7f, 0.0f, 0.0f));
        const glm::vec2 top = onScreen(board + glm::vec3(0.0f, 1.98f, 0.0f));
        EXPECT_GT(rect.center().x, left.x) << want;
        EXPECT_LT(rect.center().x, right.x) << want;
        EXPECT_LT(rect.center().y, top.y) << want;
        EXPECT_GT(rect.center().y, middle.y) << want << " sits in the board's upper half, clear of its ledge";
        // Drawn: white strokes of the text inside its rect, where the board itself is coloured.
        int white = 0;
        for (float x = rect.min.x; x < rect.max.x; x += 1.0f)
            for (float y = rect.min.y; y < rect.max.y; y += 1.0f) {
                const glm::ivec4 p = pixel(image, {x, y});
                if (p.r > 235 && p.g > 235 && p.b > 235) ++white;
            }
        EXPECT_GT(white, 6) << want << " is drawn";
        ++readable;
    }
    EXPECT_GE(readable, 3) << "several zones are in view of the finish camera";
}

TEST_F(GameFinishRender, AFinishOnTheHandsFramesThePlatform) {
    playToTheFinish({55.0f, 0.0f});
    const FinishScript& finish = *game->scene().first<FinishScript>();
    ASSERT_GE(finish.perfume_count, 1);
    ASSERT_LE(finish.perfume_count, FinishScript::kHands) << "every bottle on the hands";
    // The turning platform (9.4 across) and every bottle it holds are on the screen, clear of its
    // edges, and so is the tower's base (6 across) beside it.
    const float margin = 0.04f * static_cast<float>(kScreen.x);
    const glm::vec3 centre = finish.hand_platform->transform().position();
    const glm::vec3 base = finish.stack_Finish_Cube->transform().position();
    for (const glm::vec3 edge : {centre - glm::vec3(4.7f, 0, 0), centre + glm::vec3(4.7f, 0, 0), centre - glm::vec3(0, 0, 4.7f),
                                 centre + glm::vec3(0, 0, 4.7f), base - glm::vec3(3.0f, 0, 0), base + glm::vec3(3.0f, 0, 0)}) {
        const glm::vec2 at = onScreen(edge);
        EXPECT_GT(at.x, margin) << edge.x;
        EXPECT_LT(at.x, static_cast<float>(kScreen.x) - margin) << edge.x;
        EXPECT_GT(at.y, margin) << edge.z;
        EXPECT_LT(at.y, static_cast<float>(kScreen.y) - margin) << edge.z;
    }
}

} // namespace
