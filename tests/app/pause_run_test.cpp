// Pause in the game scene, driven as a run drives it (scripted input through the input phase):
// 100 paused frames leave the state dump as it was but for the frame count, and resuming plays
// on exactly as a run that never paused; the panel shows and hides with the pause; the window
// losing the focus pauses, the headless run never hears of it; the keyboard's Return presses the
// main button of the panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/engine_setup.h"
#include "app/scripted_input.h"
#include "app/state_dump.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/window/window.h"
#include "platform/input/input_service.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

constexpr double kRate = 60.0;

// The game scene with scripted input, as the headless runner plays it.
class PausedRun {
public:
    PausedRun(const std::filesystem::path& data, const std::string& script, platform::window::Window* window = nullptr)
        : engine(app::makeEngine({{}, data, 1})),
          input(engine->service<platform::input::InputService>()),
          scripted(input, engine->findService<platform::ui::UiSystem>(),
                   platform::input::InputScript::parse(script, "pause.input")) {
        engine->log().setEcho(false);
        input.state().setScreenSize(540, 960);
        scripted.setWindow(window);
        engine->addStageRunner(platform::core::FrameStage::Input, scripted);
        engine->loadScene("Runner");
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine->runFixedFrame(kRate);
    }
    // The dump without the frame count, which paused frames add to.
    nlohmann::ordered_json gameState() {
        auto d = app::dumpState(*engine);
        d.erase("frames");
        return d;
    }
    // The same without the frame numbers of the haptics and analytics records, which paused
    // frames shift: what a run that never paused must match.
    nlohmann::ordered_json gameStateByTime() {
        auto d = gameState();
        for (const char* record : {"haptics", "analytics"})
            if (d.contains(record))
                for (auto& entry : d[record]) entry.erase("frame");
        return d;
    }
    platform::core::SceneObject& object(const char* name) {
        auto found = engine->scene().findIncludingInactive(name);
        if (!found) throw std::runtime_error(std::string("no object ") + name);
        return *found;
    }

    std::unique_ptr<platform::core::Engine> engine;
    platform::input::InputService& input;
    app::ScriptedInput scripted;
};

class PauseRunTest : public ::testing::Test {
protected:
    PauseRunTest() : dir("pauserun") {}
    std::filesystem::path data(const char* name) {
        auto p = dir.path() / name;
        std::filesystem::create_directories(p);
        return p;
    }
    test_support::TempDir dir;
};

// A tap starts the run; the hand then runs forward on its own.
constexpr const char* kTap = "30 down 270 300\n31 up 270 300\n";

TEST_F(PauseRunTest, APauseHoldsTheGameStillAndTheRunResumesWhereItLeftOff) {
    PausedRun paused(data("paused"), std::string(kTap) + "90 key P\n300 key Escape\n");
    paused.frames(92); // frame 90 asks, 91 is the first paused one
    ASSERT_TRUE(paused.engine->paused());
    EXPECT_TRUE(paused.object("PausePanel").activeSelf());
    const auto before = paused.gameState();
    const auto frameBefore = paused.engine->time().frameCount();
    paused.frames(100);
    EXPECT_EQ(paused.engine->time().frameCount(), frameBefore + 100);
    EXPECT_EQ(paused.gameState(), before) << "only the frame count moves while paused";

    paused.frames(300 - 192 + 1); // through frame 300, which asks to resume
    EXPECT_FALSE(paused.object("PausePanel").activeSelf());
    paused.frames(60);
    EXPECT_FALSE(paused.engine->paused());

    // Frames 91..300 were paused: the same game as a run 210 frames shorter that never paused.
    PausedRun straight(data("straight"), kTap);
    straight.frames(static_cast<int>(paused.engine->time().frameCount()) - 210);
    auto* gm = straight.engine->scene().first<GameManager>();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->game_Started) << "the comparison needs a run in motion";
    EXPECT_EQ(paused.gameStateByTime(), straight.gameStateByTime());
}

TEST_F(PauseRunTest, ThePauseButtonPausesAndReturnPressesTheResumeButton) {
    // The pause button sits in the top right corner of the 540 x 960 screen.
    PausedRun run(data("button"), std::string(kTap) + "60 down 500 930\n61 up 500 930\n70 key Return\n");
    run.frames(63);
    EXPECT_TRUE(run.engine->paused());
    auto* gm = run.engine->scene().first<GameManager>();
    ASSERT_NE(gm, nullptr);
    const float z = gm->Player->transform().position().z;
    run.frames(8);
    EXPECT_TRUE(run.engine->paused());
    EXPECT_EQ(gm->Player->transform().position().z, z);
    run.frames(2);
    EXPECT_FALSE(run.engine->paused());
    EXPECT_GT(gm->Player->transform().position().z, z);
}

TEST_F(PauseRunTest, LosingTheFocusPausesInAWindowAndNeverHeadless) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
    std::string why;
    auto window = platform::window::Window::open({{540, 960}, "focus test", false, true}, why);
    if (!window) GTEST_SKIP() << "no window on this machine: " << why;
    auto focusLost = [] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    };

    PausedRun headless(data("headless"), kTap);
    headless.frames(40);
    focusLost();
    headless.frames(5);
    EXPECT_FALSE(headless.engine->paused()) << "the headless run reads no window";
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    PausedRun windowed(data("windowed"), kTap, window.get());
    windowed.frames(40);
    EXPECT_FALSE(windowed.engine->paused());
    focusLost();
    windowed.frames(2);
    EXPECT_TRUE(windowed.engine->paused());
    EXPECT_TRUE(windowed.object("PausePanel").activeSelf());
}

} // namespace
