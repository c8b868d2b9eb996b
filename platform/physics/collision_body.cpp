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
    if (fieldsSet) {
        trigger = collider->isTrigger();
        const uint32_t bit = collider->layerBit();
        const uint32_t ignored = collider->ignoreLayers();
        // Pairs the old layers kept out of the lists are looked for again.
        if (bit != layerBit || ignored != ignores) requery = true;
        layerBit = bit;
        ignores = ignored;
    }

    lastOrigin = pose.getOrigin();
    // Round shapes, the common movers, have one or two points: copied without a loop.
    lastPoints[0] = points[0];
    lastPoints[1] = points[1];
    for (int i = 2; i < pointCount; ++i) lastPoints[static_cast<size_t>(i)] = points[static_cast<size_t>(i)];
    lastPointCount = pointCount;
    lastMargin = margin;
    const btVector3 lastMin = aabbMin;
    const btVector3 lastMax = aabbMax;

    // Every read below counts as reading the pose, so the transform tells of its next change.
    // The arithmetic is Bullet's (btMatrix3x3::setRotation, btTransform's point transform) term
    // for term, so the values are the same to the bit; written out on plain floats it costs a
    // fraction of the round trips through btVector3 and btMatrix3x3.
    const glm::quat q = t.rotation();
    const float s = 2.0f / (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    const float xs = q.x * s, ys = q.y * s, zs = q.z * s;
    const float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
    const float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
    const float yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
    const float r00 = 1.0f - (yy + zz), r01 = xy - wz, r02 = xz + wy;
    const float r10 = xy + wz, r11 = 1.0f - (xx + zz), r12 = yz - wx;
    const float r20 = xz - wy, r21 = yz + wx, r22 = 1.0f - (xx + yy);
    pose.getBasis().setValue(r00, r01, r02, r10, r11, r12, r20, r21, r22);
    const glm::vec3& c = collider->center();
    glm::vec3 scale;
    glm::vec3 origin;
    if (!t.parent()) {
        // At the root the world scale along the object's axes is the local scale exactly, and a
        // shape at the origin sits at the position: no matrix to build.
        scale = glm::abs(t.localScale());
        if (c == glm::vec3(0.0f)) {
            origin = t.position();
        } else {
            const glm::mat4& matrix = t.localToWorld();
            origin = glm::vec3(matrix[0]) * c.x + glm::vec3(matrix[1]) * c.y + glm::vec3(matrix[2]) * c.z +
                     glm::vec3(matrix[3]);
        }
    } else {
        // Below a parent: the world matrix's columns measured along the world rotation's (the
        // transform's lossy scale, without building the inverse).
        const glm::mat4& matrix = t.localToWorld();
        origin = glm::vec3(matrix[0]) * c.x + glm::vec3(matrix[1]) * c.y + glm::vec3(matrix[2]) * c.z +
                 glm::vec3(matrix[3]);
        const btMatrix3x3& basis = pose.getBasis();
        scale = glm::vec3(std::abs(basis.getColumn(0).dot(toBullet(glm::vec3(matrix[0])))),
                          std::abs(basis.getColumn(1).dot(toBullet(glm::vec3(matrix[1])))),
                          std::abs(basis.getColumn(2).dot(toBullet(glm::vec3(matrix[2])))));
    }
    pose.setOrigin(toBullet(origin));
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

    // The world points and their bounds, in locals the compiler keeps in registers. Bounds by
    // component with std::min and std::max, which compile without branches: the same values as
    // btVector3's setMin and setMax.
    const float ox = origin.x, oy = origin.y, oz = origin.z;
    auto place = [&](size_t i, float& px, float& py, float& pz) {
        const btVector3& l = localPoints[i];
        const float lx = l.x(), ly = l.y(), lz = l.z();
        px = lx * r00 + ly * r01 + lz * r02 + ox;
        py = lx * r10 + ly * r11 + lz * r12 + oy;
        pz = lx * r20 + ly * r21 + lz * r22 + oz;
        points[i].setValue(px, py, pz);
    };
    float loX, loY, loZ;
    place(0, loX, loY, loZ);
    float hiX = loX, hiY = loY, hiZ = loZ;
    for (size_t i = 1; i < static_cast<size_t>(pointCount); ++i) {
        float px, py, pz;
        place(i, px, py, pz);
        loX = std::min(loX, px), loY = std::min(loY, py), loZ = std::min(loZ, pz);
        hiX = std::max(hiX, px), hiY = std::max(hiY, py), hiZ = std::max(hiZ, pz);
    }
    aabbMin.setValue(loX - margin, loY - margin, loZ - margin);
    aabbMax.setValue(hiX + margin, hiY + margin, hiZ + margin);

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
