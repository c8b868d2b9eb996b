// The shipped game's four screens as a player sees them at 540x960: the start screen, the run, a
// victory screen and the defeat screen, drawn from the real scene, each checked for its key
// elements drawn where the UI layout puts them, in their own colours.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "kit/actions/game_flow_actions.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/scene/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/gfx/render_fixture.h"
#include "support/temp_dir.h"

namespace {

class GameScreensRender : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        game = app::makeEngine({{}, dir.path(), 1});
        game->log().setEcho(false);
        game->service<platform::input::InputService>().state().setScreenSize(kScreen.x, kScreen.y);
        game->loadScene(0);
        while (game->scene().name() != "Runner") game->runFixedFrame(60.0);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runFixedFrame(60.0);
    }
    platform::gfx::Image shot() {
        s_renderer->render(*game, kScreen);
        return platform::gfx::Renderer::readPixels(kScreen);
    }
    platform::core::SceneObject& named(const char* name) {
        auto o = game->scene().findIncludingInactive(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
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
    void press(glm::vec2 at) {
        game->service<platform::input::InputService>().state().pointerDown(at);
        game->service<platform::ui::UiSystem>().pointerDown(at);
    }

    test_support::TempDir dir{"screensrender"};
    std::unique_ptr<platform::core::Engine> game;
};

TEST_F(GameScreensRender, TheStartScreenShowsTheLevelBadgesAndTheTutorialHand) {
    frames(20);
    const auto image = shot();
    EXPECT_TRUE(named("StartCanvas").activeInHierarchy());
    expectDrawnWhereLaidOut(image, "CurrentLevelBg");
    expectDrawnWhereLaidOut(image, "NextLevelBg");
    // The tutorial hand is a light object in the world: it is drawn where the game camera puts it.
    auto* cam = platform::scene::Camera::main(game->scene());
    ASSERT_NE(cam, nullptr);
    const glm::vec3 at = cam->worldToScreen(named("TutorialHand").transform().position(), kScreen);
    const glm::ivec4 hand = pixel(image, glm::vec2(at));
    EXPECT_GT(hand.r + hand.g + hand.b, 3 * 200) << "the hand at (" << at.x << ", " << at.y << ")";
}

TEST_F(GameScreensRender, TheRunShowsTheProgressBarFilling) {
    frames(20);
    press(glm::vec2(kScreen) * 0.5f);
    frames(150);
    ASSERT_FALSE(named("StartCanvas").activeInHierarchy());
    const auto image = shot();
    expectDrawnWhereLaidOut(image, "CurrentLevelBg");
    expectDrawnWhereLaidOut(image, "BarFill");
}

TEST_F(GameScreensRender, AVictoryScreenShowsItsNextButton) {
    frames(20);
    Reusable::Actions::GameFlowActions::Instance()->LevelCompleted(Reusable::Enumeration::LevelType::LevelType_1);
    frames(60 * 3); // shown at 2 s, its panel open half a second later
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
