/*
 * Registers the text label type and describes its four fields, which are plain data without
 * behaviour here.
 */
#include "platform/ui/text_label.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(platform::ui::TextLabel, platform::core::Component, "TextLabel")

namespace platform::ui {

void TextLabel::describe(core::TypeBuilder<TextLabel>& t) { SCENTSTACK_FIELDS(t, text, fontSize, color, alignment); }

} // namespace platform::ui
