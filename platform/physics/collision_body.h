// One collider's presence in the collision world: its shape, its pose at this step and at the
// previous one, its leaf in the broadphase, and its list of the colliders it overlapped at the end
// of the previous step. Private to the physics world.
#pragma once

#include <array>
#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btTransform.h>
#include <glm/glm.hpp>

#include "platform/core/transform.h"
#include "platform/physics/point_hull.h"
#include "platform/physics/touch_pool.h"

namespace platform::core {
class SceneObject;
}

namespace platform::physics {

class Collider;
class PhysicsWorld;

// Which closed-form tests apply: a segment (one or two core points) rounded by the margin, or a
// box of eight corners.
enum class ShapeKind : uint8_t { Round, Box };

ATTRIBUTE_ALIGNED16(struct) CollisionBody final : core::PoseListener {
    BT_DECLARE_ALIGNED_ALLOCATOR();

    CollisionBody() = default;
    CollisionBody(const CollisionBody&) = delete;
    CollisionBody& operator=(const CollisionBody&) = delete;

    // Takes the collider into the body (a body is reused for other colliders after removal) and
    // starts following its transform.
    void attach(Collider& c, PhysicsWorld& world);
    // Stops following the transform and lets go of the collider.
    void detach();
    // Reads the collider's pose, and its fields if they were set since. Returns true, with `moved`
    // set, when its pairs must be tested in this step: the pose differs from the last step's or a
    // field was set (the old pose is kept as the start of this step's sweep), or the body was
    // placed since (a placement sync at the start of the step takes the pose it has then as the
    // start of the sweep).
    bool sync();
    // How far the centre travelled during this step.
    btVector3 displacement() const { return moved ? pose.getOrigin() - lastOrigin : btVector3(0, 0, 0); }
    // The general solver's view of the shape, brought up to date only when it is needed.
    const PointHull& hull();
    // The transform moved: queue this body for the next step (once).
    void poseChanged() override;
    // A shape field was set: queue this body, and have its next sync read the fields.
    void fieldsChanged() {
        reshaped = true;
        poseChanged();
    }
    // Whether the two may begin a contact at all, by their layers.
    bool pairsWith(const CollisionBody& other) const {
        return !(ignores & other.layerBit) && !(other.ignores & layerBit);
    }

    // Read by every step for every body, resting or not: kept together at the front.
    Collider* collider = nullptr;
    PhysicsWorld* world = nullptr;
    bool placed = true;      // take the next pose as a placement, not as motion
    bool mustTest = false;   // placed in this step: test its pairs even if it rests
    bool moved = false;      // changed in this step: its pairs are tested
    bool queried = false;    // this step's pairs of this body have been tested
    bool trigger = false;
    bool warned = false;     // a field problem has been logged
    bool queued = false;     // in the world's list of bodies whose transform moved
    bool reshaped = false;   // a shape field was set since the last sync
    bool fieldsRead = false; // a sync read the fields since the world last checked them
    bool pending = false;    // in the world's list of bodies still to enter the broadphase
    bool hullStale = true;   // `shape` lags behind the core points
    bool inMovingTree = false;
    bool listedMoving = false; // in the world's list of the moving tree's bodies
    bool requery = false;      // its leaf changed: look for new neighbours in the trees
    ShapeKind kind = ShapeKind::Round;
    uint32_t layerBit = 1; // the collider's contact layer, as a bit
    uint32_t ignores = 0;  // the layers it never pairs with
    uint16_t restingSteps = 0; // steps since it last moved, while in the moving tree
    uint64_t visitedStep = 0;  // the last step that synced it
    // What the last sync saw, to tell when the pose and the scale changed.
    uint64_t seenPoseVersion = 0;
    glm::vec3 seenScale{-1.0f};

    core::SceneObject* owner = nullptr; // valid while the collider is in the world
    btDbvtNode* leaf = nullptr;         // in the resting or the moving tree, or null
    uint32_t serial = 0;
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};   // of the rounded shape at this step
    btVector3 sweptMin{0, 0, 0}, sweptMax{0, 0, 0}; // covering both poses
    btVector3 half{0, 0, 0};                        // a box's half extents
    btTransform pose = btTransform::getIdentity();
    btVector3 lastOrigin{0, 0, 0}; // the pose's origin at the previous step
    std::array<btVector3, 8> points{};     // core points in world space at this step
    std::array<btVector3, 8> lastPoints{}; // ... and at the previous step
    std::array<btVector3, 8> localPoints{};
    int pointCount = 1;
    int lastPointCount = 1;
    btScalar margin = 0;
    btScalar lastMargin = 0;
    PointHull shape{8}; // the core in the collider's frame, rounded by its margin
    TouchPool::List touching = TouchPool::kEmpty; // this body's list in the world's pool
    TouchPool::List near = TouchPool::kEmpty;     // the bodies whose leaves overlap its leaf
};

} // namespace platform::physics
