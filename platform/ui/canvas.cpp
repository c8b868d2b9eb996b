/*
 * Registers the canvas type and computes its scale from the screen size.
 */
#include "platform/ui/canvas.h"

#include "platform/core/type_builder.h"

#include <algorithm>

SCENTSTACK_REGISTER(platform::ui::Canvas, platform::core::Component, "Canvas")

namespace platform::ui {

void Canvas::describe(core::TypeBuilder<Canvas>& t) { SCENTSTACK_FIELDS(t, sortOrder); }

float Canvas::scaleFor(glm::ivec2 screenSize) {
    // A negative size counts as zero; 540 x 1920 gives min(0.5, 1) = 0.5.
    const glm::vec2 fit = glm::max(glm::vec2(screenSize), glm::vec2(0.0f)) / kReferenceResolution;
    return std::min(fit.x, fit.y);
}

} // namespace platform::ui
