#include "game/camera_follow.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(CameraFollow, platform::core::Behaviour, "CameraFollow")

void CameraFollow::describe(platform::core::TypeBuilder<CameraFollow>& t) {
    SCENTSTACK_FIELDS(t, isFollowing, FollowObject, dist);
}

namespace {

float lerpClamped(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

} // namespace

void CameraFollow::onStart() { dist = transform().position() - FollowObject->transform().position(); }

void CameraFollow::onUpdate() {
    if (!isFollowing) return;
    const float dt = time().frameTime();
    const glm::vec3 target = FollowObject->transform().position() + dist;
    const glm::vec3 now = transform().position();
    // z starts from the local z: the same as the world z for a camera at the scene root, which is
    // where the game camera sits.
    transform().setPosition({lerpClamped(now.x, target.x, dt * kSideRate), now.y,
                             lerpClamped(transform().localPosition().z, target.z, dt * kForwardRate)});
}
