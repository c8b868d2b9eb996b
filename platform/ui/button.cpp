#include "platform/ui/button.h"

SCENTSTACK_REGISTER(platform::ui::Button, platform::core::Component, "Button")

namespace platform::ui {

void Button::describe(core::TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick).field("interactable", &Button::interactable);
}

void Button::click() {
    if (interactable && isActiveAndEnabled()) runBindings(onClick, *this, "onClick");
}

} // namespace platform::ui
