/*
 * Describes a capsule as one or two points rounded by a margin, worked out from radius, height and
 * direction. Fields keep out-of-range values as set; core substitutes usable ones and fieldProblem
 * names them, both taking the axis rule from axisOf so that the text matches the shape.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/core/type_builder.h"
#include "platform/physics/number_text.h"

namespace platform::physics {

namespace {
int axisOf(int direction) { return direction >= 0 && direction <= 2 ? direction : 1; }
} // namespace

void CapsuleCollider::setRadius(float radius) {
    if (radius == m_radius) return;
    m_radius = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (height == m_height) return;
    m_height = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    if (direction == m_direction) return;
    m_direction = direction;
    shapeChanged();
}

ShapeCore CapsuleCollider::core(const glm::vec3& scale) const {
    const int axis = axisOf(m_direction);
    // The modulo picks the two other axes: for y (1) they are z (2) and x (0).
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(m_radius, 0.0f) * across;
    // Radius 0.5 and height 2 at scale 1 give 2 * 0.5 - 0.5 = 0.5, so the ends stand at -0.5 and
    // 0.5 and the caps bring the length back to 2. Height 0.8 would give -0.1, raised to 0.
    const float halfSegment = std::max(0.0f, std::max(m_height, 0.0f) * scale[axis] * 0.5f - r);
    ShapeCore c;
    c.margin = r;
    if (halfSegment == 0.0f) {
        // The single point keeps its initial zero, the shape's centre.
        c.count = 1;
        return c;
    }
    c.count = 2;
    c.points[0][axis] = -halfSegment;
    c.points[1][axis] = halfSegment;
    return c;
}

std::string CapsuleCollider::fieldProblem() const {
    std::string problem;
    auto add = [&problem](const std::string& p) { problem += (problem.empty() ? "" : "; ") + p; };
    if (m_radius < 0) add("radius " + numberText(m_radius) + " is negative; 0 is used");
    if (m_height < 0) add("height " + numberText(m_height) + " is negative; 0 is used");
    if (axisOf(m_direction) != m_direction)
        add("direction " + std::to_string(m_direction) + " is not 0 (x), 1 (y) or 2 (z); 1 (y) is used");
    return problem;
}

} // namespace platform::physics

SCENTSTACK_REGISTER(platform::physics::CapsuleCollider, platform::physics::Collider, "CapsuleCollider")

void platform::physics::CapsuleCollider::describe(core::TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::m_radius);
    t.field("height", &CapsuleCollider::m_height);
    t.field("direction", &CapsuleCollider::m_direction);
}
