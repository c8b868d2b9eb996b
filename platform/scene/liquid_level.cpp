/*
 * Turns a fill object's local y scale into a fraction from 0 to 1 and builds the matrix that draws
 * the liquid at that height. The fraction squashes the mesh about its base. The parent chain is
 * then rebuilt by hand, because a finished world matrix would already contain the fill object's
 * scale.
 */
#include "platform/scene/liquid_level.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(platform::scene::LiquidLevel, platform::core::Component, "LiquidLevel")

namespace platform::scene {

namespace {

glm::mat4 localMatrix(const core::Transform& t) {
    return glm::scale(glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()), t.localScale());
}

} // namespace

void LiquidLevel::describe(core::TypeBuilder<LiquidLevel>& t) {
    SCENTSTACK_FIELDS(t, fillSource, emptyScale, fullScale, baseHeight);
}

const core::Transform* LiquidLevel::source() const {
    if (const core::SceneObject* s = fillSource.get()) return &s->transform();
    return transform().parent();
}

float LiquidLevel::fill() const {
    const core::Transform* s = source();
    const float range = fullScale - emptyScale;
    // The negated test also rejects a NaN range. With the defaults, a y scale of 0.21 gives 0.16 /
    // 0.32 = 0.5.
    if (!s || !(std::abs(range) > 1e-6f)) return 0.0f;
    const float f = (s->localScale().y - emptyScale) / range;
    return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

glm::mat4 LiquidLevel::drawMatrix() const {
    // Applied right to left: with base -0.025 and fill 0.5, a vertex at 0.075 moves to 0.1,
    // shrinks to 0.05 and lands at 0.025.
    const glm::mat4 height = glm::translate(glm::mat4(1.0f), {0.0f, baseHeight, 0.0f}) *
                             glm::scale(glm::mat4(1.0f), {1.0f, fill(), 1.0f}) *
                             glm::translate(glm::mat4(1.0f), {0.0f, -baseHeight, 0.0f});
    const core::Transform* s = source();
    // The chain of local matrices from just below the fill source down to this object.
    glm::mat4 below(1.0f);
    const core::Transform* t = &transform();
    while (t && t != s) {
        // Parents multiply on the left; if the source is this object, the loop never runs.
        below = localMatrix(*t) * below;
        t = t->parent();
    }
    if (!s || t != s) return transform().localToWorld() * height;
    const glm::mat4 above = s->parent() ? s->parent()->localToWorld() : glm::mat4(1.0f);
    const glm::mat4 unscaled = glm::translate(glm::mat4(1.0f), s->localPosition()) * glm::mat4_cast(s->localRotation());
    return above * unscaled * below * height;
}

} // namespace platform::scene
