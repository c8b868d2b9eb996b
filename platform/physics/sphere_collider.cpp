/*
 * Describes a sphere to the overlap tests as a single point whose rounding margin carries the
 * whole scaled radius.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

#include "platform/core/type_builder.h"
#include "platform/physics/number_text.h"

namespace platform::physics {

void SphereCollider::setRadius(float radius) {
    // Setting the same radius again reports no shape change.
    if (radius == m_radius) return;
    m_radius = radius;
    shapeChanged();
}

ShapeCore SphereCollider::core(const glm::vec3& scale) const {
    ShapeCore c;
    c.count = 1;
    // Radius 0.5 at scale (1, 2, 3) gives 1.5; radius -1 gives 0, a bare point.
    c.margin = std::max(m_radius, 0.0f) * std::max({scale.x, scale.y, scale.z});
    return c;
}

std::string SphereCollider::fieldProblem() const {
    if (m_radius >= 0) return {};
    return "radius " + numberText(m_radius) + " is negative; 0 is used";
}

} // namespace platform::physics

SCENTSTACK_REGISTER(platform::physics::SphereCollider, platform::physics::Collider, "SphereCollider")

void platform::physics::SphereCollider::describe(core::TypeBuilder<SphereCollider>& t) { t.field("radius", &SphereCollider::m_radius); }
