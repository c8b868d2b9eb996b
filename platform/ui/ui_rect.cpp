#include "platform/ui/ui_rect.h"

SCENTSTACK_REGISTER(platform::ui::UiRect, platform::core::Component, "UiRect")

namespace platform::ui {

void UiRect::describe(core::TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
}

} // namespace platform::ui
