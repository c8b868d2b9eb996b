// A sphere-shaped collider: `radius` times the largest axis of the object's world scale.
#pragma once

#include "platform/physics/collider.h"

namespace platform::physics {

class SphereCollider final : public Collider {
    SCENTSTACK_TYPE(SphereCollider)

public:
    static void describe(core::TypeBuilder<SphereCollider>& t);

    float radius() const { return m_radius; }
    // Takes effect at the next physics step.
    void setRadius(float radius);

    // One point rounded by radius × the largest scale axis; a negative radius counts as 0.
    ShapeCore core(const glm::vec3& scale) const override;
    // Names the fields that are out of range and what is used instead, or empty.
    std::string fieldProblem() const override;

private:
    float m_radius = 0.5f;
};

} // namespace platform::physics
