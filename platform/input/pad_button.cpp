/*
 * Maps controller buttons to script names and back through one table in enum order, read by index
 * one way and searched the other.
 */
#include "platform/input/pad_button.h"

#include <array>

namespace platform::input {

namespace {

constexpr std::array<std::string_view, kPadButtonCount> kNames = {
    "A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};
static_assert(kNames[static_cast<std::size_t>(PadButton::Start)] == "Start");
static_assert(kNames.back() == "DpadRight");

} // namespace

std::string_view padButtonName(PadButton button) {
    auto index = static_cast<std::size_t>(button);
    // The bound check also rejects negative values, which the cast has made huge.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<PadButton> padButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PadButton>(i);
    return std::nullopt;
}

} // namespace platform::input
