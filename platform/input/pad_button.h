// The game controller buttons the engine knows, with the names that input scripts use for them:
// "A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown",
// "DpadLeft", "DpadRight" (case-sensitive). Positions follow the common layout: A is the lower
// face button.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::input {

enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight };

// Number of PadButton values; every value lies in 0..kPadButtonCount-1.
inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::DpadRight) + 1;

// The name of `button` as scripts spell it; an empty view for a value outside the enum.
std::string_view padButtonName(PadButton button);

// The button spelt `name` (exact, case-sensitive), or nullopt.
std::optional<PadButton> padButtonFromName(std::string_view name);

} // namespace platform::input
