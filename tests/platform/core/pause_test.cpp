// The engine's pause: what a paused frame runs and skips, game time standing still (also in a
// fixed-step run), the UI layer running on, the timing of a pause asked for during a frame, the
// services' notification, and a scene load resuming.
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "platform/core/type_builder.h"

namespace core_test {

// Counts its starts, updates, routine resumes and delayed calls, frame by frame.
class PauseProbe : public Behaviour {
    SCENTSTACK_TYPE(PauseProbe)

public:
    int starts = 0;
    int updates = 0;
    int resumes = 0;
    int delayed = 0;
    void onStart() override { ++starts; }
    void onUpdate() override { ++updates; }
    Routine everyFrame() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
    void Ping() { ++delayed; }
    static void describe(TypeBuilder<PauseProbe>& t) { t.op("Ping", &PauseProbe::Ping); }
};

// Makes its object and what lies under it UI, as a canvas does.
class UiRoot : public Component {
    SCENTSTACK_TYPE(UiRoot)

public:
    bool startsUiLayer() const override { return true; }
};

// A runner of a phase that counts its runs.
struct CountingStage : StageRunner {
    int runs = 0;
    void runStage(Engine&) override { ++runs; }
};

// Records the pause notifications it hears.
struct PauseListener : EngineService {
    std::vector<bool> heard;
    void onPauseChanged(bool paused) override { heard.push_back(paused); }
};

} // namespace core_test

SCENTSTACK_REGISTER(core_test::PauseProbe, platform::core::Behaviour, "CorePauseProbe")
SCENTSTACK_REGISTER(core_test::UiRoot, platform::core::Component, "CoreUiRoot")

namespace core_test {
namespace {

class PauseTest : public CoreTest {
protected:
    PauseTest() {
        for (auto stage : {FrameStage::Input, FrameStage::Physics, FrameStage::Tweens, FrameStage::Render})
            engine.addStageRunner(stage, stages[static_cast<size_t>(stage)]);
    }
    int runs(FrameStage stage) const { return stages[static_cast<size_t>(stage)].runs; }

    CountingStage stages[static_cast<size_t>(FrameStage::Count)];
    PauseListener& listener = engine.addService<PauseListener>();
};

TEST_F(PauseTest, APausedFrameRunsInputTweensRenderAndTheUiLayerOnly) {
    auto& game = scene().createObject("Game").add<PauseProbe>();
    auto& canvas = scene().createObject("Canvas");
    canvas.add<UiRoot>();
    auto& ui = scene().createObject("Button", &canvas).add<PauseProbe>();
    frames(1);
    game.startRoutine(game.everyFrame());
    ui.startRoutine(ui.everyFrame());
    game.invoke("Ping", 0.0f);
    engine.setPaused(true);
    frames(10);

    EXPECT_EQ(runs(FrameStage::Input), 11);
    EXPECT_EQ(runs(FrameStage::Physics), 1);
    EXPECT_EQ(runs(FrameStage::Tweens), 11); // the tween library picks out the UI's own tweens
    EXPECT_EQ(runs(FrameStage::Render), 11);
    EXPECT_EQ(game.updates, 1);
    EXPECT_EQ(ui.updates, 11);
    // Every routine and delayed call waits: their clocks are game time, which stands still.
    EXPECT_EQ(game.resumes + ui.resumes + game.delayed, 0);

    engine.setPaused(false);
    frames(1);
    EXPECT_EQ(runs(FrameStage::Physics), 2);
    EXPECT_EQ(game.updates, 2);
    EXPECT_EQ(game.resumes, 1);
    EXPECT_EQ(game.delayed, 1);
}

TEST_F(PauseTest, ABehaviourMadeWhilePausedStartsOnlyWhenItMayRun) {
    engine.setPaused(true);
    auto& game = scene().createObject("Game").add<PauseProbe>();
    auto& canvas = scene().createObject("Canvas");
    canvas.add<UiRoot>();
    auto& ui = scene().createObject("Panel", &canvas).add<PauseProbe>();
    frames(3);
    EXPECT_EQ(game.starts, 0);
    EXPECT_EQ(ui.starts, 1);
    engine.setPaused(false);
    frames(1);
    EXPECT_EQ(game.starts, 1);
    EXPECT_EQ(game.updates, 1);
}

TEST_F(PauseTest, GameTimeStandsStillAndResumesOnTheSameFixedStep) {
    for (int i = 0; i < 30; ++i) engine.runFixedFrame(60.0);
    const double before = engine.time().now();
    engine.setPaused(true);
    for (int i = 0; i < 100; ++i) {
        engine.runFixedFrame(60.0);
        ASSERT_EQ(engine.time().frameSeconds(), 0.0);
        ASSERT_DOUBLE_EQ(engine.time().realFrameSeconds(), 1.0 / 60.0);
    }
    EXPECT_EQ(engine.time().now(), before);
    EXPECT_EQ(engine.time().frameCount(), 130u);
    engine.setPaused(false);
    for (int i = 0; i < 30; ++i) engine.runFixedFrame(60.0);
    // Exactly the clock of 60 unpaused frames: no rounding from the pause.
    EXPECT_EQ(engine.time().now(), 60.0 / 60.0);

    engine.setPaused(true);
    engine.runFrame(0.25f);
    EXPECT_EQ(engine.time().now(), 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(engine.time().realFrameSeconds()), 0.25f);
}

TEST_F(PauseTest, APauseAskedForDuringAFrameTakesEffectWithTheNextAndIsHeardOnce) {
    auto& game = scene().createObject("Game").add<PauseProbe>();
    frames(1);
    struct Asker : StageRunner {
        bool ask = false;
        bool pausedWhenAsked = true;
        void runStage(Engine& e) override {
            if (!ask) return;
            e.setPaused(true);
            e.setPaused(true);
            pausedWhenAsked = e.paused();
            ask = false;
        }
    } asker;
    engine.addStageRunner(FrameStage::Input, asker);
    asker.ask = true;
    frames(1);
    EXPECT_FALSE(asker.pausedWhenAsked);
    EXPECT_TRUE(engine.pauseRequested());
    EXPECT_EQ(game.updates, 2) << "the frame of the request runs to its end";
    EXPECT_THAT(listener.heard, ::testing::IsEmpty());
    frames(2);
    EXPECT_EQ(game.updates, 2);
    EXPECT_THAT(listener.heard, ::testing::ElementsAre(true));
    engine.removeStageRunner(FrameStage::Input, asker);
}

TEST_F(PauseTest, ASceneLoadResumes) {
    engine.setPaused(true);
    EXPECT_TRUE(engine.paused());
    engine.loadEmptyScene("Next");
    EXPECT_FALSE(engine.paused());
    EXPECT_THAT(listener.heard, ::testing::ElementsAre(true, false));
    auto& game = scene().createObject("Game").add<PauseProbe>();
    frames(1);
    EXPECT_EQ(game.updates, 1);
}

TEST_F(PauseTest, TheUiLayerReachesDownTheWholeHierarchy) {
    auto& canvas = scene().createObject("Canvas");
    auto& panel = scene().createObject("Panel", &canvas);
    auto& label = scene().createObject("Label", &panel);
    auto& outside = scene().createObject("Outside");
    EXPECT_FALSE(Engine::inUiLayer(label));
    canvas.add<UiRoot>();
    EXPECT_TRUE(Engine::inUiLayer(canvas));
    EXPECT_TRUE(Engine::inUiLayer(label));
    EXPECT_FALSE(Engine::inUiLayer(outside));
}

} // namespace
} // namespace core_test
