// The autoplay driver in the input stage: it waits out the touch block before its first press,
// plays the same with the same seed, and a person's reaction differs from seed to seed.
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_driver.h"
#include "app/engine_setup.h"
#include "app/state_dump.h"
#include "game/game_manager.h"
#include "platform/input/input_service.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

struct Trace {
    double firstPress = -1;   // game time of the first frame with the finger down
    std::vector<float> xs;    // the player's world x every 30 frames
};

Trace drive(unsigned long seed, int frames) {
    test_support::TempDir dir("autoplay");
    std::ofstream(dir.path() / "settings.json") << "{ \"CURRENT_LEVEL\": 1, \"GAME_TYPE_0\": 1 }\n";
    auto engine = app::makeEngine({{}, dir.path(), seed});
    engine->log().setEcho(false);
    auto& input = engine->service<platform::input::InputService>();
    app::AutoplayDriver driver(input, engine->findService<platform::ui::UiSystem>(), seed);
    engine->addStageRunner(platform::core::FrameStage::Input, driver);
    engine->loadScene(std::string(SCENTSTACK_TEST_DATA) + "/runner/unseen_level.json");
    Trace t;
    for (int i = 0; i < frames; ++i) {
        engine->runFrame(1.0f / 60);
        if (t.firstPress < 0 && input.state().pointerHeld()) t.firstPress = engine->time().now();
        if (i % 30 == 0) t.xs.push_back(engine->scene().find("Player_Hand")->transform().position().x);
    }
    return t;
}

TEST(AutoplayDriver, FirstPressesAfterTheTouchBlock) {
    for (unsigned long seed : {1ul, 2ul, 3ul, 4ul}) {
        const Trace t = drive(seed, 60);
        EXPECT_GE(t.firstPress, app::AutoplayDriver::kFirstPressSeconds) << seed;
        EXPECT_LT(t.firstPress, 0.7) << seed;
    }
}

TEST(AutoplayDriver, TheSameSeedPlaysTheSameAndSeedsDiffer) {
    const Trace a = drive(11, 600);
    const Trace b = drive(11, 600);
    const Trace c = drive(12, 600);
    EXPECT_EQ(a.firstPress, b.firstPress);
    EXPECT_EQ(a.xs, b.xs);
    EXPECT_NE(a.xs, c.xs);
    // It steers: the player leaves the start line's x on the way.
    float spread = 0;
    for (float x : a.xs) spread = std::max(spread, std::abs(x - a.xs.front()));
    EXPECT_GT(spread, 1.0f);
}

TEST(AutoplayDriver, LooksWithoutWritingTheScene) {
    // Past the first press, a run of the input stage alone leaves every object and field as it was.
    test_support::TempDir dir("autoplay");
    auto engine = app::makeEngine({{}, dir.path(), 1});
    engine->log().setEcho(false);
    auto& input = engine->service<platform::input::InputService>();
    app::AutoplayDriver driver(input, nullptr, 1);
    engine->addStageRunner(platform::core::FrameStage::Input, driver);
    engine->loadScene(std::string(SCENTSTACK_TEST_DATA) + "/runner/unseen_level.json");
    for (int i = 0; i < 200; ++i) engine->runFrame(1.0f / 60);
    ASSERT_TRUE(input.state().pointerHeld());
    const auto before = app::dumpState(*engine);
    for (int i = 0; i < 20; ++i) driver.runStage(*engine);
    EXPECT_EQ(app::dumpState(*engine), before);
}

} // namespace
