/*
 * Registers the button type with its three described fields, and runs the click bindings only when
 * the flag and active state both allow it.
 */
#include "platform/ui/button.h"

#include "platform/core/type_builder.h"
#include "platform/ui/binding_codec.h"

SCENTSTACK_REGISTER(platform::ui::Button, platform::core::Component, "Button")

namespace platform::ui {

void Button::describe(core::TypeBuilder<Button>& t) { SCENTSTACK_FIELDS(t, onClick, interactable, mainButton); }

void Button::click() {
    if (interactable && isActiveAndEnabled()) runBindings(onClick, *this, "onClick");
}

} // namespace platform::ui
