#include "platform/scene/animator_pose.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/rotation.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/scene/animator.h"

SCENTSTACK_REGISTER(platform::scene::AnimatorPose, platform::core::Component, "AnimatorPose")

namespace platform::scene {

void AnimatorPose::describe(core::TypeBuilder<AnimatorPose>& t) {
    SCENTSTACK_FIELDS(t, animator, parameter, offset, rotation, scale);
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

glm::mat4 AnimatorPose::drawMatrix() const {
    const core::Transform& t = transform();
    if (!posed()) return t.localToWorld();
    const glm::mat4 parent = t.parent() ? t.parent()->localToWorld() : glm::mat4(1.0f);
    const glm::quat turn = core::quatFromEuler(rotation);
    const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), t.localPosition() + offset) *
                                           glm::mat4_cast(t.localRotation() * turn),
                                       t.localScale() * scale);
    return parent * local;
}

} // namespace platform::scene
