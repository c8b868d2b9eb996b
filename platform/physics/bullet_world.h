// The Bullet objects behind the physics world: a collision world on a dynamic-tree broadphase,
// with no dynamics world (gravity is ours) and no pair cache (pairs are found by querying the
// tree with the bodies that changed, so a step costs nothing for pairs at rest). Private to the
// physics world.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

#include "platform/physics/overlap_test.h"

namespace platform::physics {

// The narrow phase is ours, so the collision configuration needs no pools to speak of.
inline btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    return info;
}

struct BulletWorld {
    BulletWorld() : broadphase(&pairs), world(&dispatcher, &broadphase, &config) {
        // Bullet would collide every moved leaf against both trees at once, for a pair cache
        // that we do not keep: deferring that to its collide() pass, which we never call, leaves
        // the trees to our queries alone. Every proxy then stays in the first tree.
        broadphase.m_deferedcollide = true;
        queryStack.reserve(128);
    }

    // Keeps the tree in shape. Leaves inserted one by one (a scene being built) make a poor tree:
    // after many of them it is rebuilt top-down, which allocates, but only in a step that follows
    // mass creation. Otherwise each step re-inserts one leaf; moving leaves re-insert themselves.
    // Returns whether it rebuilt the tree.
    bool maintainTree(int insertedSinceRebuild) {
        btDbvt& tree = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET];
        if (insertedSinceRebuild >= kRebuildAfter && insertedSinceRebuild * 4 >= tree.m_leaves) {
            tree.optimizeTopDown();
            return true;
        }
        tree.optimizeIncremental(1);
        return false;
    }
    static constexpr int kRebuildAfter = 32;

    static CollisionBody& bodyOf(const btBroadphaseProxy* proxy) {
        return *static_cast<CollisionBody*>(
            static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    }

    btDefaultCollisionConfiguration config{smallPools()};
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btAlignedObjectArray<const btDbvtNode*> queryStack;
    OverlapTester overlap;
};

} // namespace platform::physics
