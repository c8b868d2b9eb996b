/*
 * Describes a box to the physics world as eight corners, worked out from the size field on each
 * call of core. The stored size is kept as given, even when negative: core clamps it and
 * fieldProblem reports it.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/type_builder.h"
#include "platform/physics/number_text.h"

namespace platform::physics {

void BoxCollider::setSize(const glm::vec3& size) {
    if (size == m_size) return;
    m_size = size;
    shapeChanged();
}

ShapeCore BoxCollider::core(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(m_size, glm::vec3(0.0f)) * scale * 0.5f;
    ShapeCore c;
    c.count = 8;
    // Bits 0, 1 and 2 of i pick the signs of x, y and z: i = 5 gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        c.points[static_cast<size_t>(i)] = {(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                            (i & 4) ? half.z : -half.z};
    return c;
}

std::string BoxCollider::fieldProblem() const {
    if (m_size.x >= 0 && m_size.y >= 0 && m_size.z >= 0) return {};
    return "size (" + numberText(m_size.x) + ", " + numberText(m_size.y) + ", " + numberText(m_size.z) +
           ") has a negative component; 0 is used for it";
}

} // namespace platform::physics

SCENTSTACK_REGISTER(platform::physics::BoxCollider, platform::physics::Collider, "BoxCollider")

void platform::physics::BoxCollider::describe(core::TypeBuilder<BoxCollider>& t) { t.field("size", &BoxCollider::m_size); }
