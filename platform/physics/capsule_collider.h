// A capsule-shaped collider: a segment along one local axis (`direction` 0, 1, 2 for x, y, z),
// rounded by `radius`; `height` is its whole length, caps included.
#pragma once

#include "platform/physics/collider.h"

namespace platform::physics {

class CapsuleCollider final : public Collider {
    SCENTSTACK_TYPE(CapsuleCollider)

public:
    static void describe(core::TypeBuilder<CapsuleCollider>& t);

    float radius() const { return m_radius; }
    float height() const { return m_height; }
    int direction() const { return m_direction; }
    // Each takes effect at the next physics step.
    void setRadius(float radius);
    void setHeight(float height);
    void setDirection(int direction);

    // The height scales with the axis' scale, the radius with the larger of the other two axes;
    // a capsule shorter than its two caps is a sphere. A direction outside 0..2 counts as 1 (y).
    ShapeCore core(const glm::vec3& scale) const override;
    // Names the fields that are out of range and what is used instead, or empty.
    std::string fieldProblem() const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

} // namespace platform::physics
