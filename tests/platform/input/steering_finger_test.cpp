// The keyboard and controller finger: what holds it down and where, how far steering slides it,
// that it leaves a mouse's press alone, and that a pause lifts it.
#include <gtest/gtest.h>

#include "platform/input/steering_finger.h"

namespace {

using platform::input::InputState;
using platform::input::KeyCode;
using platform::input::PadButton;
using platform::input::SteeringFinger;

constexpr double kStep = 1.0 / 60.0;

class SteeringFingerTest : public ::testing::Test {
protected:
    // The tests' numbers follow from this size: the middle is (270, 480), the slide speed scales
    // with the height of 960, and the slide limit with the width of 540.
    SteeringFingerTest() { state.setScreenSize(540, 960); }
    // One frame: the events of `feed`, then the finger.
    template <class F>
    void frame(F&& feed, bool paused = false) {
        // The order matters: the frame is opened first, then the events arrive, and the finger
        // runs last so that it acts on the events of the same frame.
        state.beginFrame();
        feed(state);
        finger.update(state, kStep, paused);
    }
    void frame() {
        frame([](InputState&) {});
    }

    InputState state;
    SteeringFinger finger;
};

struct HoldCase {
    const char* name;
    // Plain function pointers, so the lambdas in the table cannot capture anything; they reach the
    // input through their argument.
    void (*press)(InputState&);
    void (*release)(InputState&);
    float slidePerFrame; // pixels, at 960 pixels of height
};

// Pixels slid in one frame at full steering: heights per second times 960 pixels gives pixels per
// second, and one frame is a sixtieth of that. Right is positive, so cases steering left use
// -kFull.
constexpr float kFull = static_cast<float>(SteeringFinger::kSteerHeightsPerSecond * 960.0 / 60.0);

class HoldsAndSlides : public SteeringFingerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldsAndSlides, PressesAtTheMiddleThenSlidesFromTheNextFrameAndLiftsWithTheLastInput) {
    const HoldCase& c = GetParam();
    frame(c.press);
    // An assertion that stops the test, because the position and slide checks below mean nothing
    // without a press.
    ASSERT_TRUE(state.pointerPressedThisFrame());
    EXPECT_EQ(state.pointerPosition(), glm::vec2(270.0f, 480.0f)) << c.name;
    frame();
    frame();
    // The press frame itself does not slide, so after two more frames the finger has moved two
    // frames' worth, not three.
    EXPECT_NEAR(state.pointerPosition().x, 270.0f + 2.0f * c.slidePerFrame, 1e-3f) << c.name;
    EXPECT_TRUE(state.pointerHeld());
    frame(c.release);
    EXPECT_TRUE(state.pointerReleasedThisFrame()) << c.name;
    EXPECT_FALSE(finger.down());
}

// Test names are built from the index because the case names hold spaces and brackets, which
// GoogleTest does not accept in a parameter name. In the part stick case, -0.6 gives half speed
// when the dead zone ends at 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5. Its release at -0.1 is inside
// that zone without being zero.
INSTANTIATE_TEST_SUITE_P(
    SteeringFinger, HoldsAndSlides,
    ::testing::Values(
        HoldCase{"space holds still", [](InputState& s) { s.keyDown(KeyCode::Space); }, [](InputState& s) { s.keyUp(KeyCode::Space); }, 0.0f},
        HoldCase{"return holds still (the start screen's main action)", [](InputState& s) { s.keyDown(KeyCode::Return); }, [](InputState& s) { s.keyUp(KeyCode::Return); }, 0.0f},
        HoldCase{"the A button holds still", [](InputState& s) { s.padDown(PadButton::A); }, [](InputState& s) { s.padUp(PadButton::A); }, 0.0f},
        HoldCase{"right arrow", [](InputState& s) { s.keyDown(KeyCode::RightArrow); }, [](InputState& s) { s.keyUp(KeyCode::RightArrow); }, kFull},
        HoldCase{"left arrow", [](InputState& s) { s.keyDown(KeyCode::LeftArrow); }, [](InputState& s) { s.keyUp(KeyCode::LeftArrow); }, -kFull},
        HoldCase{"D", [](InputState& s) { s.keyDown(KeyCode::D); }, [](InputState& s) { s.keyUp(KeyCode::D); }, kFull},
        HoldCase{"A", [](InputState& s) { s.keyDown(KeyCode::A); }, [](InputState& s) { s.keyUp(KeyCode::A); }, -kFull},
        HoldCase{"d-pad left", [](InputState& s) { s.padDown(PadButton::DpadLeft); }, [](InputState& s) { s.padUp(PadButton::DpadLeft); }, -kFull},
        HoldCase{"full stick right", [](InputState& s) { s.setPadStick({1.0f, 0.0f}); }, [](InputState& s) { s.setPadStick({0.0f, 0.0f}); }, kFull},
        // Halfway between the dead zone's edge and full.
        HoldCase{"part stick left", [](InputState& s) { s.setPadStick({-0.6f, 0.0f}); }, [](InputState& s) { s.setPadStick({-0.1f, 0.0f}); }, -0.5f * kFull}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(SteeringFingerTest, OppositeKeysCancelAndAStickInsideTheDeadZoneHoldsNothing) {
    // The sideways 0.15 is inside the dead zone, and the large 0.9 on the other axis must not
    // count towards holding.
    frame([](InputState& s) { s.setPadStick({0.15f, 0.9f}); });
    EXPECT_FALSE(state.pointerHeld());
    frame([](InputState& s) {
        s.keyDown(KeyCode::LeftArrow);
        s.keyDown(KeyCode::D);
    });
    // A second frame is needed: the press frame never slides, so the middle position would prove
    // nothing about the two keys cancelling.
    frame();
    EXPECT_EQ(state.pointerPosition().x, 270.0f);
}

TEST_F(SteeringFingerTest, SlidingStopsTwoScreenWidthsFromTheMiddle) {
    frame([](InputState& s) { s.keyDown(KeyCode::RightArrow); });
    // 600 frames are ten seconds of steering, meant to run well into the limit at 270 + 2 * 540 =
    // 1350.
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_FLOAT_EQ(state.pointerPosition().x, 270.0f + 2.0f * 540.0f);
    // Both key events fall in one frame, so the finger stays down and reverses. Had the slide kept
    // counting past the limit, the position would still read 1350 here.
    frame([](InputState& s) {
        s.keyUp(KeyCode::RightArrow);
        s.keyDown(KeyCode::LeftArrow);
    });
    EXPECT_LT(state.pointerPosition().x, 270.0f + 2.0f * 540.0f) << "turning back moves at once, however far it went";
}

TEST_F(SteeringFingerTest, AMousePressIsLeftAloneAndItsReleaseLiftsTheFinger) {
    frame([](InputState& s) { s.pointerDown({100.0f, 100.0f}); });
    frame([](InputState& s) { s.keyDown(KeyCode::RightArrow); });
    EXPECT_FALSE(finger.down());
    EXPECT_EQ(state.pointerPosition(), glm::vec2(100.0f, 100.0f));
    // The right arrow is still held in this frame, yet the finger waits: the frame that ends the
    // mouse's press does not also start a new one.
    frame([](InputState& s) { s.pointerUp({100.0f, 100.0f}); });
    EXPECT_FALSE(finger.down());
    frame(); // the key is still held: the finger goes down now
    EXPECT_TRUE(finger.down());
    // A mouse moving under a held finger does not take it along, and its release ends it.
    frame([](InputState& s) { s.pointerMove({10.0f, 10.0f}); });
    // The finger went down at 270 one frame earlier and has slid right once since, while following
    // the mouse would have put it at 10.
    EXPECT_GT(state.pointerPosition().x, 270.0f);
    frame([](InputState& s) { s.pointerUp({10.0f, 10.0f}); });
    EXPECT_FALSE(finger.down());
}

TEST_F(SteeringFingerTest, APauseLiftsTheFingerAndItGoesDownAgainAfter) {
    frame([](InputState& s) { s.keyDown(KeyCode::Space); });
    frame([](InputState&) {}, true);
    EXPECT_TRUE(state.pointerReleasedThisFrame());
    // Space is still down during this second paused frame, so this shows that a held key does not
    // press again until the pause ends.
    frame([](InputState&) {}, true);
    EXPECT_FALSE(state.pointerHeld());
    frame();
    // No new key event was fed, so the press comes from the key that stayed down through the
    // pause.
    EXPECT_TRUE(state.pointerPressedThisFrame());
}

} // namespace
