// A box-shaped collider: `size` along the object's local axes, times the object's world scale.
#pragma once

#include "platform/physics/collider.h"

namespace platform::physics {

class BoxCollider final : public Collider {
    SCENTSTACK_TYPE(BoxCollider)

public:
    static void describe(core::TypeBuilder<BoxCollider>& t);

    const glm::vec3& size() const { return m_size; }
    // Takes effect at the next physics step.
    void setSize(const glm::vec3& size);

    // Eight corners at plus or minus half of |size × scale|; a negative size counts as 0.
    ShapeCore core(const glm::vec3& scale) const override;
    // Names the fields that are out of range and what is used instead, or empty.
    std::string fieldProblem() const override;

private:
    glm::vec3 m_size{1.0f};
};

} // namespace platform::physics
