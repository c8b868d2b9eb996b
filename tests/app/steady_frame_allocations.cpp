// Frames that create nothing allocate nothing. In the engine: showing objects that were made
// hidden (their components enabled for the first time, long after later ones), hiding them and
// showing them again, and destroying components. In the shipped game scene under autoplay at a
// fixed 1/60 s: from the first touch to the finish line, a frame with no new object, no new tween
// and no onStart due makes no heap allocation. This program replaces the global operator new to
// count, so it is built apart from the other tests.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/level_run.h"
#include "app/shipped_levels.h"
#include "bench/alloc_counter.h"
#include "bench/autoplayed_level.h"
#include "game/game_manager.h"
#include "game/player_script.h"
#include "game/stack_feedback_script.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/type_builder.h"
#include "platform/gfx/renderer.h"
#include "platform/window/window.h"
#include "platform/input/input_service.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace steady_test {

// A behaviour with an update, as most of the game's are; its onUpdate runs `step` if set.
class Shown : public platform::core::Behaviour {
    SCENTSTACK_TYPE(Shown)
public:
    void onUpdate() override {
        if (step) step();
    }
    std::function<void()> step;
};

} // namespace steady_test

SCENTSTACK_REGISTER(steady_test::Shown, platform::core::Behaviour, "SteadyTestShown")

namespace {

using steady_test::Shown;

TEST(SteadyEngineFrames, ShowingHidingAndDestroyingAllocateNothing) {
    platform::core::Engine engine;
    engine.log().setEcho(false);
    platform::core::Scene& scene = engine.scene();
    // Hidden objects made first, shown ones after: each hidden one, once shown, joins its lists
    // ahead of members already there.
    constexpr int kHidden = 48;
    std::vector<platform::core::SceneObject*> hidden;
    for (int i = 0; i < kHidden; ++i) {
        platform::core::SceneObject& o = scene.createObject("Hidden" + std::to_string(i));
        o.setActive(false);
        o.add<Shown>();
        hidden.push_back(&o);
    }
    std::vector<Shown*> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(&scene.createObject("Shown" + std::to_string(i)).add<Shown>());
    // Each frame shows one hidden object, newest first; then hides them all and shows them
    // again oldest first; then destroys one component a frame.
    int frame = 0;
    shown[0]->step = [&] {
        const int i = frame++;
        if (i < kHidden) {
            hidden[static_cast<size_t>(kHidden - 1 - i)]->setActive(true);
        } else if (i == kHidden) {
            for (auto* o : hidden) o->setActive(false);
        } else if (i < 2 * kHidden + 1) {
            hidden[static_cast<size_t>(i - kHidden - 1)]->setActive(true);
        } else if (i < 3 * kHidden + 1) {
            engine.destroy(*hidden[static_cast<size_t>(i - 2 * kHidden - 1)]->get<Shown>());
        }
    };
    // Warm-up: the first frames start everything, and the destroy lists grow to their room.
    std::vector<Shown*> spare;
    for (int i = 0; i < 2; ++i) spare.push_back(&scene.createObject("Spare" + std::to_string(i)).add<Shown>());
    for (Shown* s : spare) {
        engine.destroy(*s);
        engine.runFrame(1.0f / 60);
    }
    frame = 0;
    const long before = bench::allocations();
    for (int i = 0; i < 3 * kHidden + 4; ++i) engine.runFrame(1.0f / 60);
    EXPECT_EQ(bench::allocations() - before, 0);
    EXPECT_EQ(scene.each<Shown>().size(), 4u) << "every hidden one was shown and then destroyed";
}

// A scene's first destroys allocate nothing either: the destroy lists have room from the start,
// so a level whose first loss comes late in the run (a stack's front meeting the finish line's
// marker) does not allocate in that frame.
TEST(SteadyEngineFrames, TheFirstDestroysOfASceneAllocateNothing) {
    platform::core::Engine engine;
    engine.log().setEcho(false);
    platform::core::Scene& scene = engine.scene();
    std::vector<platform::core::SceneObject*> doomed;
    for (int i = 0; i < 3; ++i) {
        platform::core::SceneObject& o = scene.createObject("Doomed" + std::to_string(i));
        o.add<Shown>();
        doomed.push_back(&o);
    }
    Shown& keeper = scene.createObject("Keeper").add<Shown>();
    engine.runFrame(1.0f / 60); // everything starts
    size_t next = 0;
    keeper.step = [&] {
        if (next < doomed.size()) engine.destroy(*doomed[next++]);
    };
    const long before = bench::allocations();
    for (int i = 0; i < 4; ++i) engine.runFrame(1.0f / 60);
    EXPECT_EQ(bench::allocations() - before, 0);
    EXPECT_EQ(scene.each<Shown>().size(), 1u) << "the three were destroyed, one a frame";
}

struct Stretch {
    long quietFrames = 0;
    long allocations = 0;
    std::vector<long> allocatingFrames; // frame numbers, for the message
    bool won = false;
    int drawn = 0; // mesh renderers in the last drawn frame
};

// Plays the shipped level `map` to its end (or for `maxFrames`) and counts the allocations of the quiet frames
// while the run is on; with a `renderer`, each frame is drawn too and its drawing counted with it.
Stretch playLevel(const std::string& map, platform::gfx::Renderer* renderer = nullptr, long maxFrames = 60L * 200) {
    Stretch stretch;
    stretch.allocatingFrames.reserve(1 << 14);
    {
        // In a data folder of its own: the tests run side by side, several of them on the same level.
        bench::AutoplayedLevel played(map);
        auto& engine = played.engine;
        auto& tweens = engine->service<platform::tween::TweenSystem>();
        app::LevelRun run(1);
        for (long frame = 1; frame <= maxFrames; ++frame) {
            const GameManager* manager = engine->scene().first<GameManager>();
            const bool running = manager && manager->game_Started && !manager->game_Finished;
            const bool startsDue = engine->scene().startsDue() > 0;
            const auto& objects = engine->scene().objects();
            const size_t objectsBefore = objects.size();
            const void* lastBefore = objects.empty() ? nullptr : objects.back().get();
            const uint64_t tweensBefore = tweens.startedCount();
            const long allocationsBefore = bench::allocations();
            engine->runFrame(1.0f / 60);
            if (renderer) renderer->render(*engine, {540, 960});
            const long allocations = bench::allocations() - allocationsBefore;
            // Objects are appended as they are made: an unchanged last object means none was.
            const auto& after = engine->scene().objects();
            const void* lastAfter = after.empty() ? nullptr : after.back().get();
            const bool quiet = !startsDue && after.size() <= objectsBefore && lastAfter == lastBefore &&
                               tweens.startedCount() == tweensBefore;
            const bool stillRunning = manager == engine->scene().first<GameManager>() && manager && !manager->game_Finished;
            if (running && stillRunning && quiet) {
                ++stretch.quietFrames;
                stretch.allocations += allocations;
                if (allocations > 0) stretch.allocatingFrames.push_back(frame);
            }
            if (!run.afterFrame(*engine)) break;
        }
        stretch.won = !run.results().empty() && run.results().back().result == "won";
        if (renderer) stretch.drawn = renderer->scene().stats().drawn;
    }
    return stretch;
}

class SteadyFrames : public ::testing::TestWithParam<std::string> {};

TEST_P(SteadyFrames, QuietFramesOfTheRunAllocateNothing) {
    // The counter is hooked in: building an engine and its scene allocates plenty.
    const long before = bench::allocations();
    const Stretch s = playLevel(GetParam());
    ASSERT_GT(bench::allocations() - before, 1000) << "the allocation counter is not hooked in";
    EXPECT_TRUE(s.won) << "autoplay plays the level to its end";
    // A level with faucets running and gates tweening all the way has fewer quiet frames.
    ASSERT_GT(s.quietFrames, 100) << "the run has a quiet stretch to look at";
    std::string frames;
    for (size_t i = 0; i < s.allocatingFrames.size() && i < 20; ++i) frames += " " + std::to_string(s.allocatingFrames[i]);
    EXPECT_EQ(s.allocations, 0) << s.allocations << " allocations over " << s.quietFrames
                                << " quiet frames; frames that allocated:" << frames;
}

// The same with every frame drawn (the scene through the render pipeline, the outline on, and the
// UI) on SDL's off-screen driver: the drawing allocates nothing either.
TEST(SteadyDrawnFrames, QuietDrawnFramesOfLevelOneAllocateNothing) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
    std::string error, warning;
    auto window = platform::window::Window::open({{540, 960}, "steady drawn frames", false, true}, error);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 core context on this machine (" << error << ")";
    auto renderer = platform::gfx::Renderer::create(error, warning);
    ASSERT_TRUE(renderer) << error;
    // Fifteen seconds of the run, well into it.
    const Stretch s = playLevel("FirstSteps", renderer.get(), 60L * 15);
    ASSERT_GT(s.quietFrames, 300) << "the run has a long quiet stretch to look at";
    EXPECT_GT(s.drawn, 20) << "the frames draw the level";
    std::string frames;
    for (size_t i = 0; i < s.allocatingFrames.size() && i < 20; ++i) frames += " " + std::to_string(s.allocatingFrames[i]);
    EXPECT_EQ(s.allocations, 0) << s.allocations << " allocations over " << s.quietFrames
                                << " quiet drawn frames; frames that allocated:" << frames;
}

// Every level of the list, by its map: a level added to the list is watched too.
INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrames, ::testing::ValuesIn(app::shippedLevelMaps()),
                         [](const auto& info) { return info.param; });

// The run's feedback in a frame of many pick-ups and losses: every floating text comes from the
// pool laid out in the scene, and the counter's text is rewritten in place.
TEST(SteadyFeedback, AFrameOfManyPickUpsAndLossesAllocatesNothing) {
    const test_support::TempDir folder("steady-feedback");
    const auto& data = folder.path();
    {
        auto engine = app::makeEngine({{}, data, 1});
        engine->log().setEcho(false);
        engine->service<platform::input::InputService>().state().setScreenSize(540, 960);
        engine->loadScene("Runner");
        for (int i = 0; i < 30; ++i) engine->runFrame(1.0f / 60);
        auto* feedback = engine->scene().first<StackFeedbackScript>();
        auto* player = engine->scene().first<PlayerScript>();
        ASSERT_NE(feedback, nullptr);
        ASSERT_NE(player, nullptr);
        player->picked_total += 1; // every label has held a text once
        for (int i = 0; i < 60; ++i) engine->runFrame(1.0f / 60);

        player->picked_total += 20;
        player->lost_total += 7;
        const long before = bench::allocations();
        engine->runFrame(1.0f / 60);
        EXPECT_EQ(bench::allocations() - before, 0);
        EXPECT_EQ(feedback->popsInFlight(), static_cast<int>(feedback->pops.size())) << "the pool is in use, all of it";
    }
}

} // namespace
