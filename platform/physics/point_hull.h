// A Bullet convex hull of a few points that can be rewritten in place, so that moving or scaling
// a shape every frame never allocates. Only the distance solver reads it: its local bounds are
// never computed.
#pragma once

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

namespace platform::physics {

ATTRIBUTE_ALIGNED16(class) PointHull : public btConvexHullShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // Room for `capacity` points; starts as the single point at the origin.
    explicit PointHull(int capacity) {
        m_unscaledPoints.reserve(capacity);
        addPoint(btVector3(0, 0, 0), false);
    }

    // Replaces the points (at most the capacity) and the rounding margin.
    void setPoints(const btVector3* points, int count, btScalar margin) {
        m_unscaledPoints.resize(count);
        for (int i = 0; i < count; ++i) m_unscaledPoints[i] = points[i];
        setMargin(margin);
    }
};

} // namespace platform::physics
