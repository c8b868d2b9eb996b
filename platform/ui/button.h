// A button element: runs its onClick bindings when a press on it is released over it.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/binding.h"

namespace platform::ui {

// Takes the pointer through its object's Image (see Image::raycastTarget), or over its own rect
// when the object has no Image. A button that is not interactable still takes the press, so it
// shields what lies below, but never clicks.
class Button : public core::Component {
    SCENTSTACK_TYPE(Button)

public:
    static void describe(core::TypeBuilder<Button>& t);

    std::vector<Binding> onClick;
    bool interactable = true;
    // The screen's main button: Return and the controller's A button click it while it can be
    // seen and pressed (see UiSystem::pressMainButton).
    bool mainButton = false;

    // Runs the onClick bindings in order if the button is interactable, active and enabled.
    void click();
};

} // namespace platform::ui
