// Keyboard and controller steering in the game scene, through the input phase, the screen's touch
// area and the run controller's own steering: each reaches exactly the lane limit a drag reaches,
// Space and the A button run straight, and steering moves the hand as a drag of the same speed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "app/scripted_input.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/input/steering_finger.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

struct SteerCase {
    const char* name;
    const char* script; // from frame 30 on; the run is 300 frames
    float laneX;        // where the hand ends, in the lane's local x
};

class KeyboardSteering : public ::testing::TestWithParam<SteerCase> {
protected:
    KeyboardSteering() : dir("steer") {}

    // Plays the game scene for `frames` frames of `script` and returns its run controller.
    GameManager& play(const std::string& script, int frames) {
        scripted.reset();
        engine.reset();
        engine = app::makeEngine({{}, dir.path(), 1});
        engine->log().setEcho(false);
        auto& input = engine->service<platform::input::InputService>();
        input.state().setScreenSize(540, 960);
        scripted = std::make_unique<app::ScriptedInput>(input, engine->findService<platform::ui::UiSystem>(),
                                                        platform::input::InputScript::parse(script, "steer.input"));
        engine->addStageRunner(platform::core::FrameStage::Input, *scripted);
        engine->loadScene("Runner");
        for (int i = 0; i < frames; ++i) engine->runFixedFrame(60.0);
        return *engine->scene().first<GameManager>();
    }
    static float laneX(const GameManager& gm) { return gm.Player->transform().localPosition().x; }

    test_support::TempDir dir;
    std::unique_ptr<platform::core::Engine> engine;
    std::unique_ptr<app::ScriptedInput> scripted;
};

TEST_P(KeyboardSteering, EndsWhereADragWould) {
    const SteerCase& c = GetParam();
    GameManager& gm = play(c.script, 300);
    EXPECT_TRUE(gm.game_Started) << c.name;
    EXPECT_EQ(laneX(gm), c.laneX) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Steering, KeyboardSteering,
    ::testing::Values(SteerCase{"a drag to the right edge", "30 drag 270 300 540 300 60\n", GameManager::kLaneMax},
                      SteerCase{"the right arrow", "30 keydown RightArrow\n", GameManager::kLaneMax},
                      SteerCase{"D", "30 keydown D\n", GameManager::kLaneMax},
                      SteerCase{"the d-pad", "30 paddown DpadRight\n", GameManager::kLaneMax},
                      SteerCase{"a drag to the left edge", "30 drag 270 300 0 300 60\n", GameManager::kLaneMin},
                      SteerCase{"the left arrow", "30 keydown LeftArrow\n", GameManager::kLaneMin},
                      SteerCase{"A", "30 keydown A\n", GameManager::kLaneMin},
                      SteerCase{"the stick", "30 stick -1 0\n", GameManager::kLaneMin},
                      SteerCase{"Space runs straight", "30 keydown Space\n", 5.0f},
                      SteerCase{"the A button runs straight", "30 paddown A\n", 5.0f}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(KeyboardSteering, AHeldKeyMovesTheHandAsADragOfTheSameSpeed) {
    // Twelve frames of steering (41..52), well short of the limit; the drag moves as far a frame.
    const float perFrame = platform::input::SteeringFinger::kSteerHeightsPerSecond * 960.0f / 60.0f;
    const float keyX = laneX(play("30 keydown Space\n41 keydown RightArrow\n", 53));
    const std::string drag = "30 down 270 300\n40 drag 270 300 " + std::to_string(270.0f + 13.0f * perFrame) + " 300 13\n";
    const float dragX = laneX(play(drag, 53));
    EXPECT_GT(keyX, 5.5f);
    EXPECT_LT(keyX, GameManager::kLaneMax);
    EXPECT_NEAR(keyX, dragX, 1e-3f);
}

} // namespace
