// A pose an animator's bool parameter switches on: while the parameter is true, the renderer
// draws this object's mesh moved, turned and scaled from its own local pose (a thief hand's
// fingers closing round the bottle it took while "isStolen" holds), blending into and out of it
// over blendTime. Only the mesh on this
// object moves; each part that changes its pose carries its own. Data only: the transform, the
// colliders and the state dump keep the pose the game set.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform::scene {

class Animator;

class AnimatorPose : public core::Component {
    SCENTSTACK_TYPE(AnimatorPose)

public:
    static void describe(core::TypeBuilder<AnimatorPose>& t);

    // The animator read; unset: the nearest one on this object or its ancestors.
    core::Ref<Animator> animator;
    std::string parameter = "isStolen";
    glm::vec3 offset{0.0f};   // added to the local position, in the parent's units
    glm::vec3 rotation{0.0f}; // Euler degrees, as a transform takes them, turned after the local rotation
    glm::vec3 scale{1.0f};    // multiplies the local scale
    float blendTime = 0.15f;  // seconds to move into or out of the pose; 0 or less: at once

    // The animator read, or null.
    const Animator* source() const;
    // The parameter holds on the animator read.
    bool posed() const;
    // How far into the pose the part is drawn: 0 its own pose .. 1 the full pose. Follows
    // posed() over blendTime as frames run; at once when blendTime is not above 0.
    float weight() const;
    // The world matrix the mesh on this object is drawn with: the local pose moved weight() of
    // the way into the pose, under the parent's world matrix.
    glm::mat4 drawMatrix() const;

    void onEnable() override;
    void onUpdate() override;

private:
    float m_weight = 0.0f;
};

} // namespace platform::scene
