// The broadphase behind the physics world: two of Bullet's dynamic AABB trees, one for colliders
// at rest and one for those that moved lately, with no pair cache (pairs are found by querying
// the trees with the bodies that changed, so a step costs nothing for pairs at rest). Private to
// the physics world.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "platform/physics/collision_body.h"
#include "platform/physics/overlap_test.h"

namespace platform::physics {

struct BulletWorld {
    BulletWorld() = default;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // A body that has not moved for this many steps leaves the moving tree for the resting one.
    static constexpr uint16_t kRestAfter = 30;
    // Leaves inserted one by one (a scene being built) make a poor tree: after this many, and a
    // quarter of its leaves, the resting tree is rebuilt top-down (which allocates, but only in a
    // step that follows mass creation).
    static constexpr int kRebuildAfter = 32;
    // The rebuild splits the leaves top-down until this few are left, then pairs them bottom-up:
    // Bullet's bottom-up pass is cubic in its count, so a small one keeps the rebuild O(n log n).
    static constexpr int kBottomUpBelow = 4;

    static CollisionBody& bodyOf(const btDbvtNode* leaf) { return *static_cast<CollisionBody*>(leaf->data); }

    // A leaf box for a body now moving: its swept box grown along its motion, so that a body
    // moving steadily is re-inserted only every few steps.
    static btDbvtVolume fattened(const CollisionBody& body) {
        btDbvtVolume v = btDbvtVolume::FromMM(body.sweptMin, body.sweptMax);
        const btScalar grow = btScalar(0.05);
        v.Expand(btVector3(grow, grow, grow));
        v.SignedExpand(body.displacement() * btScalar(kLookAhead));
        return v;
    }
    static constexpr int kLookAhead = 3;

    // Gives `leaf` the box `volume` where it stands in its tree, each node above it refitted to
    // its children (up to the first that stays as it was).
    static void refit(btDbvtNode* leaf, const btDbvtVolume& volume) {
        leaf->volume = volume;
        for (btDbvtNode* n = leaf->parent; n; n = n->parent) {
            btDbvtVolume merged;
            Merge(n->childs[0]->volume, n->childs[1]->volume, merged);
            if (!NotEqual(merged, n->volume)) break;
            n->volume = merged;
        }
    }

    btDbvt resting;
    btDbvt moving;
    OverlapTester overlap;
};

} // namespace platform::physics
