// Fuzzes the input-script parser: the input is a script; one that parses is replayed into an
// input state, and what it keeps in memory must grow with its lines, never with its drags' length.
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/input/input_script.h"
#include "platform/input/input_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    platform::input::InputScript script;
    try {
        script = platform::input::InputScript::parse(text, "fuzz.input");
    } catch (const platform::input::InputScriptError& error) {
        fuzz::refused(error);
        return 0;
    }
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    // A line stores at most two events (a key press and release) or a press and a drag.
    if (script.storedSize() > 2 * lines) {
        std::fprintf(stderr, "%zu lines stored as %zu events and drags\n", lines, script.storedSize());
        std::abort();
    }
    platform::input::InputState state;
    const int last = std::min(script.lastFrame(), 2000);
    for (int frame = 0; frame <= last + 1; ++frame) script.feed(frame, state);
    // Out of order, as a runner that restarts would feed it.
    script.feed(script.lastFrame() / 2, state);
    script.feed(0, state);
    return 0;
}
