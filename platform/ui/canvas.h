// A canvas: the root of a screen-space UI layer drawn over the scene. Its rect is the whole
// screen, and its elements are laid out in reference units scaled to the screen.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform::ui {

// Elements are designed on a portrait 1080 x 1920 screen. A real screen scales them by
// min(width / 1080, height / 1920): the whole reference layout always fits, and on a screen of
// another shape the canvas gains room (in reference units) along the longer side, where stretched
// anchors take it up. A canvas object placed under another canvas counts as an element of that
// one, and its own sortOrder is ignored.
class Canvas : public core::Component {
    SCENTSTACK_TYPE(Canvas)

public:
    static void describe(core::TypeBuilder<Canvas>& t);

    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    // Draw order among canvases: higher draws later, on top (ties: later in creation order on top).
    int sortOrder = 0;

    // Everything under a canvas is UI: it runs on while the game is paused.
    bool startsUiLayer() const override { return true; }

    // Screen pixels per reference unit on a screen of `screenSize`.
    static float scaleFor(glm::ivec2 screenSize);
};

} // namespace platform::ui
