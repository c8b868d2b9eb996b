// The game scene's screens as shipped: on the real Runner scene, a press at each button's laid-out
// position reaches that button and nothing below it, and the touch area still starts the run.
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "game/game_manager.h"
#include "kit/managers/level_manager.h"
#include "kit/tutorial/tutorial_hand_swipe_ab.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_area.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

constexpr float kStep = 1.0f / 60;

class RunnerScreensTest : public ::testing::Test {
protected:
    RunnerScreensTest() : dir("screens") {
        std::ofstream(dir.path() / "settings.json") << "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1 }\n";
        engine = app::makeEngine({{}, dir.path(), 1});
        engine->log().setEcho(false);
        ui = &engine->service<platform::ui::UiSystem>();
        input = &engine->service<platform::input::InputService>();
        engine->loadScene("Runner");
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kStep);
    }
    platform::core::SceneObject& named(const char* name) {
        auto o = engine->scene().findIncludingInactive(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    // Where a player would press the element: the middle of its laid-out rect.
    glm::vec2 centreOf(const char* name) {
        ui->layout(ui->screenSize());
        return named(name).get<platform::ui::UiRect>()->screenRect().center();
    }
    void press(glm::vec2 at) {
        input->state().pointerDown(at);
        ui->pointerDown(at);
    }
    void release(glm::vec2 at) {
        input->state().pointerUp(at);
        ui->pointerUp(at);
    }

    test_support::TempDir dir;
    std::unique_ptr<platform::core::Engine> engine;
    platform::ui::UiSystem* ui = nullptr;
    platform::input::InputService* input = nullptr;
};

TEST_F(RunnerScreensTest, TheTouchAreaStartsTheRunFromTheStartCanvas) {
    frames(1);
    EXPECT_TRUE(named("StartCanvas").activeInHierarchy());
    const glm::vec2 middle = glm::vec2(ui->screenSize()) * 0.5f;
    EXPECT_EQ(ui->hitTest(middle), named("TouchArea").get<platform::ui::PointerArea>());

    // The tutorial hand shows the swipe in the world while the start canvas is up.
    auto& hand = named("TutorialHand");
    const float handX = hand.transform().position().x;
    frames(20); // past the touch controllers' input block
    EXPECT_TRUE(hand.activeInHierarchy());
    EXPECT_TRUE(hand.get<Reusable::Tutorial::TutorialHandSwipeAB>()->moving());
    EXPECT_GT(hand.transform().position().x, handX) << "it walks from its first waypoint towards the second";
    press(middle);
    frames(2);
    EXPECT_TRUE(named("GameManager").get<GameManager>()->game_Started);
    EXPECT_TRUE(Reusable::Managers::LevelManager::Instance()->levelStarted);
    EXPECT_FALSE(named("StartCanvas").activeInHierarchy());
    EXPECT_TRUE(named("InGameCanvas").activeInHierarchy());
    EXPECT_FALSE(named("InGamePanel").activeInHierarchy()) << "the hint goes once the run starts";
    EXPECT_FALSE(hand.activeInHierarchy()) << "the tutorial hand goes once the run starts";
    release(middle);
    frames(1);
}

struct EndScreen {
    const char* canvas;
    const char* shield;
    const char* button;
    const char* levelText; // names the level played
};
void PrintTo(const EndScreen& e, std::ostream* os) { *os << e.canvas; }

class RunnerEndScreenTest : public RunnerScreensTest, public ::testing::WithParamInterface<EndScreen> {};

TEST_P(RunnerEndScreenTest, ItsButtonTakesThePressAndTheRunDoesNot) {
    const EndScreen& e = GetParam();
    frames(20);
    named(e.canvas).setActive(true);
    frames(60 * 2); // a victory panel holds its button back while it opens and counts up the reward
    ASSERT_TRUE(named(e.button).activeInHierarchy());
    EXPECT_EQ(named(e.levelText).get<platform::ui::TextLabel>()->text, "Level 1");

    const glm::vec2 at = centreOf(e.button);
    EXPECT_EQ(ui->hitTest(at), named(e.button).get<platform::ui::Button>());
    // Away from the button the screen's shield swallows the press.
    EXPECT_EQ(ui->hitTest({4.0f, 4.0f}), named(e.shield).get<platform::ui::Image>());

    engine->scene().createObject("BeforePress");
    press(at);
    frames(1); // a held press on the touch area would start the run in this frame
    EXPECT_FALSE(named("GameManager").get<GameManager>()->game_Started) << "the run controller got the press";
    EXPECT_FALSE(Reusable::Managers::LevelManager::Instance()->levelStarted) << "the drag controller got the press";
    release(at);
    frames(2);
    EXPECT_EQ(engine->scene().name(), "Runner");
    EXPECT_FALSE(engine->scene().findIncludingInactive("BeforePress")) << "the button's binding loads a scene";
}

INSTANTIATE_TEST_SUITE_P(Screens, RunnerEndScreenTest,
                         ::testing::Values(EndScreen{"WinCanvas1", "Win1Shield", "Win1NextButton", "Win1LevelText"},
                                           EndScreen{"WinCanvas2", "Win2Shield", "Win2NextButton", "Win2LevelText"},
                                           EndScreen{"FailCanvas", "FailShield", "RetryButton", "FailLevelText"}));

} // namespace
