/*
 * Registers the rect type and describes its five layout inputs, leaving the computed screen rect
 * and scale out.
 */
#include "platform/ui/ui_rect.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(platform::ui::UiRect, platform::core::Component, "UiRect")

namespace platform::ui {

void UiRect::describe(core::TypeBuilder<UiRect>& t) {
    SCENTSTACK_FIELDS(t, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

} // namespace platform::ui
