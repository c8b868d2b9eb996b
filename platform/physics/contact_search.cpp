// Finding the pairs that began to overlap in this step. Only bodies that changed since the last
// step are looked at: each tests the bodies whose broadphase leaves overlap its own (found in the
// trees when its leaf last changed, kept until the leaves part), and the pair is tested exactly. A pair of bodies that both rest keeps the state it had.
#include <algorithm>
#include <tuple>

#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_body.h"
#include "platform/physics/physics_world.h"

namespace platform::physics {

namespace {

// Whether the boxes overlap (touching counts), as Intersect decides, testing axis A first.
template <int A>
inline bool boxesMeet(const btDbvtVolume& a, const btDbvtVolume& b) {
    constexpr int B = (A + 1) % 3, C = (A + 2) % 3;
    const btScalar* ai = a.Mins().m_floats;
    const btScalar* ax = a.Maxs().m_floats;
    const btScalar* bi = b.Mins().m_floats;
    const btScalar* bx = b.Maxs().m_floats;
    return ai[A] <= bx[A] && ax[A] >= bi[A] && ai[B] <= bx[B] && ax[B] >= bi[B] && ai[C] <= bx[C] && ax[C] >= bi[C];
}

// Calls `visit` on the body of every leaf under `node` whose box overlaps `volume`, testing axis
// A first. A node goes on the stack only once its box is known to overlap, so the ones that miss
// cost a test and no stack traffic. The walk keeps its own stack on the machine stack, and goes
// on by recursion in the rare tree deeper than it.
template <int A, class Visit>
void walkOverlapping(const btDbvtNode* node, const btDbvtVolume& volume, Visit& visit) {
    if (!boxesMeet<A>(node->volume, volume)) return;
    constexpr int kDepth = 64;
    const btDbvtNode* stack[kDepth];
    int size = 0;
    stack[size++] = node;
    while (size > 0) {
        const btDbvtNode* n = stack[--size];
        if (n->isleaf()) {
            visit(BulletWorld::bodyOf(n));
            continue;
        }
        for (const btDbvtNode* child : n->childs) {
            if (!boxesMeet<A>(child->volume, volume)) continue;
            if (size < kDepth) stack[size++] = child;
            else walkOverlapping<A>(child, volume, visit);
        }
    }
}

// The axis along which the tree spreads widest: tested first, it parts the most boxes (a
// track's length, where every box shares the width).
int widestAxis(const btDbvtNode* root) { return root->volume.Lengths().maxAxis(); }

// Calls `visit` on the body of every leaf under `root` whose box overlaps `volume`.
template <class Visit>
void forEachLeafOverlapping(const btDbvtNode* root, const btDbvtVolume& volume, Visit& visit) {
    switch (widestAxis(root)) {
    case 0: walkOverlapping<0>(root, volume, visit); break;
    case 1: walkOverlapping<1>(root, volume, visit); break;
    default: walkOverlapping<2>(root, volume, visit); break;
    }
}

// As forEachLeafOverlapping with the box of `leaf` itself, in the tree that holds it: the walk
// climbs from the leaf and searches each sibling on the way up, so the nodes above the leaf,
// which hold it and therefore overlap, are never tested. The leaf itself is not visited.
template <int A, class Visit>
void walkFromLeaf(const btDbvtNode* leaf, Visit& visit) {
    for (const btDbvtNode* n = leaf; n->parent; n = n->parent) {
        const btDbvtNode* parent = n->parent;
        walkOverlapping<A>(parent->childs[parent->childs[0] == n ? 1 : 0], leaf->volume, visit);
    }
}

template <class Visit>
void forEachOtherLeafOverlapping(const btDbvtNode* root, const btDbvtNode* leaf, Visit& visit) {
    switch (widestAxis(root)) {
    case 0: walkFromLeaf<0>(leaf, visit); break;
    case 1: walkFromLeaf<1>(leaf, visit); break;
    default: walkFromLeaf<2>(leaf, visit); break;
    }
}

} // namespace

void PhysicsWorld::findContacts() {
    m_contacts.clear();
    for (CollisionBody* body : m_moved) {
        testPairsOf(*body);
        body->queried = true;
    }
    for (CollisionBody* body : m_moved) dropStaleTouches(*body);
    std::sort(m_contacts.begin(), m_contacts.end(), [](const Contact& x, const Contact& y) {
        return std::tie(x.firstSerial, x.secondSerial) < std::tie(y.firstSerial, y.secondSerial);
    });
}

void PhysicsWorld::findNeighbours(CollisionBody& body) {
    // Two leaves that both stayed as they were cannot have come to overlap: only a body whose
    // leaf changed looks in the trees, and what it finds is remembered on both sides.
    body.requery = false;
    auto add = [this, &body](CollisionBody& other) { addNeighbour(body, other); };
    btDbvt& own = body.inMovingTree ? m_bullet->moving : m_bullet->resting;
    btDbvt& other = body.inMovingTree ? m_bullet->resting : m_bullet->moving;
    forEachOtherLeafOverlapping(own.m_root, body.leaf, add);
    if (other.m_root) forEachLeafOverlapping(other.m_root, body.leaf->volume, add);
}

void PhysicsWorld::addNeighbour(CollisionBody& body, CollisionBody& other) {
    if (&other == &body || other.owner == body.owner) return; // pairs within one object never count
    if (!body.pairsWith(other)) return;                        // nor pairs their layers keep apart
    if (m_near.find(body.near, &other)) return;
    m_near.add(body.near, &other, m_step);
    m_near.add(other.near, &body, m_step);
}

void PhysicsWorld::testPairsOf(CollisionBody& body) {
    if (!body.leaf) return;
    if (body.requery) findNeighbours(body);
    m_near.removeIf(body.near, [&](const TouchPool::Entry& e) {
        CollisionBody& other = *e.partner;
        if (!Intersect(body.leaf->volume, other.leaf->volume)) {
            m_near.remove(other.near, &body);
            return true;
        }
        testPair(body, other);
        return false;
    });
}

void PhysicsWorld::testPair(CollisionBody& self, CollisionBody& other) {
    if (&other == &self || other.owner == self.owner) return; // pairs within one object never count
    if (!self.trigger && !other.trigger) return;
    if (!self.pairsWith(other)) return; // a layer changed since the two were listed
    if (other.moved && other.queried) return; // tested already, from the other side
    TouchPool::Entry* was = m_touches.find(self.touching, &other);
    const Overlap overlap = was ? Overlap{false, m_bullet->overlap.atEnd(self, other)} : m_bullet->overlap.test(self, other);
    if (overlap.during && !was) {
        Collider* a = self.collider;
        Collider* b = other.collider;
        if (b->m_serial < a->m_serial) std::swap(a, b);
        m_contacts.push_back({a, b, a->m_serial, b->m_serial});
    }
    if (overlap.atEnd && was) {
        was->step = m_step;
        m_touches.find(other.touching, &self)->step = m_step;
    } else if (overlap.atEnd) {
        m_touches.add(self.touching, &other, m_step);
        m_touches.add(other.touching, &self, m_step);
    } else if (was) {
        m_touches.remove(self.touching, &other);
        m_touches.remove(other.touching, &self);
    }
}

void PhysicsWorld::dropStaleTouches(CollisionBody& body) {
    // A changed body has just had every pair it still overlaps tested; the rest have ended. (A
    // moving body's old box is part of its swept one, so only a placement or a body leaving the
    // trigger rule leaves pairs untested.)
    m_touches.removeIf(body.touching, [&](const TouchPool::Entry& e) {
        if (e.step == m_step) return false;
        m_touches.remove(e.partner->touching, &body);
        return true;
    });
}

} // namespace platform::physics
