/*
 * Computes the matrix a mesh is drawn with while a named animator bool holds, leaving the
 * transform itself unchanged. Each update moves a stored weight towards 0 or 1 according to that
 * bool, and drawMatrix reads the weight to blend from the local pose to the full one.
 */
#include "platform/scene/animator_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/rotation.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/scene/animator.h"

SCENTSTACK_REGISTER(platform::scene::AnimatorPose, platform::core::Component, "AnimatorPose")

namespace platform::scene {

void AnimatorPose::describe(core::TypeBuilder<AnimatorPose>& t) {
    SCENTSTACK_FIELDS(t, animator, parameter, offset, rotation, scale, blendTime);
}

const Animator* AnimatorPose::source() const {
    if (const Animator* a = animator.get()) return a;
    for (const core::Transform* t = &transform(); t; t = t->parent())
        if (const Animator* a = t->object().get<Animator>()) return a;
    return nullptr;
}

bool AnimatorPose::posed() const {
    const Animator* a = source();
    return a && a->hasParameter(parameter) && a->getBool(parameter);
}

float AnimatorPose::weight() const {
    // The negated test also catches NaN, and reads the bool directly so a change shows before the
    // next update.
    if (!(blendTime > 0.0f)) return posed() ? 1.0f : 0.0f;
    return m_weight;
}

// Starts at the matching end, so enabling never plays a blend.
void AnimatorPose::onEnable() { m_weight = posed() ? 1.0f : 0.0f; }

void AnimatorPose::onUpdate() {
    const float target = posed() ? 1.0f : 0.0f;
    if (!(blendTime > 0.0f) || !std::isfinite(blendTime)) {
        m_weight = target;
        return;
    }
    // A hair over one frame's share, so that rounding never leaves the blend short of its end.
    const float stepBy = engine().time().frameTime() / blendTime + 1e-5f;
    // The clamp absorbs overshoot: with blendTime 0.15 and 0.03 s frames, five steps of 0.20001
    // end at exactly 1.
    m_weight = target > m_weight ? std::min(target, m_weight + stepBy) : std::max(target, m_weight - stepBy);
}

glm::mat4 AnimatorPose::drawMatrix() const {
    const core::Transform& t = transform();
    const float w = weight();
    if (w <= 0.0f) return t.localToWorld();
    const glm::mat4 parent = t.parent() ? t.parent()->localToWorld() : glm::mat4(1.0f);
    const glm::quat turn = core::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), core::quatFromEuler(rotation), w);
    // Multiplying the turn on the right applies it about the object's own axes; at weight 0.5, a
    // scale of 2 multiplies by 1.5.
    const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), t.localPosition() + offset * w) *
                                           glm::mat4_cast(t.localRotation() * turn),
                                       t.localScale() * glm::mix(glm::vec3(1.0f), scale, w));
    return parent * local;
}

} // namespace platform::scene
