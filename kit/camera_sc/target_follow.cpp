/*
 * Recomputes the object's world position from the target on each update, with no smoothing.
 */
#include "kit/camera_sc/target_follow.h"

#include "platform/core/type_builder.h"

namespace Reusable::CameraSc {

void TargetFollow::onStart() { startingYPosition = transform().position().y; }

void TargetFollow::onUpdate() {
    // A target must be set while running; only onEdited accepts none.
    const glm::vec3 target = followTarget->transform().position();
    // With target (1, 2, 3), offset (0, 5, -10) and starting height 4, this gives (1, 4, -7) when
    // the height is kept, otherwise (1, 7, -7).
    if (keepStartingYPosition)
        transform().setPosition({target.x + followOffset.x, startingYPosition, target.z + followOffset.z});
    else
        transform().setPosition(target + followOffset);
}

void TargetFollow::onEdited() {
    if (const auto* target = followTarget.get()) transform().setPosition(target->transform().position() + followOffset);
}

} // namespace Reusable::CameraSc

SCENTSTACK_REGISTER(Reusable::CameraSc::TargetFollow, platform::core::Behaviour, "TargetFollow")

void Reusable::CameraSc::TargetFollow::describe(platform::core::TypeBuilder<TargetFollow>& t) {
    SCENTSTACK_FIELDS(t, keepStartingYPosition, followOffset, followTarget, startingYPosition);
}
