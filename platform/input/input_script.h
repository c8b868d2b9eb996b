// Scripted input: a text file of timed pointer, key and touch events (one a line, see
// docs/input-script.md) that a runner replays into an InputState, frame by frame, so that a
// headless run is reproducible from its input file.
#pragma once

#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/input/pad_button.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::input {

// A fault in a script; what() reads "<file>:<line>: <what is wrong>" (or "<file>: ..." when the
// file itself cannot be read, line() then being 0).
class InputScriptError : public std::runtime_error {
public:
    InputScriptError(std::string file, int line, const std::string& what);

    const std::string& file() const { return m_file; }
    int line() const { return m_line; }

private:
    std::string m_file;
    int m_line;
};

enum class InputEventKind {
    PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, TouchBegin, TouchMove, TouchEnd, TouchCancel, PadDown, PadUp, PadStick
};

// One call to make on an InputState; scripted kinds that stand for several calls (key, drag)
// arrive here already expanded.
struct InputEvent {
    int frame = 0;
    InputEventKind kind = InputEventKind::PointerMove;
    glm::vec2 position{0.0f};    // pointer and touch kinds; the stick's x and y for PadStick
    int touchId = 0;             // touch kinds
    KeyCode key = KeyCode::None; // key kinds
    int line = 0;                // the script line it came from
    PadButton pad = PadButton::A; // PadDown, PadUp
};

class InputScript {
public:
    // An empty script: feeds nothing, lastFrame() is -1.
    InputScript() = default;

    // Parses a whole script; `fileName` names it in error messages. Throws InputScriptError at
    // the first bad line.
    static InputScript parse(std::string_view text, std::string fileName);
    // Reads and parses the file at `path`; throws InputScriptError when it cannot be read or
    // holds a bad line.
    static InputScript load(const std::filesystem::path& path);

    // Feeds the events of `frame` (0 = the run's first frame) into `state`, in file order. Meant
    // to be called once per frame with rising frame numbers, which costs only that frame's
    // events; any other order still works, at the cost of a binary search. Never allocates.
    // Not safe to call from two threads at once on the same script.
    void feed(int frame, InputState& state) const;

    // The last frame that has an event, or -1 for an empty script.
    int lastFrame() const { return m_lastFrame; }

    // Every event with the drags expanded, sorted by frame, file order within a frame. Builds the
    // list on each call, a drag costing one event per frame it spans: for tests and tools, not
    // for replaying, which plays drags as it goes.
    std::vector<InputEvent> events() const;
    // What the script holds in memory, in events and drags: it grows with the lines of the file,
    // never with the frames a drag spans.
    std::size_t storedSize() const { return m_events.size() + m_drags.size(); }
    const std::string& fileName() const { return m_fileName; }

    // A drag's pointer moves and release, made frame by frame while the script plays; its press
    // is an ordinary event of its own line.
    struct Drag {
        int start = 0;   // the line's frame: the press
        int frames = 1;  // moves in frames start+1 .. start+frames; the release in the last
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        int line = 0;

        int end() const { return start + frames; }
        // The move of frame `frame` (start < frame <= end()); exactly `to` in the last.
        InputEvent moveAt(int frame) const;
        InputEvent release() const;
    };

private:
    void feedDrags(int frame, InputState& state) const;

    // Events of the lines themselves (drag presses included), sorted by frame: lines never go
    // back in frames, so file order is frame order.
    std::vector<InputEvent> m_events;
    // In file order, which is also the order of their start frames.
    std::vector<Drag> m_drags;
    std::string m_fileName;
    int m_lastFrame = -1;
    // The replay position; moving it does not change what the script is.
    mutable std::size_t m_cursor = 0;
    // Drags before this one have all ended by the last frame fed; those from it to
    // m_dragEndCursor have started.
    mutable std::size_t m_dragCursor = 0;
    mutable std::size_t m_dragEndCursor = 0;
    mutable int m_lastFed = -1;
};

// The longest drag a script may ask for, in frames (over four hours at 60 frames a second); the
// limit only keeps a typing slip from expanding into gigabytes of events.
inline constexpr int kMaxDragFrames = 1'000'000;

} // namespace platform::input
