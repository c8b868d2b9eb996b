// Exact overlap tests between two collision bodies: at the end of the step, and over the step's
// motion, as a swept hull of the faster body taken in the frame of the other. Closed-form tests
// for spheres, capsules and boxes decide what they can; Bullet's GJK decides the rest. Private to
// the physics world.
#pragma once

#include "platform/physics/collision_body.h"
#include "platform/physics/point_hull.h"

namespace platform::physics {

struct Overlap {
    bool during = false; // at some moment of the step
    bool atEnd = false;  // at the end of the step
};

class OverlapTester {
public:
    // Both bodies synced for this step.
    Overlap test(CollisionBody& a, CollisionBody& b);
    // Whether they overlap at the end of the step: all a pair that overlapped at the end of the
    // last one needs (it overlapped at the start of this one, so no sweep can tell more).
    bool atEnd(CollisionBody& a, CollisionBody& b) const { return overlapNow(a, b); }

private:
    bool overlapNow(CollisionBody& a, CollisionBody& b) const;
    bool overlapSwept(const CollisionBody& mover, CollisionBody& other, const btVector3& shift);

    PointHull m_swept{16};
};

} // namespace platform::physics
