// A sphere-shaped collider: `radius` times the largest axis of the object's world scale.
#pragma once

#include "platform/physics/collider.h"

namespace platform::physics {

class SphereCollider final : public Collider {
    SCENTSTACK_TYPE(SphereCollider)

public:
    float radius = 0.5f;

    static void describe(core::TypeBuilder<SphereCollider>& t);

    // One point rounded by radius × the largest scale axis; a negative radius counts as 0.
    ShapeCore core(const glm::vec3& scale) const override;
    // Names the fields that are out of range and what is used instead, or empty.
    std::string fieldProblem() const override;

protected:
    glm::vec4 shapeParams() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
};

} // namespace platform::physics
