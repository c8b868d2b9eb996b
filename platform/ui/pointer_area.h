// A pointer area: a region that reports a press on it and the release of that press, wherever the
// pointer has gone by then. The screen's touch area, bound to the game's touch operations.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/binding.h"

namespace platform::ui {

// Takes the pointer like a Button: through its object's Image, or over its own rect when the
// object has no Image.
class PointerArea : public core::Component {
    SCENTSTACK_TYPE(PointerArea)

public:
    static void describe(core::TypeBuilder<PointerArea>& t);

    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;

    // Run the onPointerDown / onPointerUp bindings in order if the area is active and enabled.
    void pointerDown();
    void pointerUp();
};

} // namespace platform::ui
