// A text label element: one line of text drawn in its rect, aligned left, centred or right.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/enum_names.h"

namespace platform::ui {

enum class TextAlignment { Left, Center, Right };

// Labels take no pointer input: the pointer passes through them.
class TextLabel : public core::Component {
    SCENTSTACK_TYPE(TextLabel)

public:
    static void describe(core::TypeBuilder<TextLabel>& t);

    std::string text;
    float fontSize = 36.0f; // line height in reference units
    core::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlignment alignment = TextAlignment::Center;
};

} // namespace platform::ui

template <>
struct platform::core::EnumNames<platform::ui::TextAlignment> {
    static constexpr std::array<std::pair<platform::ui::TextAlignment, const char*>, 3> values{{
        {platform::ui::TextAlignment::Left, "Left"},
        {platform::ui::TextAlignment::Center, "Center"},
        {platform::ui::TextAlignment::Right, "Right"},
    }};
};
