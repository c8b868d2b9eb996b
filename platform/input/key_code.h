// The keyboard keys the engine knows, with the names that data files and input scripts use for
// them. Names are case-sensitive: "A".."Z", "0".."9", "Escape", "Space", "Return", "Backspace",
// "Tab", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1".."F12", "LeftShift",
// "RightShift", "LeftControl", "RightControl", and "None" (no key).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::input {

// None is first so that a value-initialised KeyCode means "no key".
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape, Space, Return, Backspace, Tab,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl,
};

// Number of KeyCode values; every value lies in 0..kKeyCodeCount-1, so it can index a table.
inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::RightControl) + 1;

// The name of `key` as data files spell it; an empty view for a value outside the enum.
std::string_view keyName(KeyCode key);

// The key spelt `name` (exact, case-sensitive match of a name above), or nullopt.
std::optional<KeyCode> keyFromName(std::string_view name);

} // namespace platform::input
