// Building a whole broadphase tree at once from a scene's worth of bodies, in place of inserting
// them one by one and rebuilding: the leaves are split at the median of their centres along the
// widest axis, level by level, which costs O(n log n) with a small constant and gives a balanced
// tree. Private to the physics world.
#pragma once

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace platform::physics {

struct CollisionBody;

// Fills the empty `tree` with one leaf per body (its swept box) and sets each body's leaf; the
// order of `bodies` changes.
void buildTree(btDbvt& tree, std::vector<CollisionBody*>& bodies);

} // namespace platform::physics
