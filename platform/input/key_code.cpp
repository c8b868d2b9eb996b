/*
 * Converts key codes to text names and back through one table indexed by the enum's value. keyName
 * reads its entry directly, while keyFromName scans for the text and casts the matching index back
 * to a code, so the names must stand in the enum's order.
 */
#include "platform/input/key_code.h"

#include <array>

namespace platform::input {

namespace {

// Indexed by KeyCode; the static_assert below keeps it in step with the enum.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Escape", "Space", "Return", "Backspace", "Tab",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
};

static_assert(kNames[static_cast<std::size_t>(KeyCode::Z)] == "Z");
static_assert(kNames[static_cast<std::size_t>(KeyCode::Digit0)] == "0");
static_assert(kNames[static_cast<std::size_t>(KeyCode::Tab)] == "Tab");
static_assert(kNames[static_cast<std::size_t>(KeyCode::F12)] == "F12");
// With a name left out, the array would fill its end with an empty view and this check would fail.
static_assert(kNames.back() == "RightControl");

} // namespace

std::string_view keyName(KeyCode key) {
    // A negative value wraps to a huge index, so the single bound check rejects it too.
    auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<KeyCode> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

} // namespace platform::input
