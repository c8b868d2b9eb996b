/*
 * Builds a balanced broadphase tree from the top down, reordering the caller's array in place
 * instead of copying it. Each recursive call splits its range at the median centre, builds both
 * halves, then merges their volumes on the way back up. A range of one becomes a leaf, and leaf
 * and body then point at each other.
 */
#include "platform/physics/tree_build.h"

#include <algorithm>
#include <new>

#include "platform/physics/collision_body.h"

namespace platform::physics {

namespace {

// Nodes are made as the tree itself makes them, so that it frees them as its own.
btDbvtNode* makeNode(btDbvtNode* parent) {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = nullptr;
    node->childs[1] = nullptr;
    return node;
}

btVector3 centreOf(const CollisionBody* body) { return (body->sweptMin + body->sweptMax) * btScalar(0.5); }

btDbvtNode* build(CollisionBody** first, CollisionBody** last, btDbvtNode* parent) {
    if (last - first == 1) {
        CollisionBody* body = *first;
        btDbvtNode* leaf = makeNode(parent);
        leaf->volume = btDbvtVolume::FromMM(body->sweptMin, body->sweptMax);
        leaf->data = body;
        leaf->childs[1] = nullptr; // a leaf: `data` shares its place with the first child
        body->leaf = leaf;
        return leaf;
    }
    btVector3 lo = centreOf(*first), hi = lo;
    for (CollisionBody** b = first + 1; b != last; ++b) {
        const btVector3 c = centreOf(*b);
        lo.setMin(c);
        hi.setMax(c);
    }
    const int axis = (hi - lo).maxAxis();
    // With two or more bodies both halves are non-empty, so the recursion always reaches single
    // leaves: five bodies split into two and three.
    CollisionBody** mid = first + (last - first) / 2;
    // Compares min + max, twice the centre, since halving would not change the order. Equal
    // centres fall back to the serial, so distinct serials make the split independent of the input
    // order.
    std::nth_element(first, mid, last, [axis](const CollisionBody* a, const CollisionBody* b) {
        const btScalar ca = a->sweptMin[axis] + a->sweptMax[axis];
        const btScalar cb = b->sweptMin[axis] + b->sweptMax[axis];
        return ca < cb || (ca == cb && a->serial < b->serial);
    });
    btDbvtNode* node = makeNode(parent);
    node->childs[0] = build(first, mid, node);
    node->childs[1] = build(mid, last, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

} // namespace

void buildTree(btDbvt& tree, std::vector<CollisionBody*>& bodies) {
    if (bodies.empty()) return;
    // The root is overwritten without freeing anything, so the tree must be empty on entry.
    tree.m_root = build(bodies.data(), bodies.data() + bodies.size(), nullptr);
    tree.m_leaves = static_cast<int>(bodies.size());
}

} // namespace platform::physics
