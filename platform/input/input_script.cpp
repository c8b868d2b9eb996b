/*
 * Reads a text script of input events and plays it into an InputState frame by frame. parse() cuts
 * the text into lines and gives each to a LineParser, which appends to m_events and m_drags or
 * throws an InputScriptError naming the line. Frames may not go backwards in the file, so both
 * lists are sorted by frame, and feed() relies on this for its cursors and its binary search. A
 * drag is stored as its press plus a Drag record; feedDrags() and events() work out its moves and
 * release from that. Although const, feed() moves the cursors, so one script must not be fed from
 * two threads at once.
 */
#include "platform/input/input_script.h"

#include "platform/storage/file_io.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace platform::input {

namespace {

// Shown when a kind is unknown; a kind added to LineParser::parse() belongs here too.
constexpr std::string_view kKinds = "down, move, up, drag, key, keydown, keyup, touch, pad, paddown, padup or stick";

// Splits a line (comment already cut off) at spaces and tabs.
std::vector<std::string_view> splitWords(std::string_view line) {
    // The words are views into the script's text, not copies, and must not outlive it.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave `start` at the end, and this check keeps them from
        // adding an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// The whole of `word` as a float, in from_chars' general format (no sign before digits but a
// minus, no hexadecimal, no spaces).
bool parseFloat(std::string_view word, float& value) {
#if defined(_LIBCPP_VERSION)
    // libc++ (the browser build's, and clang's native one) has no floating-point from_chars; strtof in the C locale
    // reads the same words once the forms from_chars refuses are turned away.
    if (word.empty() || word.find_first_of("xX \t\n\r\f\v") != std::string_view::npos || word.front() == '+')
        return false;
    // strtof needs a terminating zero, which a view into the middle of a line does not have.
    const std::string text(word);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    value = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && errno != ERANGE;
#else
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Reading stops at the first character that does not fit: "1.5px" yields 1.5 with `end` at the
    // "p", and is refused for the rest.
    return error == std::errc() && end == word.data() + word.size();
#endif
}

std::string countOf(size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// Reads one line's words into events; every fault throws with the line's place.
class LineParser {
public:
    // Made anew for each line. It holds references, so the file name and both lists must outlive
    // it.
    LineParser(const std::string& file, int line, std::vector<InputEvent>& out, std::vector<InputScript::Drag>& drags)
        : m_file(file), m_line(line), m_out(out), m_drags(drags) {}

    // Being noreturn, it lets callers go on as if the check had passed: keyCode() dereferences its
    // optional and parseTouch() uses `kind` right after.
    [[noreturn]] void fail(const std::string& what) const { throw InputScriptError(m_file, m_line, what); }

    int frameNumber(std::string_view word) const {
        int64_t value = wholeNumber(word, "frame number");
        if (value < 0) fail("negative frame number " + std::string(word));
        // The number is read as 64 bits, so 3000000000 arrives whole and is refused here instead
        // of being cut down by the cast.
        if (value > std::numeric_limits<int>::max()) fail("frame number " + std::string(word) + " is too large");
        return static_cast<int>(value);
    }

    void parse(int frame, const std::vector<std::string_view>& words) {
        // words[0] is the frame number, which the caller has already read; the kind may be absent.
        if (words.size() < 2) fail("missing event kind after the frame number");
        std::string_view kind = words[1];
        std::vector<std::string_view> args(words.begin() + 2, words.end());

        if (kind == "down" || kind == "move" || kind == "up") {
            expectArgs(kind, args, 2, "X Y");
            InputEventKind eventKind = kind == "down" ? InputEventKind::PointerDown
                                       : kind == "move" ? InputEventKind::PointerMove
                                                        : InputEventKind::PointerUp;
            add(frame, eventKind, position(args[0], args[1]));
        } else if (kind == "drag") {
            parseDrag(frame, args);
        } else if (kind == "key" || kind == "keydown" || kind == "keyup") {
            expectArgs(kind, args, 1, "NAME");
            KeyCode key = keyCode(args[0]);
            // "key" passes both tests and gives a press and then a release in the same frame;
            // "keydown" and "keyup" pass one each. The pad kinds below work the same way.
            if (kind != "keyup") addKey(frame, InputEventKind::KeyDown, key);
            if (kind != "keydown") addKey(frame, InputEventKind::KeyUp, key);
        } else if (kind == "touch") {
            parseTouch(frame, args);
        } else if (kind == "pad" || kind == "paddown" || kind == "padup") {
            expectArgs(kind, args, 1, "BUTTON");
            PadButton button = padButton(args[0]);
            if (kind != "padup") addPad(frame, InputEventKind::PadDown, button);
            if (kind != "paddown") addPad(frame, InputEventKind::PadUp, button);
        } else if (kind == "stick") {
            expectArgs(kind, args, 2, "X Y");
            glm::vec2 at = position(args[0], args[1]);
            // Each axis is checked by itself, so the corner 1 1 is accepted although it lies
            // outside the unit circle.
            if (std::abs(at.x) > 1.0f || std::abs(at.y) > 1.0f)
                fail("stick position " + std::string(args[0]) + " " + std::string(args[1]) + " is outside -1..1");
            add(frame, InputEventKind::PadStick, at);
        } else {
            fail("unknown event kind " + quoted(kind) + " (expected " + std::string(kKinds) + ")");
        }
    }

private:
    void expectArgs(std::string_view kind, const std::vector<std::string_view>& args, size_t count,
                    std::string_view names) const {
        if (args.size() == count) return;
        fail(quoted(kind) + " takes " + countOf(count, "argument") + " (" + std::string(names) + "), got " +
             std::to_string(args.size()));
    }

    int64_t wholeNumber(std::string_view word, std::string_view what) const {
        int64_t value = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error == std::errc::result_out_of_range) fail(std::string(what) + " " + std::string(word) + " is too large");
        // "12.5" stops at the point and is refused, as are an empty word and a leading plus.
        if (error != std::errc() || end != word.data() + word.size())
            fail("bad " + std::string(what) + ": expected an integer, found " + quoted(word));
        return value;
    }

    float coordinate(std::string_view word, std::string_view name) const {
        float value = 0.0f;
        // "inf" and "nan" are numbers to the parser, so they have to be turned away separately
        // before they reach a position.
        if (!parseFloat(word, value) || !std::isfinite(value))
            fail("bad " + std::string(name) + ": expected a number, found " + quoted(word));
        return value;
    }

    glm::vec2 position(std::string_view x, std::string_view y, std::string_view xName = "X",
                       std::string_view yName = "Y") const {
        return {coordinate(x, xName), coordinate(y, yName)};
    }

    KeyCode keyCode(std::string_view name) const {
        std::optional<KeyCode> key = keyFromName(name);
        if (!key) fail("unknown key name " + quoted(name) + " (names are case-sensitive: A, 0, Escape, Space, LeftArrow, F1, ...)");
        // KeyCode::None fills the key field of events that have no key, so a script may not name
        // it.
        if (*key == KeyCode::None) fail("the key name 'None' stands for no key and cannot be pressed");
        return *key;
    }

    PadButton padButton(std::string_view name) const {
        std::optional<PadButton> button = padButtonFromName(name);
        if (!button)
            fail("unknown controller button " + quoted(name) +
                 " (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight)");
        return *button;
    }

    void parseDrag(int frame, const std::vector<std::string_view>& args) {
        expectArgs("drag", args, 5, "X1 Y1 X2 Y2 FRAMES");
        glm::vec2 from = position(args[0], args[1], "X1", "Y1");
        glm::vec2 to = position(args[2], args[3], "X2", "Y2");
        int64_t frames = wholeNumber(args[4], "frame count");
        // Checked while still 64 bits wide, so the cast to int below cannot change the count. At
        // least one frame is needed, since moveAt() divides by it.
        if (frames < 1 || frames > kMaxDragFrames)
            fail("drag frame count " + std::string(args[4]) + " is outside 1.." + std::to_string(kMaxDragFrames));
        // The sum is 64 bits wide and cannot overflow here; passing the test means that the drag's
        // last frame fits an int.
        if (frame + frames > std::numeric_limits<int>::max()) fail("drag would end after the last possible frame");

        // Only the press is stored; the moves and the release are made while the script plays,
        // so a long drag costs no more memory than a short one.
        add(frame, InputEventKind::PointerDown, from);
        // m_line is also on the press just added; events() pairs the two by it.
        m_drags.push_back(InputScript::Drag{frame, static_cast<int>(frames), from, to, m_line});
    }

    void parseTouch(int frame, const std::vector<std::string_view>& args) {
        if (args.size() < 2)
            fail("'touch' takes ID begin|move|end X Y or ID cancel, got " + countOf(args.size(), "argument"));
        // The id is read before the phase is known, as it comes first in all four forms.
        int64_t id = wholeNumber(args[0], "touch id");
        if (id < 0 || id > std::numeric_limits<int>::max()) fail("touch id " + std::string(args[0]) + " is outside 0..2147483647");
        std::string_view phase = args[1];
        InputEventKind kind;
        if (phase == "begin") kind = InputEventKind::TouchBegin;
        else if (phase == "move") kind = InputEventKind::TouchMove;
        else if (phase == "end") kind = InputEventKind::TouchEnd;
        else if (phase == "cancel") kind = InputEventKind::TouchCancel;
        else fail("unknown touch phase " + quoted(phase) + " (expected begin, move, end or cancel)");

        // A cancel has no position: "7 touch 0 cancel" has 2 arguments, "7 touch 0 end 10 20" has
        // 4. The count is checked before args[2] and args[3] are read.
        size_t wanted = kind == InputEventKind::TouchCancel ? 2 : 4;
        if (args.size() != wanted)
            fail("'touch ID " + std::string(phase) + "' takes " +
                 (wanted == 4 ? "2 arguments after the phase (X Y)" : "no arguments after the phase") + ", got " +
                 std::to_string(args.size() - 2));
        // The zero position of a cancel is a filler that apply() does not pass on.
        glm::vec2 at = wanted == 4 ? position(args[2], args[3]) : glm::vec2(0.0f);
        InputEvent event{frame, kind, at, static_cast<int>(id), KeyCode::None, m_line};
        m_out.push_back(event);
    }

    void add(int frame, InputEventKind kind, glm::vec2 at) {
        m_out.push_back(InputEvent{frame, kind, at, 0, KeyCode::None, m_line});
    }
    void addKey(int frame, InputEventKind kind, KeyCode key) {
        m_out.push_back(InputEvent{frame, kind, glm::vec2(0.0f), 0, key, m_line});
    }
    void addPad(int frame, InputEventKind kind, PadButton button) {
        m_out.push_back(InputEvent{frame, kind, glm::vec2(0.0f), 0, KeyCode::None, m_line, button});
    }

    const std::string& m_file;
    int m_line;
    std::vector<InputEvent>& m_out;
    std::vector<InputScript::Drag>& m_drags;
};

// Passes one event on to the state. Scripted pointer events use button 0; fields that a kind does
// not use are ignored.
void apply(const InputEvent& event, InputState& state) {
    switch (event.kind) {
    case InputEventKind::PointerDown: state.pointerDown(event.position, 0); break;
    case InputEventKind::PointerMove: state.pointerMove(event.position); break;
    case InputEventKind::PointerUp: state.pointerUp(event.position, 0); break;
    case InputEventKind::KeyDown: state.keyDown(event.key); break;
    case InputEventKind::KeyUp: state.keyUp(event.key); break;
    case InputEventKind::TouchBegin: state.touchBegin(event.touchId, event.position); break;
    case InputEventKind::TouchMove: state.touchMove(event.touchId, event.position); break;
    case InputEventKind::TouchEnd: state.touchEnd(event.touchId, event.position); break;
    case InputEventKind::TouchCancel: state.touchCancel(event.touchId); break;
    case InputEventKind::PadDown: state.padDown(event.pad); break;
    case InputEventKind::PadUp: state.padUp(event.pad); break;
    case InputEventKind::PadStick: state.setPadStick(event.position); break;
    }
}

} // namespace

// A line of 0 stands for the file as a whole and is left out: "demo.txt:12: ..." against
// "demo.txt: ...". The base class is initialised first, so the message is built before `file` is
// moved from.
InputScriptError::InputScriptError(std::string file, int line, const std::string& what)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what),
      m_file(std::move(file)), m_line(line) {}

// Events hold values and no views, so `text` may go away once this returns.
InputScript InputScript::parse(std::string_view text, std::string fileName) {
    InputScript script;
    script.m_fileName = std::move(fileName);
    int previousFrame = 0;
    int lineNumber = 0;
    size_t start = 0;
    // With <= the last line is read even without a newline after it. Text that ends in a newline,
    // or is empty, gives one more empty line, which is skipped below.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that error messages give the line
        // an editor shows.
        ++lineNumber;

        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // Files with CRLF line ends leave a carriage return here, which splitWords() would take
        // for part of a word. On a line with a comment it went away with the comment.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) continue;

        LineParser parser(script.m_fileName, lineNumber, script.m_events, script.m_drags);
        int frame = parser.frameNumber(words[0]);
        // Equal frames are fine, so several lines may act in one frame; they are applied in file
        // order.
        if (frame < previousFrame)
            parser.fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(previousFrame) +
                        ": frames must not go backwards");
        previousFrame = frame;
        parser.parse(frame, words);
    }
    // The last event has the highest frame, but a drag can outlast it: a drag of 30 frames from
    // frame 10 followed by a key at frame 20 makes the last frame 40.
    if (!script.m_events.empty()) script.m_lastFrame = script.m_events.back().frame;
    for (const Drag& drag : script.m_drags) script.m_lastFrame = std::max(script.m_lastFrame, drag.end());
    return script;
}

InputScript InputScript::load(const std::filesystem::path& path) {
    storage::ReadResult read = storage::readFileText(path);
    if (read.missing) throw InputScriptError(path.string(), 0, "no such input script");
    if (!read.error.empty()) throw InputScriptError(path.string(), 0, "cannot read the input script: " + read.error);
    return parse(read.contents, path.string());
}

InputEvent InputScript::Drag::moveAt(int frame) const {
    // This form lands exactly on `to` at the last step, so the release is where it says.
    const double t = static_cast<double>(frame - start) / static_cast<double>(frames);
    // A drag from x = 0 to 100 that starts at frame 10 and takes 4 frames is at 25 in frame 11, 50
    // in frame 12 and 100 in frame 14.
    const glm::vec2 at(static_cast<float>(from.x * (1.0 - t) + to.x * t), static_cast<float>(from.y * (1.0 - t) + to.y * t));
    return InputEvent{frame, InputEventKind::PointerMove, at, 0, KeyCode::None, line};
}

// Falls in the same frame as the last move, and is placed after it by both events() and
// feedDrags().
InputEvent InputScript::Drag::release() const {
    return InputEvent{end(), InputEventKind::PointerUp, to, 0, KeyCode::None, line};
}

std::vector<InputEvent> InputScript::events() const {
    // Each line's events in file order, a drag's moves and release right after its press; a stable
    // sort by frame then files them among the later lines' events, as playing does.
    std::vector<InputEvent> all;
    std::size_t next = 0;
    for (const InputEvent& event : m_events) {
        all.push_back(event);
        // A drag line stores exactly one event, its press, and both lists are in file order, so
        // one index is enough to pair them.
        if (next == m_drags.size() || event.line != m_drags[next].line) continue;
        const Drag& drag = m_drags[next++];
        for (int frame = drag.start + 1; frame <= drag.end(); ++frame) all.push_back(drag.moveAt(frame));
        all.push_back(drag.release());
    }
    // With a drag from frame 10 to 15 and a key at frame 12 on the next line, the move for frame
    // 12 stays ahead of the key.
    std::stable_sort(all.begin(), all.end(), [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return all;
}

// Applies the moves, and any release, that running drags have in `frame`. The drags from
// m_dragCursor up to m_dragEndCursor are those that may be running: the end cursor stops at the
// first drag not yet started, the other at the first one not yet over. A drag that starts in this
// very frame is left out, as its press comes from m_events and its first move one frame later.
void InputScript::feedDrags(int frame, InputState& state) const {
    // In rising frames both cursors only move forward; an earlier frame starts the scan over.
    if (frame < m_lastFed) m_dragCursor = m_dragEndCursor = 0;
    m_lastFed = frame;
    while (m_dragEndCursor < m_drags.size() && m_drags[m_dragEndCursor].start < frame) ++m_dragEndCursor;
    while (m_dragCursor < m_dragEndCursor && m_drags[m_dragCursor].end() < frame) ++m_dragCursor;
    // Every drag that started before this frame comes earlier in the file than this frame's own
    // lines, so its move (and release) goes first, in file order among the drags.
    for (std::size_t i = m_dragCursor; i < m_dragEndCursor; ++i) {
        const Drag& drag = m_drags[i];
        // The cursor stops at the first drag still running, so shorter ones behind it can be over
        // already. With drags from 10 to 60 and from 12 to 15, both are in the range at frame 20.
        if (drag.end() < frame) continue;
        apply(drag.moveAt(frame), state);
        if (frame == drag.end()) apply(drag.release(), state);
    }
}

void InputScript::feed(int frame, InputState& state) const {
    // Running drags began on earlier lines than this frame's events, so they go first, in the
    // order events() gives.
    feedDrags(frame, state);
    auto frameBefore = [](const InputEvent& event, int f) { return event.frame < f; };
    // True when all events before the cursor are earlier than `frame` and the next one is not.
    // That holds while frames are fed in turn, and spares the search.
    bool cursorInPlace = (m_cursor == 0 || m_events[m_cursor - 1].frame < frame) &&
                         (m_cursor == m_events.size() || m_events[m_cursor].frame >= frame);
    // After a jump the cursor is searched for. Events of frames jumped over are not applied later,
    // a drag's release among them, so frames should be fed without gaps. Feeding the same frame
    // again applies its events again.
    if (!cursorInPlace)
        m_cursor = static_cast<size_t>(std::lower_bound(m_events.begin(), m_events.end(), frame, frameBefore) -
                                       m_events.begin());
    while (m_cursor < m_events.size() && m_events[m_cursor].frame == frame) apply(m_events[m_cursor++], state);
}

} // namespace platform::input
