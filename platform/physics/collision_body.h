// One collider's presence in the collision world: its Bullet object and shape, its pose at this
// step and at the previous one, and its list of the colliders it overlapped at the end of the
// previous step. Private to the physics world.
#pragma once

#include <array>
#include <cstdint>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <glm/glm.hpp>

#include "platform/physics/point_hull.h"
#include "platform/physics/touch_pool.h"

namespace platform::core {
class SceneObject;
}

namespace platform::physics {

class Collider;
struct CollisionBody;

ATTRIBUTE_ALIGNED16(struct) CollisionBody {
    BT_DECLARE_ALIGNED_ALLOCATOR();

    CollisionBody();

    // Takes the collider into the body (a body is reused for other colliders after removal).
    void attach(Collider& c);
    // Reads the collider's pose and fields. Returns true, with `moved` set, when its pairs must be
    // tested in this step: the shape or pose differs from the last step's (the old pose is kept
    // as the start of this step's sweep), or the body was placed since (a placement sync at the
    // start of the step takes the pose it has then as the start of the sweep).
    bool sync();
    // How far the centre travelled during this step.
    btVector3 displacement() const { return moved ? pose.getOrigin() - lastPose.getOrigin() : btVector3(0, 0, 0); }

    // Read by every step for every body, resting or not: kept together at the front.
    Collider* collider = nullptr;
    bool placed = true;      // take the next pose as a placement, not as motion
    bool mustTest = false;   // placed in this step: test its pairs even if it rests
    bool moved = false;      // changed in this step: its pairs are tested
    bool sweptWider = false; // the broadphase holds the last step's sweep, not the pose alone
    bool queried = false;    // this step's pairs of this body have been tested
    bool trigger = false;
    bool warned = false;     // a field problem has been logged
    // What the last sync saw, to tell when something changed.
    uint64_t seenPoseVersion = 0;
    glm::vec4 seenParams{0.0f};
    glm::vec3 seenCenter{0.0f};

    core::SceneObject* owner = nullptr; // valid while the collider is in the world
    uint32_t serial = 0;
    btVector3 aabbMin, aabbMax;   // of the rounded shape at this step
    btVector3 sweptMin, sweptMax; // covering both poses: what the broadphase holds
    btTransform pose;
    btTransform lastPose;
    std::array<btVector3, 8> points{};     // core points in world space at this step
    std::array<btVector3, 8> lastPoints{}; // ... and at the previous step
    int pointCount = 1;
    int lastPointCount = 1;
    btScalar margin = 0;
    btScalar lastMargin = 0;
    btCollisionObject object;
    PointHull shape{8}; // the core in the collider's frame, rounded by its margin
    TouchPool::List touching = TouchPool::kEmpty; // this body's list in the world's pool
};

} // namespace platform::physics
