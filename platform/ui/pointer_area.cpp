#include "platform/ui/pointer_area.h"

SCENTSTACK_REGISTER(platform::ui::PointerArea, platform::core::Component, "PointerArea")

namespace platform::ui {

void PointerArea::describe(core::TypeBuilder<PointerArea>& t) {
    t.field("onPointerDown", &PointerArea::onPointerDown).field("onPointerUp", &PointerArea::onPointerUp);
}

void PointerArea::pointerDown() {
    if (isActiveAndEnabled()) runBindings(onPointerDown, *this, "onPointerDown");
}

void PointerArea::pointerUp() {
    if (isActiveAndEnabled()) runBindings(onPointerUp, *this, "onPointerUp");
}

} // namespace platform::ui
