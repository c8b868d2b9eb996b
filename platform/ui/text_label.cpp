#include "platform/ui/text_label.h"

SCENTSTACK_REGISTER(platform::ui::TextLabel, platform::core::Component, "TextLabel")

namespace platform::ui {

void TextLabel::describe(core::TypeBuilder<TextLabel>& t) {
    t.field("text", &TextLabel::text)
        .field("fontSize", &TextLabel::fontSize)
        .field("color", &TextLabel::color)
        .field("alignment", &TextLabel::alignment);
}

} // namespace platform::ui
