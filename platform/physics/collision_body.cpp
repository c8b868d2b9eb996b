#include "platform/physics/collision_body.h"

#include <algorithm>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace platform::physics {

namespace {
btVector3 toBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
} // namespace

CollisionBody::CollisionBody() {
    object.setUserPointer(this);
    object.setCollisionShape(&shape);
    pose.setIdentity();
    lastPose.setIdentity();
    aabbMin = aabbMax = sweptMin = sweptMax = btVector3(0, 0, 0);
}

void CollisionBody::attach(Collider& c) {
    collider = &c;
    owner = &c.object();
    serial = c.m_serial;
    queried = false;
    warned = false;
    touching = TouchPool::kEmpty;
    placed = true;
    sync(); // the pose Bullet's world is given now
    // Its first step takes it as placed where it is then.
    placed = true;
    moved = false;
}

bool CollisionBody::sync() {
    const core::Transform& t = collider->transform();
    const glm::vec4 params = collider->shapeParams();
    if (!placed && t.poseVersion() == seenPoseVersion && params == seenParams && collider->center == seenCenter &&
        collider->isTrigger == trigger) {
        moved = std::exchange(mustTest, false);
        return moved;
    }
    const glm::mat4& matrix = t.localToWorld();
    seenPoseVersion = t.poseVersion();
    seenParams = params;
    seenCenter = collider->center;
    trigger = collider->isTrigger;

    lastPose = pose;
    lastPoints = points;
    lastPointCount = pointCount;
    lastMargin = margin;
    const btVector3 lastMin = aabbMin;
    const btVector3 lastMax = aabbMax;

    const glm::quat q = t.rotation();
    pose.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    pose.setOrigin(toBullet(glm::vec3(matrix * glm::vec4(collider->center, 1.0f))));

    const ShapeCore core = collider->core(glm::abs(t.lossyScale()));
    std::array<btVector3, 8> local;
    pointCount = core.count;
    margin = core.margin;
    for (int i = 0; i < pointCount; ++i) local[static_cast<size_t>(i)] = toBullet(core.points[static_cast<size_t>(i)]);
    shape.setPoints(local.data(), pointCount, margin);

    const btVector3 round(margin, margin, margin);
    aabbMin = aabbMax = points[0] = pose(local[0]);
    for (int i = 1; i < pointCount; ++i) {
        points[static_cast<size_t>(i)] = pose(local[static_cast<size_t>(i)]);
        aabbMin.setMin(points[static_cast<size_t>(i)]);
        aabbMax.setMax(points[static_cast<size_t>(i)]);
    }
    aabbMin -= round;
    aabbMax += round;

    if (placed) {
        // A placement: the body has been here for the whole step.
        lastPose = pose;
        lastPoints = points;
        lastPointCount = pointCount;
        lastMargin = margin;
        sweptMin = aabbMin;
        sweptMax = aabbMax;
        placed = false;
        mustTest = true;
    } else {
        mustTest = false;
        sweptMin = lastMin;
        sweptMax = lastMax;
        sweptMin.setMin(aabbMin);
        sweptMax.setMax(aabbMax);
    }
    sweptWider = sweptMin != aabbMin || sweptMax != aabbMax;
    object.setWorldTransform(pose);
    moved = true;
    return true;
}

} // namespace platform::physics
