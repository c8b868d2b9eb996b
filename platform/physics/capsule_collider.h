// A capsule-shaped collider: a segment along one local axis (`direction` 0, 1, 2 for x, y, z),
// rounded by `radius`; `height` is its whole length, caps included.
#pragma once

#include "platform/physics/collider.h"

namespace platform::physics {

class CapsuleCollider final : public Collider {
    SCENTSTACK_TYPE(CapsuleCollider)

public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void describe(core::TypeBuilder<CapsuleCollider>& t);

    // The height scales with the axis' scale, the radius with the larger of the other two axes;
    // a capsule shorter than its two caps is a sphere. A direction outside 0..2 counts as 1 (y).
    ShapeCore core(const glm::vec3& scale) const override;
    // Names the fields that are out of range and what is used instead, or empty.
    std::string fieldProblem() const override;

protected:
    glm::vec4 shapeParams() const override { return {radius, height, static_cast<float>(direction), 0.0f}; }
};

} // namespace platform::physics
