/*
 * Registers the pointer area type and runs its press and release bindings.
 */
#include "platform/ui/pointer_area.h"

#include "platform/core/type_builder.h"
#include "platform/ui/binding_codec.h"

SCENTSTACK_REGISTER(platform::ui::PointerArea, platform::core::Component, "PointerArea")

namespace platform::ui {

void PointerArea::describe(core::TypeBuilder<PointerArea>& t) { SCENTSTACK_FIELDS(t, onPointerDown, onPointerUp); }

void PointerArea::pointerDown() {
    if (isActiveAndEnabled()) runBindings(onPointerDown, *this, "onPointerDown");
}

void PointerArea::pointerUp() {
    // Checked afresh at the release, so an area disabled during the press runs no onPointerUp
    // bindings.
    if (isActiveAndEnabled()) runBindings(onPointerUp, *this, "onPointerUp");
}

} // namespace platform::ui
