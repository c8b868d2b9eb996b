#include "platform/physics/collision_body.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace platform::physics {

namespace {
btVector3 toBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
} // namespace

void CollisionBody::attach(Collider& c, PhysicsWorld& w) {
    collider = &c;
    world = &w;
    owner = &c.object();
    serial = c.m_serial;
    queried = false;
    warned = false;
    touching = TouchPool::kEmpty;
    near = TouchPool::kEmpty;
    requery = false;
    restingSteps = 0;
    placed = true;
    reshaped = true;
    sync(); // reads the pose, so the transform tells of its next change
    // Its first step takes it as placed where it is then.
    placed = true;
    moved = false;
    c.transform().addPoseListener(*this);
}

void CollisionBody::detach() {
    if (collider) collider->transform().removePoseListener(*this);
    collider = nullptr;
    owner = nullptr;
}

void CollisionBody::poseChanged() {
    if (queued || !world) return;
    queued = true;
    world->m_posed.push_back(this);
}

const PointHull& CollisionBody::hull() {
    if (hullStale) {
        shape.setPoints(localPoints.data(), pointCount, margin);
        hullStale = false;
    }
    return shape;
}

bool CollisionBody::sync() {
    const core::Transform& t = collider->transform();
    if (!placed && !reshaped && t.poseVersion() == seenPoseVersion) {
        moved = std::exchange(mustTest, false);
        return moved;
    }
    seenPoseVersion = t.poseVersion();
    const bool fieldsSet = std::exchange(reshaped, false);
    if (fieldsSet) fieldsRead = true;
    if (fieldsSet) trigger = collider->isTrigger();

    lastOrigin = pose.getOrigin();
    for (int i = 0; i < pointCount; ++i) lastPoints[static_cast<size_t>(i)] = points[static_cast<size_t>(i)];
    lastPointCount = pointCount;
    lastMargin = margin;
    const btVector3 lastMin = aabbMin;
    const btVector3 lastMax = aabbMax;

    // Every read below counts as reading the pose, so the transform tells of its next change.
    const glm::quat q = t.rotation();
    pose.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    const glm::vec3& c = collider->center();
    glm::vec3 scale;
    if (!t.parent()) {
        // At the root the world scale along the object's axes is the local scale exactly, and a
        // shape at the origin sits at the position: no matrix to build.
        scale = glm::abs(t.localScale());
        if (c == glm::vec3(0.0f)) {
            pose.setOrigin(toBullet(t.position()));
        } else {
            const glm::mat4& matrix = t.localToWorld();
            pose.setOrigin(toBullet(glm::vec3(matrix[0]) * c.x + glm::vec3(matrix[1]) * c.y +
                                    glm::vec3(matrix[2]) * c.z + glm::vec3(matrix[3])));
        }
    } else {
        // Below a parent: the world matrix's columns measured along the world rotation's (the
        // transform's lossy scale, without building the inverse).
        const glm::mat4& matrix = t.localToWorld();
        pose.setOrigin(toBullet(glm::vec3(matrix[0]) * c.x + glm::vec3(matrix[1]) * c.y + glm::vec3(matrix[2]) * c.z +
                                glm::vec3(matrix[3])));
        const btMatrix3x3& basis = pose.getBasis();
        scale = glm::vec3(std::abs(basis.getColumn(0).dot(toBullet(glm::vec3(matrix[0])))),
                          std::abs(basis.getColumn(1).dot(toBullet(glm::vec3(matrix[1])))),
                          std::abs(basis.getColumn(2).dot(toBullet(glm::vec3(matrix[2])))));
    }
    if (fieldsSet || scale != seenScale) {
        // The core in the collider's frame changes only with its fields and its scale.
        seenScale = scale;
        const ShapeCore core = collider->core(scale);
        pointCount = core.count;
        margin = core.margin;
        kind = pointCount == 8 ? ShapeKind::Box : ShapeKind::Round;
        for (int i = 0; i < pointCount; ++i)
            localPoints[static_cast<size_t>(i)] = toBullet(core.points[static_cast<size_t>(i)]);
        if (kind == ShapeKind::Box) half = localPoints[7].absolute();
        hullStale = true;
    }

    // Bounds by component with std::min and std::max, which compile without branches: the
    // same values as btVector3's setMin and setMax, a good deal cheaper for every moving body.
    btScalar lo[3], hi[3];
    points[0] = pose(localPoints[0]);
    for (int k = 0; k < 3; ++k) lo[k] = hi[k] = points[0][k];
    for (int i = 1; i < pointCount; ++i) {
        const btVector3& p = points[static_cast<size_t>(i)] = pose(localPoints[static_cast<size_t>(i)]);
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    aabbMin.setValue(lo[0] - margin, lo[1] - margin, lo[2] - margin);
    aabbMax.setValue(hi[0] + margin, hi[1] + margin, hi[2] + margin);

    if (placed) {
        // A placement: the body has been here for the whole step.
        lastOrigin = pose.getOrigin();
        std::copy_n(points.begin(), pointCount, lastPoints.begin());
        lastPointCount = pointCount;
        lastMargin = margin;
        sweptMin = aabbMin;
        sweptMax = aabbMax;
        placed = false;
        mustTest = true;
    } else {
        mustTest = false;
        sweptMin.setValue(std::min(lastMin.x(), aabbMin.x()), std::min(lastMin.y(), aabbMin.y()),
                          std::min(lastMin.z(), aabbMin.z()));
        sweptMax.setValue(std::max(lastMax.x(), aabbMax.x()), std::max(lastMax.y(), aabbMax.y()),
                          std::max(lastMax.z(), aabbMax.z()));
    }
    moved = true;
    return true;
}

} // namespace platform::physics
