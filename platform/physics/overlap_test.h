// Exact overlap tests between two collision bodies on Bullet's GJK: at the end of the step, and
// over the step's motion, as a swept hull of the faster body taken in the frame of the other.
// Private to the physics world.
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
    Overlap test(const CollisionBody& a, const CollisionBody& b);

private:
    bool overlapNow(const CollisionBody& a, const CollisionBody& b) const;
    bool overlapSwept(const CollisionBody& mover, const CollisionBody& other, const btVector3& shift);

    PointHull m_swept{16};
};

} // namespace platform::physics
