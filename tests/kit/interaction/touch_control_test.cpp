// The touch controllers: the 0.25 s input block, the single level start per scene, the drag
// offset carrying over from one drag to the next, and the drag's limited value with and without
// the scene's touch settings.
#include "kit/interaction/touch_control.h"
#include "kit/interaction/touch_control_runner_drag.h"

#include <gtest/gtest.h>

#include <memory>

#include "kit/configs/runner_touch_config.h"
#include "kit/kit_fixture.h"
#include "kit/singleton/game_config_behaviour.h"
#include "platform/core/type_builder.h"

namespace touch_test {

// Counts the level-started events of the scene's hub.
class StartCounter : public platform::core::Behaviour {
    SCENTSTACK_TYPE(StartCounter)

public:
    int started = 0;
    void onCreate() override { Reusable::Actions::GameFlowActions::Instance()->onLevelStarted.add(*this, &StartCounter::Started); }
    void Started() { ++started; }
};

// A derived controller, the way a game calls the base's hooks.
class TapControl : public Reusable::Interaction::TouchControl {
public:
    using TouchControl::TouchDown;
    using TouchControl::TouchUp;
    int setups = 0;

protected:
    void Setup() override { ++setups; }
};

} // namespace touch_test

SCENTSTACK_REGISTER(touch_test::StartCounter, platform::core::Behaviour, "KitTestStartCounter")

namespace {

using Reusable::Actions::GameFlowActions;
using Reusable::Interaction::TouchControlRunnerDrag;
using touch_test::StartCounter;
using touch_test::TapControl;

// The default screen is 540 pixels wide: a pointer offset is x / 540 - 0.5.
constexpr float kWidth = 540.0f;
glm::vec2 at(float offset) { return {(offset + 0.5f) * kWidth, 480.0f}; }

class TouchTest : public kit_test::KitTest {
protected:
    TouchTest() { flow(); }

    // A fresh level-flow scene with the counter.
    void flow() {
        kit_test::FlowSetup setup = kit_test::withoutAnalytics();
        setup.allLevels = kit_test::levelAssets(engine(), "All", 1, 0);
        kit_test::buildFlow(engine(), setup);
        counter = &engine().scene().createObject("Counter").add<StartCounter>();
        engine().log().clear();
    }

    TouchControlRunnerDrag& drag() { return engine().scene().createObject("Touch").add<TouchControlRunnerDrag>(); }
    // The first frame, then the frames of the input block less one.
    void startBlocked() { launch->frames(1 + 14); }
    void pointer(float offset) { launch->input->state().pointerMove(at(offset)); }
    // The scene's touch settings (`withAsset` false: a GameConfigBehaviour without them).
    void touchSettings(float sensitivity, float clamp, bool withAsset = true) {
        auto& config = engine().scene().createObject("Config").add<Reusable::Singleton::GameConfigBehaviour>();
        if (!withAsset) return;
        auto a = std::make_shared<Reusable::Configs::RunnerTouchConfig>();
        a->sensitivity = sensitivity;
        a->horizontalClampValue = clamp;
        engine().assets().addSettings("Touch", a);
        config.runnerTouchCfg = platform::core::AssetRef<Reusable::Configs::RunnerTouchConfig>(a, "Touch");
    }

    StartCounter* counter = nullptr;
};

TEST_F(TouchTest, TheBaseIgnoresTouchesForAQuarterSecondThenStartsTheLevelOnce) {
    auto& tap = static_cast<TapControl&>(engine().scene().createObject("Touch").attach(std::make_unique<TapControl>()));
    startBlocked();
    EXPECT_EQ(tap.setups, 1);
    tap.TouchDown();
    EXPECT_FALSE(tap.isTouched);
    EXPECT_EQ(counter->started, 0);
    launch->frames(1); // 0.25 s after the first frame
    ASSERT_TRUE(tap.interactionAllowed());

    tap.TouchDown();
    EXPECT_TRUE(tap.isTouched);
    EXPECT_EQ(counter->started, 1);
    EXPECT_TRUE(Reusable::Managers::LevelManager::Instance()->levelStarted);
    tap.TouchUp();
    EXPECT_FALSE(tap.isTouched);
    tap.TouchDown();
    GameFlowActions::Instance()->LevelCreated(); // a new level-created event resets nothing
    tap.TouchDown();
    EXPECT_EQ(counter->started, 1);
    EXPECT_EQ(Reusable::Interaction::TouchControl::Instance().get(), &tap);
}

TEST_F(TouchTest, TheDragControllerStartsTheLevelOnceAfterItsBlock) {
    TouchControlRunnerDrag& d = drag();
    startBlocked();
    d.TouchDown();
    d.TouchUp();
    EXPECT_EQ(counter->started, 0);
    launch->frames(1);
    ASSERT_TRUE(d.interactionAllowed());
    d.TouchDown();
    d.TouchUp();
    d.TouchDown();
    EXPECT_EQ(counter->started, 1);
    // Another level-created event starts another block, which ends enabled again.
    GameFlowActions::Instance()->LevelCreated();
    launch->frames(16);
    EXPECT_TRUE(d.interactionAllowed());
    d.TouchDown();
    EXPECT_EQ(counter->started, 1);
}

TEST_F(TouchTest, TheDragOffsetCarriesOverFromOneDragToTheNext) {
    touchSettings(1.0f, 10.0f);
    TouchControlRunnerDrag& d = drag();
    launch->frames(16);
    pointer(0.0f);
    d.TouchDown();
    pointer(0.25f);
    launch->frames(1);
    EXPECT_FLOAT_EQ(d.dragOffset(), 0.25f);
    d.TouchUp();
    pointer(0.1f);
    launch->frames(1); // not touched: nothing follows the pointer
    EXPECT_FLOAT_EQ(d.dragOffset(), 0.25f);
    d.TouchDown();
    pointer(0.0f);
    launch->frames(1);
    EXPECT_FLOAT_EQ(d.dragOffset(), 0.15f);
    // Back to where this drag began: the offset left by the last one.
    pointer(0.1f);
    launch->frames(1);
    EXPECT_FLOAT_EQ(d.dragOffset(), 0.25f);
    // Beyond the view the offset is used as it comes.
    pointer(1.1f);
    launch->frames(1);
    EXPECT_FLOAT_EQ(d.dragOffset(), 1.25f);
    d.TouchUp();
    EXPECT_TRUE(engine().log().lines().empty());
}

TEST_F(TouchTest, AFingerDownDuringTheBlockIsFollowedFromTheLastAcceptedStart) {
    TouchControlRunnerDrag& d = drag();
    touchSettings(1.0f, 10.0f);
    startBlocked();
    pointer(0.2f);
    d.TouchDown(); // touched, but no start recorded
    d.TouchUp();   // still blocked: nothing kept
    d.TouchDown();
    launch->frames(2);
    EXPECT_FLOAT_EQ(d.dragOffset(), 0.2f); // against the starting offset 0
    EXPECT_EQ(counter->started, 0);
    d.TouchUp();
    d.TouchDown();
    EXPECT_EQ(counter->started, 1);
    launch->frames(1);
    EXPECT_FLOAT_EQ(d.dragOffset(), 0.2f);
}

TEST_F(TouchTest, TheLimitedDragFollowsTheTouchSettings) {
    struct Case {
        float sensitivity, clamp, offset, limited;
    };
    for (const Case& c : {Case{2.0f, 0.3f, 0.25f, 0.3f}, Case{2.0f, 0.3f, -0.1f, -0.2f}, Case{2.0f, -0.3f, 0.25f, 0.3f},
                          Case{0.5f, 1.0f, -0.4f, -0.2f}}) {
        flow();
        touchSettings(c.sensitivity, c.clamp);
        TouchControlRunnerDrag& d = drag();
        launch->frames(16);
        pointer(0.0f);
        d.TouchDown();
        pointer(c.offset);
        launch->frames(1);
        EXPECT_FLOAT_EQ(d.dragOffset(), c.offset);
        EXPECT_FLOAT_EQ(d.limitedOffset(), c.limited) << c.sensitivity << " " << c.clamp << " " << c.offset;
    }
}

TEST_F(TouchTest, WithoutTouchSettingsTheDragWarnsOnceAndItsLimitedValueStays) {
    for (bool withConfig : {false, true}) {
        flow();
        if (withConfig) touchSettings(1.0f, 1.0f, false);
        TouchControlRunnerDrag& d = drag();
        launch->frames(16);
        pointer(0.0f);
        d.TouchDown();
        pointer(0.2f);
        launch->frames(3);
        EXPECT_FLOAT_EQ(d.dragOffset(), 0.2f);
        EXPECT_EQ(d.limitedOffset(), 0.0f);
        EXPECT_EQ(launch->logCount("the drag is not limited"), 1);
        EXPECT_EQ(launch->logCount(withConfig ? "GameConfigBehaviour has no runnerTouchCfg"
                                              : "the scene has no GameConfigBehaviour"),
                  1);
    }
}

TEST_F(TouchTest, TheDragControllerLeavesTheHubWhenDestroyed) {
    drag();
    launch->frames(1);
    GameFlowActions& hub = *GameFlowActions::Instance();
    const size_t before = hub.onLevelCreated.size();
    engine().destroy(*engine().scene().find("Touch"));
    launch->frames(1);
    EXPECT_EQ(hub.onLevelCreated.size(), before - 1);
    hub.LevelCreated();
    engine().loadEmptyScene("Next");
    EXPECT_TRUE(engine().log().lines().empty());
}

} // namespace
