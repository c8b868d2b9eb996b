// A box-shaped collider: `size` along the object's local axes, times the object's world scale.
#pragma once

#include "platform/physics/collider.h"

namespace platform::physics {

class BoxCollider final : public Collider {
    SCENTSTACK_TYPE(BoxCollider)

public:
    glm::vec3 size{1.0f};

    static void describe(core::TypeBuilder<BoxCollider>& t);

    // Eight corners at plus or minus half of |size × scale|; a negative size counts as 0.
    ShapeCore core(const glm::vec3& scale) const override;
    // Names the fields that are out of range and what is used instead, or empty.
    std::string fieldProblem() const override;

protected:
    glm::vec4 shapeParams() const override { return {size, 0.0f}; }
};

} // namespace platform::physics
