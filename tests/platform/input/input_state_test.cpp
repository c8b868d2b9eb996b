/*
 * Checks how raw pointer, key and touch calls become what a game asks for in a frame: what is
 * held, what was pressed or released, and which touches exist. Each frame starts with
 * beginFrame(), which clears the edges, resets touch movement and drops touches that ended; held
 * buttons and the pointer's position carry over. Events come after it and take effect at once, so
 * the tests query between calls. The pointer and key tests compare the three flags together, so an
 * edge too many fails as surely as a missing one.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

using platform::input::InputState;
using platform::input::KeyCode;
using platform::input::Touch;
using platform::input::TouchPhase;

namespace {

// What one button or key reports in one frame: held, pressed this frame, released this frame.
struct Edges {
    bool held, pressed, released;
    // The comparison lets EXPECT_EQ check all three flags in one step.
    bool operator==(const Edges&) const = default;
};

// Found by the test library when a comparison fails, so the message shows named flags and not raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Edges& e) {
    return out << "{held " << e.held << ", pressed " << e.pressed << ", released " << e.released << "}";
}

// Button 0 is the default, which is also the one a finger drives when touches move the pointer.
Edges pointerEdges(const InputState& input, int button = 0) {
    return {input.pointerHeld(button), input.pointerPressedThisFrame(button), input.pointerReleasedThisFrame(button)};
}

Edges keyEdges(const InputState& input, KeyCode key) {
    return {input.keyHeld(key), input.keyPressedThisFrame(key), input.keyReleasedThisFrame(key)};
}

// The combinations a button can show in a frame. Pressed includes held, because the button is
// still down when asked. Released and tapped are both up by then, and differ in whether the press
// fell in the same frame.
constexpr Edges kUp{false, false, false};
constexpr Edges kPressed{true, true, false};
constexpr Edges kHeld{true, false, false};
constexpr Edges kReleased{false, false, true};
constexpr Edges kTapped{false, true, true};

// Goes through one full press: the edge shows in the frame of the event and is gone after the next
// beginFrame(), while held lasts until the release.
TEST(InputStatePointerTest, PressHoldReleaseAcrossFrames) {
    InputState input;
    input.beginFrame();
    EXPECT_EQ(pointerEdges(input), kUp);
    input.pointerDown({10, 20});
    EXPECT_EQ(pointerEdges(input), kPressed);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 20));

    input.beginFrame();
    EXPECT_EQ(pointerEdges(input), kHeld);
    input.pointerMove({30, 40});
    EXPECT_EQ(input.pointerPosition(), glm::vec2(30, 40));
    EXPECT_EQ(pointerEdges(input), kHeld);

    input.beginFrame();
    input.pointerUp({50, 60});
    EXPECT_EQ(pointerEdges(input), kReleased);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(50, 60));

    input.beginFrame();
    EXPECT_EQ(pointerEdges(input), kUp);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(50, 60)) << "the pointer stays where it was last seen";
}

// A quick click can start and end between two frames. Both edges are kept so that code asking for
// either one still notices it, although held is already false.
TEST(InputStatePointerTest, PressAndReleaseInOneFrameBothRegister) {
    InputState input;
    input.beginFrame();
    input.pointerDown({1, 1});
    input.pointerUp({2, 2});
    EXPECT_EQ(pointerEdges(input), kTapped);
    input.beginFrame();
    EXPECT_EQ(pointerEdges(input), kUp);
}

// The reverse order ends with the button down. Held shows the final state, while the two edges
// tell that it was let go in between.
TEST(InputStatePointerTest, ReleaseThenPressInOneFrameLeavesItHeldWithBothEdges) {
    InputState input;
    input.beginFrame();
    input.pointerDown({1, 1});
    input.beginFrame();
    input.pointerUp({1, 1});
    input.pointerDown({3, 3});
    // The extra parentheses are needed because the macro would otherwise split the braced list at
    // its commas.
    EXPECT_EQ(pointerEdges(input), (Edges{true, true, true}));
    input.beginFrame();
    EXPECT_EQ(pointerEdges(input), kHeld);
}

// An edge means a change of state. An up while already up, or a down while already down, changes
// nothing but the position.
TEST(InputStatePointerTest, RepeatedDownOrStrayUpMakesNoEdge) {
    InputState input;
    input.beginFrame();
    input.pointerUp({5, 5});
    EXPECT_EQ(pointerEdges(input), kUp);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(5, 5));
    input.pointerDown({1, 1});
    input.beginFrame();
    input.pointerDown({2, 2});
    EXPECT_EQ(pointerEdges(input), kHeld) << "a second down while held is no new press";
    EXPECT_EQ(input.pointerPosition(), glm::vec2(2, 2));
}

TEST(InputStatePointerTest, ButtonsAreIndependentAndUnknownButtonsAreIgnored) {
    InputState input;
    input.beginFrame();
    // Button 1 is pressed alone, so its neighbours on both sides would show a state shared by
    // mistake.
    input.pointerDown({1, 1}, 1);
    EXPECT_EQ(pointerEdges(input, 1), kPressed);
    EXPECT_EQ(pointerEdges(input, 0), kUp);
    EXPECT_EQ(pointerEdges(input, 2), kUp);

    // 5 and -1 lie on either side of the known buttons. Asking about them is allowed too and
    // reports nothing.
    input.pointerDown({7, 8}, 5);
    input.pointerDown({7, 8}, -1);
    EXPECT_EQ(pointerEdges(input, 5), kUp);
    EXPECT_EQ(pointerEdges(input, -1), kUp);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(7, 8)) << "an unknown button still moves the pointer";
}

TEST(InputStateKeyTest, PressHoldReleaseAcrossFrames) {
    InputState input;
    input.beginFrame();
    input.keyDown(KeyCode::N);
    EXPECT_EQ(keyEdges(input, KeyCode::N), kPressed);
    EXPECT_EQ(keyEdges(input, KeyCode::M), kUp);
    input.beginFrame();
    // The system sends more downs while a key is kept pressed; they must not count as new presses.
    input.keyDown(KeyCode::N);  // auto-repeat
    EXPECT_EQ(keyEdges(input, KeyCode::N), kHeld);
    input.beginFrame();
    input.keyUp(KeyCode::N);
    EXPECT_EQ(keyEdges(input, KeyCode::N), kReleased);
    input.beginFrame();
    EXPECT_EQ(keyEdges(input, KeyCode::N), kUp);
}

TEST(InputStateKeyTest, PressAndReleaseInOneFrameBothRegister) {
    InputState input;
    input.beginFrame();
    input.keyDown(KeyCode::Escape);
    input.keyUp(KeyCode::Escape);
    EXPECT_EQ(keyEdges(input, KeyCode::Escape), kTapped);
    input.beginFrame();
    EXPECT_EQ(keyEdges(input, KeyCode::Escape), kUp);
}

// Pressing every other key gives each one neighbours in the opposite state, so two keys sharing a
// slot would show up.
TEST(InputStateKeyTest, EveryKeyHasItsOwnStateAndNoneIsNeverPressed) {
    InputState input;
    input.beginFrame();
    for (std::size_t i = 1; i < platform::input::kKeyCodeCount; i += 2) input.keyDown(static_cast<KeyCode>(i));
    for (std::size_t i = 1; i < platform::input::kKeyCodeCount; ++i)
        EXPECT_EQ(input.keyHeld(static_cast<KeyCode>(i)), i % 2 == 1) << platform::input::keyName(static_cast<KeyCode>(i));
    input.keyDown(KeyCode::None);
    EXPECT_EQ(keyEdges(input, KeyCode::None), kUp);
    // The count is one past the last key. Asking about it must answer that nothing is pressed, not
    // read outside the table.
    EXPECT_EQ(keyEdges(input, static_cast<KeyCode>(platform::input::kKeyCodeCount)), kUp);
}

// Follows one finger from touch to lift. Its position and phase change with the events, while
// deltaPosition covers the current frame's movement alone.
TEST(InputStateTouchTest, PhasesAcrossFrames) {
    InputState input;
    input.beginFrame();
    input.touchBegin(7, {100, 200});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).id, 7);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).position, glm::vec2(100, 200));
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(0, 0));

    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);

    input.beginFrame();
    // From (100, 200) by way of (110, 190) to (120, 195): the steps (10, -10) and (10, 5) add up
    // to (20, -5).
    input.touchMove(7, {110, 190});
    input.touchMove(7, {120, 195});
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).position, glm::vec2(120, 195));
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(20, -5)) << "deltas of one frame add up";

    input.beginFrame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(0, 0));
    input.touchMove(7, {120, 195});
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary) << "a move to the same place is no movement";

    input.beginFrame();
    // Lifting can move the finger as well: from x 120 to 130 gives a delta of 10. The touch stays
    // listed for this frame, so that its end can be seen, and leaves with the next beginFrame().
    input.touchEnd(7, {130, 195});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(0).position, glm::vec2(130, 195));
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(10, 0));

    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

// A move in the first frame updates the position but not the phase, as otherwise the beginning of
// the touch would be missed.
TEST(InputStateTouchTest, TouchThatBeganThisFrameStaysBeganWhenItMoves) {
    InputState input;
    input.beginFrame();
    input.touchBegin(1, {0, 0});
    input.touchMove(1, {5, 0});
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).position, glm::vec2(5, 0));
}

// Touches are read by index, so removing finished ones must not reorder the rest. A cancelled
// touch stays for its last frame just as an ended one does.
TEST(InputStateTouchTest, EndedTouchesLeaveAndTheRestKeepTheirOrder) {
    InputState input;
    input.beginFrame();
    input.touchBegin(10, {1, 1});
    input.touchBegin(20, {2, 2});
    input.touchBegin(30, {3, 3});
    input.beginFrame();
    input.touchEnd(20, {2, 2});
    input.touchCancel(10);
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(2).phase, TouchPhase::Stationary);

    // 10 and 20 are gone, which moves 30 from index 2 to 0; the new touch goes behind it. Indexes
    // can therefore change between frames while ids do not.
    input.beginFrame();
    input.touchBegin(40, {4, 4});
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).id, 30);
    EXPECT_EQ(input.touch(0).position, glm::vec2(3, 3));
    EXPECT_EQ(input.touch(1).id, 40);
}

// An id may be reused before its ended touch has left the list, so two entries carry it for one
// frame. Later events must reach the new one and leave the ended one as it was.
TEST(InputStateTouchTest, SameIdCanEndAndBeginAgainInOneFrame) {
    InputState input;
    input.beginFrame();
    input.touchBegin(0, {1, 1});
    input.beginFrame();
    input.touchEnd(0, {1, 1});
    input.touchBegin(0, {9, 9});
    input.touchMove(0, {8, 8});
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(0).position, glm::vec2(1, 1)) << "moves go to the live touch of that id";
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(1).position, glm::vec2(8, 8));
}

// A move, end or cancel for an id that never began creates no touch.
TEST(InputStateTouchTest, StrayEventsAreIgnored) {
    InputState input;
    input.beginFrame();
    input.touchMove(3, {1, 1});
    input.touchEnd(3, {1, 1});
    input.touchCancel(3);
    EXPECT_EQ(input.touchCount(), 0);

    input.touchBegin(3, {1, 1});
    input.touchBegin(3, {4, 5});
    ASSERT_EQ(input.touchCount(), 1) << "a repeated begin is a move";
    EXPECT_EQ(input.touch(0).position, glm::vec2(4, 5));
}

TEST(InputStateTouchTest, BeginsBeyondCapacityAreDroppedUntilSlotsFree) {
    InputState input;
    input.beginFrame();
    // Ids match indexes here, and the last two begins find no room. The highest id kept is
    // therefore kMaxTouches - 1.
    for (int id = 0; id < InputState::kMaxTouches + 2; ++id) input.touchBegin(id, {float(id), 0});
    ASSERT_EQ(input.touchCount(), InputState::kMaxTouches);
    EXPECT_EQ(input.touch(InputState::kMaxTouches - 1).id, InputState::kMaxTouches - 1);

    // Touch 0 is over but still listed, so the list is full and this begin for 99 is dropped
    // rather than queued.
    input.touchEnd(0, {0, 0});
    input.touchBegin(99, {0, 0});
    EXPECT_EQ(input.touchCount(), InputState::kMaxTouches) << "an ended touch holds its slot until the next frame";

    input.beginFrame();
    // The begin has to be sent again, now that beginFrame() has freed the slot.
    input.touchBegin(99, {0, 0});
    ASSERT_EQ(input.touchCount(), InputState::kMaxTouches);
    EXPECT_EQ(input.touch(InputState::kMaxTouches - 1).id, 99);
}

// Valid indexes run from 0 to touchCount() - 1. With no touches even 0 throws, so callers must
// check the count first.
TEST(InputStateTouchTest, IndexOutsideTheTouchesThrows) {
    InputState input;
    input.beginFrame();
    EXPECT_THROW(input.touch(0), std::out_of_range);
    input.touchBegin(1, {0, 0});
    EXPECT_NO_THROW(input.touch(0));
    EXPECT_THROW(input.touch(1), std::out_of_range);
    EXPECT_THROW(input.touch(-1), std::out_of_range);
}

// Driving the pointer has to be switched on; until then a touch changes neither the button nor the
// position.
TEST(InputStateTouchPointerTest, TouchesLeaveThePointerAloneByDefault) {
    InputState input;
    EXPECT_FALSE(input.touchDrivesPointer());
    input.beginFrame();
    input.touchBegin(0, {50, 50});
    EXPECT_EQ(pointerEdges(input), kUp);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(0, 0));
}

// The pointer belongs to the finger that pressed it. Other fingers are still tracked as touches
// but leave it alone, even after the first one lifts.
TEST(InputStateTouchPointerTest, FirstFingerDrivesButtonZeroUntilItLifts) {
    InputState input;
    input.setTouchDrivesPointer(true);
    input.beginFrame();
    input.touchBegin(4, {50, 60});
    EXPECT_EQ(pointerEdges(input), kPressed);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(50, 60));

    input.beginFrame();
    input.touchBegin(5, {300, 300});  // a second finger
    input.touchMove(5, {310, 310});
    EXPECT_EQ(pointerEdges(input), kHeld);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(50, 60)) << "only the first finger moves the pointer";
    input.touchMove(4, {70, 80});
    EXPECT_EQ(input.pointerPosition(), glm::vec2(70, 80));

    input.beginFrame();
    input.touchEnd(4, {75, 85});
    EXPECT_EQ(pointerEdges(input), kReleased);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(75, 85));

    input.beginFrame();
    input.touchMove(5, {320, 320});
    input.touchEnd(5, {320, 320});
    EXPECT_EQ(pointerEdges(input), kUp) << "a finger that went down under another never takes the pointer over";
    EXPECT_EQ(input.pointerPosition(), glm::vec2(75, 85));

    // Finger 5 has lifted as well, so no other finger is down when 6 begins and takes the pointer.
    input.beginFrame();
    input.touchBegin(6, {1, 2});
    EXPECT_EQ(pointerEdges(input), kPressed) << "the next finger down drives it again";
}

// However a touch finishes, the button must come up again, or it would stay held with no finger on
// the screen.
TEST(InputStateTouchPointerTest, TapInOneFrameAndCancelBothReleaseThePointer) {
    InputState input;
    input.setTouchDrivesPointer(true);
    input.beginFrame();
    input.touchBegin(0, {10, 10});
    input.touchEnd(0, {10, 10});
    EXPECT_EQ(pointerEdges(input), kTapped);

    input.beginFrame();
    input.touchBegin(1, {20, 20});
    input.beginFrame();
    input.touchCancel(1);
    EXPECT_EQ(pointerEdges(input), kReleased);
}

TEST(InputStateScreenTest, DefaultsToThePortraitWindowAndNeverReportsZero) {
    InputState input;
    EXPECT_EQ(input.screenSize(), glm::ivec2(540, 960));
    input.setScreenSize(1080, 1920);
    EXPECT_EQ(input.screenSize(), glm::ivec2(1080, 1920));
    // Width and height are each raised to at least 1, so code dividing by the size never divides
    // by zero.
    input.setScreenSize(0, -4);
    EXPECT_EQ(input.screenSize(), glm::ivec2(1, 1));
}

} // namespace
