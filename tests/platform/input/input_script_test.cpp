/*
 * Checks scripts of timed input events, from their text to their effect on an InputState. Parsing
 * turns lines into events ordered by frame and, within a frame, by line, and throws an error with
 * file and line on bad text. Playback then repeats one cycle: beginFrame() on the state to drop
 * the last frame's edges, feed() with a frame number, then queries. Drags get their own tests
 * because one line stands for many events. The last tests load scripts from a temporary folder.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using platform::input::InputEvent;
using platform::input::InputEventKind;
using platform::input::InputScript;
using platform::input::InputScriptError;
using platform::input::InputState;
using platform::input::KeyCode;
using platform::input::TouchPhase;

namespace {

// The fixed name stands in for a path, so the tests can compare fileName() and whole error
// messages exactly.
InputScript parse(std::string_view text) { return InputScript::parse(text, "test.input"); }

// The text also mixes separators and line ends: a tab after a frame number, a CRLF, a line of
// blanks and a comment behind an event must all be accepted.
TEST(InputScriptParseTest, ReadsEveryKindWithCommentsAndBlankLines) {
    const InputScript script = parse(
        "# a header comment\n"
        "\n"
        "0 down 10 20      # trailing comment\n"
        "0 move 11.5 -2\r\n"
        "1\tup 12 22\n"
        "   \n"
        "2 key N\n"
        "3 keydown LeftShift\n"
        "3 keyup LeftShift\n"
        "4 touch 2 begin 100 200\n"
        "4 touch 2 move 110 210\n"
        "5 touch 2 end 120 220\n"
        "5 touch 3 cancel\n");
    // Fields an event kind does not use are expected at their defaults: position (0, 0), touch id
    // 0 and no key. A cancelled touch has no position in the script, so it too reports (0, 0).
    struct Expected {
        int frame;
        InputEventKind kind;
        glm::vec2 position;
        int touchId;
        KeyCode key;
        int line;
    };
    const Expected expected[] = {
        {0, InputEventKind::PointerDown, {10, 20}, 0, KeyCode::None, 3},
        {0, InputEventKind::PointerMove, {11.5f, -2}, 0, KeyCode::None, 4},
        {1, InputEventKind::PointerUp, {12, 22}, 0, KeyCode::None, 5},
        {2, InputEventKind::KeyDown, {0, 0}, 0, KeyCode::N, 7},
        {2, InputEventKind::KeyUp, {0, 0}, 0, KeyCode::N, 7},
        {3, InputEventKind::KeyDown, {0, 0}, 0, KeyCode::LeftShift, 8},
        {3, InputEventKind::KeyUp, {0, 0}, 0, KeyCode::LeftShift, 9},
        {4, InputEventKind::TouchBegin, {100, 200}, 2, KeyCode::None, 10},
        {4, InputEventKind::TouchMove, {110, 210}, 2, KeyCode::None, 11},
        {5, InputEventKind::TouchEnd, {120, 220}, 2, KeyCode::None, 12},
        {5, InputEventKind::TouchCancel, {0, 0}, 3, KeyCode::None, 13},
    };
    const auto& events = script.events();
    // The sizes must match before the loop, which indexes the expected table by the event's
    // position.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i].frame, expected[i].frame);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].position, expected[i].position);
        EXPECT_EQ(events[i].touchId, expected[i].touchId);
        EXPECT_EQ(events[i].key, expected[i].key);
        EXPECT_EQ(events[i].line, expected[i].line);
    }
    EXPECT_EQ(script.lastFrame(), 5);
    EXPECT_EQ(script.fileName(), "test.input");
}

TEST(InputScriptParseTest, EmptyAndCommentOnlyScriptsHaveNoEvents) {
    // The last text does hold an event. Without it, a parser that returned nothing at all would
    // pass.
    for (std::string_view text : {"", "\n\n", "# nothing\n   # at all", "0 key A\n"}) {
        const InputScript script = parse(text);
        bool empty = text.find("key") == std::string_view::npos;
        EXPECT_EQ(script.events().empty(), empty) << text;
        // With no events the last frame is -1, which keeps an empty script apart from one whose
        // last event is in frame 0.
        EXPECT_EQ(script.lastFrame(), empty ? -1 : 0) << text;
    }
    EXPECT_EQ(InputScript().lastFrame(), -1);
}

// Each text holds one fault, and the whole message is compared, so a change of wording in the
// parser must be made here too.
TEST(InputScriptParseTest, BadLinesNameTheFileTheLineAndTheFault) {
    struct Case {
        std::string_view text;
        int line;
        std::string_view message;
    };
    const Case cases[] = {
        {"0 jump 1 2", 1, "unknown event kind 'jump' (expected down, move, up, drag, key, keydown, keyup, touch, pad, paddown, padup or stick)"},
        {"0 Down 1 2", 1, "unknown event kind 'Down' (expected down, move, up, drag, key, keydown, keyup, touch, pad, paddown, padup or stick)"},
        {"# c\n\n7", 3, "missing event kind after the frame number"},
        {"0 down 1", 1, "'down' takes 2 arguments (X Y), got 1"},
        {"0 move 1 2 3", 1, "'move' takes 2 arguments (X Y), got 3"},
        {"0 up", 1, "'up' takes 2 arguments (X Y), got 0"},
        {"0 key", 1, "'key' takes 1 argument (NAME), got 0"},
        {"0 keydown A B", 1, "'keydown' takes 1 argument (NAME), got 2"},
        {"0 drag 1 2 3 4", 1, "'drag' takes 5 arguments (X1 Y1 X2 Y2 FRAMES), got 4"},
        {"0 down 1 2\n0 down x 2", 2, "bad X: expected a number, found 'x'"},
        {"0 down 1 2y", 1, "bad Y: expected a number, found '2y'"},
        {"0 move 1 nan", 1, "bad Y: expected a number, found 'nan'"},
        {"0 move inf 1", 1, "bad X: expected a number, found 'inf'"},
        {"0 drag 0 0 1 q 3", 1, "bad Y2: expected a number, found 'q'"},
        {"0 drag 0 0 1 1 2.5", 1, "bad frame count: expected an integer, found '2.5'"},
        {"0 drag 0 0 1 1 0", 1, "drag frame count 0 is outside 1..1000000"},
        {"0 drag 0 0 1 1 1000001", 1, "drag frame count 1000001 is outside 1..1000000"},
        {"2147483000 drag 0 0 1 1 1000", 1, "drag would end after the last possible frame"},
        {"x down 1 2", 1, "bad frame number: expected an integer, found 'x'"},
        {"1.5 down 1 2", 1, "bad frame number: expected an integer, found '1.5'"},
        {"-3 down 1 2", 1, "negative frame number -3"},
        {"9999999999 down 1 2", 1, "frame number 9999999999 is too large"},
        {"99999999999999999999 down 1 2", 1, "frame number 99999999999999999999 is too large"},
        {"5 down 1 2\n# later\n3 up 1 2", 3, "frame 3 comes after frame 5: frames must not go backwards"},
        {"0 key esc", 1, "unknown key name 'esc' (names are case-sensitive: A, 0, Escape, Space, LeftArrow, F1, ...)"},
        {"0 keyup n", 1, "unknown key name 'n' (names are case-sensitive: A, 0, Escape, Space, LeftArrow, F1, ...)"},
        {"0 key None", 1, "the key name 'None' stands for no key and cannot be pressed"},
        {"0 touch 1", 1, "'touch' takes ID begin|move|end X Y or ID cancel, got 1 argument"},
        {"0 touch a begin 1 2", 1, "bad touch id: expected an integer, found 'a'"},
        {"0 touch -1 begin 1 2", 1, "touch id -1 is outside 0..2147483647"},
        {"0 touch 1 press 1 2", 1, "unknown touch phase 'press' (expected begin, move, end or cancel)"},
        {"0 touch 1 begin 1", 1, "'touch ID begin' takes 2 arguments after the phase (X Y), got 1"},
        {"0 touch 1 cancel 1 2", 1, "'touch ID cancel' takes no arguments after the phase, got 2"},
        {"0 touch 1 end 1 z", 1, "bad Y: expected a number, found 'z'"},
        {"0 pad a", 1, "unknown controller button 'a' (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight)"},
        {"0 paddown", 1, "'paddown' takes 1 argument (BUTTON), got 0"},
        {"0 stick 1.5 0", 1, "stick position 1.5 0 is outside -1..1"},
        {"0 stick 0 nan", 1, "bad Y: expected a number, found 'nan'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        try {
            parse(c.text);
            // Reached when parse() did not throw. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "parsed without an error";
        } catch (const InputScriptError& error) {
            // The message carries the file and line as a prefix, and the error also offers both
            // separately. All three have to agree.
            EXPECT_EQ(std::string(error.what()), "test.input:" + std::to_string(c.line) + ": " + std::string(c.message));
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.file(), "test.input");
        }
    }
}

// Buttons follow the same edge rules as keys, while the stick is a position that lasts until
// another stick line changes it. The value 1 is the inclusive end of the stick's range.
TEST(InputScriptFeedTest, ControllerButtonsAndTheStickReachThePadState) {
    using platform::input::PadButton;
    const InputScript script = parse("0 paddown A\n0 stick -0.5 1\n1 pad Start\n2 padup A\n2 stick 0 0\n");
    InputState input;
    input.beginFrame();
    script.feed(0, input);
    EXPECT_TRUE(input.padPressedThisFrame(PadButton::A));
    EXPECT_EQ(input.padStick(), glm::vec2(-0.5f, 1.0f));
    input.beginFrame();
    script.feed(1, input);
    // "pad" presses and releases within its frame, so both edges show at once. A is still held
    // from frame 0, as its padup comes in frame 2.
    EXPECT_TRUE(input.padPressedThisFrame(PadButton::Start));
    EXPECT_TRUE(input.padReleasedThisFrame(PadButton::Start));
    EXPECT_TRUE(input.padHeld(PadButton::A));
    EXPECT_EQ(input.padStick(), glm::vec2(-0.5f, 1.0f)) << "the stick stays where it was put";
    input.beginFrame();
    script.feed(2, input);
    EXPECT_FALSE(input.padHeld(PadButton::A));
    EXPECT_EQ(input.padStick(), glm::vec2(0.0f));
}

// The order rule rejects a frame number lower than the one before it; equal numbers are allowed,
// so several events can share a frame.
TEST(InputScriptParseTest, EqualFramesOnSeveralLinesAreFine) {
    EXPECT_NO_THROW(parse("0 down 1 1\n0 up 1 1\n0 key A\n4 key B\n4 key C\n"));
}

// A drag over n frames gives n + 2 events: the press in its starting frame, one move in each of
// the next n frames, and the release in the same frame as the last move. Here that is 6 events
// over frames 2 to 6.
TEST(InputScriptDragTest, ExpandsIntoDownMovesAndUp) {
    const InputScript script = parse("2 drag 0 0 100 50 4\n");
    const auto& events = script.events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, InputEventKind::PointerDown);
    EXPECT_EQ(events[0].frame, 2);
    EXPECT_EQ(events[0].position, glm::vec2(0, 0));
    // Move i lies i/4 of the way along, so the first is at (100/4, 50/4) = (25, 12.5) and the last
    // is exactly the end point.
    const glm::vec2 moves[] = {{25, 12.5f}, {50, 25}, {75, 37.5f}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(events[1 + i].kind, InputEventKind::PointerMove);
        EXPECT_EQ(events[1 + i].frame, 3 + i);
        EXPECT_EQ(events[1 + i].position, moves[i]);
    }
    EXPECT_EQ(events[5].kind, InputEventKind::PointerUp);
    EXPECT_EQ(events[5].frame, 6);
    EXPECT_EQ(events[5].position, glm::vec2(100, 50));
    // Expanded events keep the line of the drag they came from.
    for (const InputEvent& event : events) EXPECT_EQ(event.line, 1);
    EXPECT_EQ(script.lastFrame(), 6);
}

// Plays a drag through an InputState. In its last frame the pointer reaches the end and is
// released at once, so that frame reports it as not held.
TEST(InputScriptDragTest, PointerFollowsTheDragFrameByFrame) {
    const InputScript script = parse("1 drag 540 200 0 1000 3\n");
    InputState input;
    struct Frame {
        glm::vec2 position;
        bool held, pressed, released;
    };
    // Each step covers a third of the way: x falls by 180 and y rises by 800/3, giving 540, 360,
    // 180, 0 and 200, 466.67, 733.33, 1000. The first and last rows are the idle frames around the
    // drag.
    const Frame frames[] = {
        {{0, 0}, false, false, false},
        {{540, 200}, true, true, false},
        {{360, 466.666687f}, true, false, false},
        {{180, 733.333374f}, true, false, false},
        {{0, 1000}, false, false, true},
        {{0, 1000}, false, false, false},
    };
    for (int frame = 0; frame < int(std::size(frames)); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        input.beginFrame();
        script.feed(frame, input);
        // Thirds have no exact float value, so the positions are compared with a small tolerance.
        EXPECT_FLOAT_EQ(input.pointerPosition().x, frames[frame].position.x);
        EXPECT_FLOAT_EQ(input.pointerPosition().y, frames[frame].position.y);
        EXPECT_EQ(input.pointerHeld(), frames[frame].held);
        EXPECT_EQ(input.pointerPressedThisFrame(), frames[frame].pressed);
        EXPECT_EQ(input.pointerReleasedThisFrame(), frames[frame].released);
    }
}

TEST(InputScriptDragTest, LaterLinesFallBetweenTheDragsEventsByFrame) {
    const InputScript script = parse(
        "0 drag 0 0 30 0 3\n"
        "1 key N\n"
        "3 keydown A\n");
    struct Expected {
        int frame;
        InputEventKind kind;
        int line;
    };
    const Expected expected[] = {
        {0, InputEventKind::PointerDown, 1}, {1, InputEventKind::PointerMove, 1}, {1, InputEventKind::KeyDown, 2},
        {1, InputEventKind::KeyUp, 2},       {2, InputEventKind::PointerMove, 1}, {3, InputEventKind::PointerMove, 1},
        {3, InputEventKind::PointerUp, 1},   {3, InputEventKind::KeyDown, 3},
    };
    const auto& events = script.events();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i].frame, expected[i].frame);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].line, expected[i].line);
    }
}

TEST(InputScriptDragTest, LongDragsArePlayedAsTheyGoNotStoredFrameByFrame) {
    // 50 lines of a million frames each once took gigabytes before the first frame.
    std::string text;
    // The drags all start in frame 0 and follow the same path, so the pointer's position is the
    // same whichever of them is applied last.
    for (int i = 0; i < 50; ++i) text += "0 drag 0 0 1 1 1000000\n";
    text += "1000000 key A\n";
    const InputScript script = parse(text);
    // Expanded in full, the drags alone would make 50 times 1,000,002 events, over 50 million. The
    // bound here is 102.
    EXPECT_LE(script.storedSize(), 50u + 2u + 50u) << "memory grows with the lines, not with the frames";
    EXPECT_EQ(script.lastFrame(), 1'000'000);

    InputState input;
    // These are the frames where something changes, with one from the middle and one past the end.
    // Frame 0 has to be fed first, since the press there is what keeps the pointer held after the
    // jumps.
    for (int frame : {0, 1, 500'000, 999'999, 1'000'000, 1'000'001}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        input.beginFrame();
        script.feed(frame, input);
        // The drag runs from 0 to 1 over a million frames, so x is the frame divided by a million:
        // 0.5 at frame 500,000. Past the end it stays at 1, where the release left it.
        const float t = static_cast<float>(std::min(frame, 1'000'000)) / 1'000'000.0f;
        EXPECT_FLOAT_EQ(input.pointerPosition().x, t);
        EXPECT_EQ(input.pointerHeld(), frame < 1'000'000);
        EXPECT_EQ(input.pointerReleasedThisFrame(), frame == 1'000'000);
        EXPECT_EQ(input.keyPressedThisFrame(KeyCode::A), frame == 1'000'000);
    }
}

// While two drags overlap, both move the one pointer in each frame, and the later line wins
// because it is applied last.
TEST(InputScriptDragTest, OverlappingDragsPlayInFileOrderWhateverOrderFramesAreFedIn) {
    // The second drag ends first; its move and release still follow the first drag's move.
    const InputScript script = parse(
        "0 drag 0 0 100 0 10\n"
        "2 drag 0 50 0 60 2\n"
        "4 move 7 7\n");
    // A fresh state for each call means the position comes from the events of that one frame, with
    // nothing carried over from frames fed before.
    auto pointerAfter = [&](int frame) {
        InputState input;
        input.beginFrame();
        script.feed(frame, input);
        return input.pointerPosition();
    };
    // The second pass starts at frame 1 again right after frame 10, so feeding must also work when
    // the frame number goes back.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "rising frames" : "fed again, out of order");
        // The first drag moves 10 units a frame, giving (10, 0), (30, 0), (40, 0) and (50, 0) in
        // frames 1, 3, 4 and 5. The second goes from y 50 to 60 in two frames, so it is at 55 in
        // frame 3.
        EXPECT_EQ(pointerAfter(1), glm::vec2(10, 0));
        EXPECT_EQ(pointerAfter(3), glm::vec2(0, 55));  // the second drag's move comes after the first's
        EXPECT_EQ(pointerAfter(4), glm::vec2(7, 7));   // the line of frame 4 comes after both drags
        EXPECT_EQ(pointerAfter(5), glm::vec2(50, 0));  // the second drag has ended
        EXPECT_EQ(pointerAfter(10), glm::vec2(100, 0));
    }
    EXPECT_EQ(script.lastFrame(), 10);
}

// --- feeding ---

TEST(InputScriptFeedTest, FeedsOnlyThatFramesEventsInFileOrder) {
    // Frame 1 has no events, and the script ends before frame 4. Both are fed below to show what
    // carries over when nothing happens.
    const InputScript script = parse(
        "0 down 1 1\n"
        "0 move 5 5\n"
        "0 up 9 9\n"
        "2 keydown A\n"
        "2 keyup A\n"
        "2 keydown B\n"
        "3 touch 0 begin 10 10\n"
        "3 touch 1 begin 20 20\n");
    InputState input;

    input.beginFrame();
    script.feed(0, input);
    // The three pointer lines were applied in order: the last position stands, and press and
    // release both show although the pointer ends up not held.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(9, 9));
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_FALSE(input.pointerHeld());

    // An empty frame still needs beginFrame(), which is what clears the edges of frame 0.
    input.beginFrame();
    script.feed(1, input);
    EXPECT_FALSE(input.pointerPressedThisFrame());
    EXPECT_FALSE(input.keyPressedThisFrame(KeyCode::A));

    input.beginFrame();
    script.feed(2, input);
    // A goes down and up before B goes down. A therefore has both edges and is not held, while B
    // stays held.
    EXPECT_TRUE(input.keyPressedThisFrame(KeyCode::A));
    EXPECT_TRUE(input.keyReleasedThisFrame(KeyCode::A));
    EXPECT_FALSE(input.keyHeld(KeyCode::A));
    EXPECT_TRUE(input.keyHeld(KeyCode::B));
    EXPECT_EQ(input.touchCount(), 0);

    input.beginFrame();
    script.feed(3, input);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).id, 0);
    EXPECT_EQ(input.touch(1).id, 1);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);

    // No event arrives, so the touches change from Began to Stationary and B remains held.
    input.beginFrame();
    script.feed(4, input);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(input.keyHeld(KeyCode::B));
}

// feed() looks up the frame it is given and does not catch up on those in between. A caller that
// skips a frame loses its events, a release included.
TEST(InputScriptFeedTest, SkippedFramesAreLostAndEarlierFramesCanBeFedAgain) {
    const InputScript script = parse(
        "1 key A\n"
        "3 key B\n"
        "5 key C\n");
    InputState input;
    // One state serves all the calls. That works because "key" releases its key within the frame,
    // so it is up again and the next feed counts as a new press.
    auto pressedAt = [&](int frame) {
        input.beginFrame();
        script.feed(frame, input);
        std::string keys;
        for (KeyCode key : {KeyCode::A, KeyCode::B, KeyCode::C})
            if (input.keyPressedThisFrame(key)) keys += platform::input::keyName(key);
        return keys;
    };
    EXPECT_EQ(pressedAt(0), "");
    EXPECT_EQ(pressedAt(5), "C") << "jumping ahead feeds the frame asked for, not the ones skipped";
    EXPECT_EQ(pressedAt(6), "");
    EXPECT_EQ(pressedAt(1), "A") << "feeding an earlier frame finds its events again";
    EXPECT_EQ(pressedAt(3), "B");
    EXPECT_EQ(pressedAt(3), "B") << "the same frame twice feeds it twice";
    EXPECT_EQ(pressedAt(4), "");
    // Frames before the first and after the last event are accepted and feed nothing.
    EXPECT_EQ(pressedAt(-1), "");
    EXPECT_EQ(pressedAt(100), "");
}

// A script made without parsing can be fed like any other and leaves the state untouched.
TEST(InputScriptFeedTest, EmptyScriptFeedsNothing) {
    const InputScript script;
    InputState input;
    input.beginFrame();
    script.feed(0, input);
    EXPECT_FALSE(input.pointerPressedThisFrame());
    EXPECT_EQ(input.touchCount(), 0);
}

// Gives each test a folder of its own under the system's temporary directory and removes it
// afterwards.
class InputScriptFileTest : public ::testing::Test {
protected:
    InputScriptFileTest() {
        // The test's name and the process id go into the folder's name, so tests running at the
        // same time do not share files.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("scentstack-input-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Process ids get reused, so a folder left by an earlier run that broke off may be in the
        // way; it is cleared before the new one is made.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~InputScriptFileTest() override {
        // With an error code remove_all reports failure through it instead of throwing, which must
        // not happen in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Binary mode writes line ends exactly as given. The stream is a temporary that closes at the
    // end of its statement, so the file is complete before its path is returned.
    std::filesystem::path write(std::string_view name, std::string_view text) {
        std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(InputScriptFileTest, LoadsAFileAndNamesItInErrors) {
    const InputScript script = InputScript::load(write("good.input", "0 key Escape\n12 down 1 2\n"));
    EXPECT_EQ(script.lastFrame(), 12);
    // "key Escape" counts as two events and the press in frame 12 as the third.
    EXPECT_EQ(script.events().size(), 3u);

    const std::filesystem::path bad = write("bad.input", "0 key Escape\n1 key Esc\n");
    try {
        InputScript::load(bad);
        ADD_FAILURE() << "loaded a bad script";
    } catch (const InputScriptError& error) {
        // A loaded script is named in errors by the path it was loaded from. The fault is on the
        // second line, so the prefix ends in ":2: ".
        EXPECT_EQ(std::string(error.what()),
                  bad.string() + ":2: unknown key name 'Esc' (names are case-sensitive: A, 0, Escape, Space, LeftArrow, F1, ...)");
    }
}

TEST_F(InputScriptFileTest, MissingFileIsReportedWithItsPath) {
    const std::filesystem::path missing = folder / "none.input";
    try {
        InputScript::load(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const InputScriptError& error) {
        // The fault belongs to the file as a whole, so the message has no line number and line()
        // is 0.
        EXPECT_EQ(std::string(error.what()), missing.string() + ": no such input script");
        EXPECT_EQ(error.line(), 0);
    }
}

} // namespace
