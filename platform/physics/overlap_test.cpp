#include "platform/physics/overlap_test.h"

#include <algorithm>
#include <array>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/primitive_tests.h"

namespace platform::physics {

namespace {

bool boxesOverlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
    return aMin.x() <= bMax.x() && bMin.x() <= aMax.x() && aMin.y() <= bMax.y() && bMin.y() <= aMax.y() &&
           aMin.z() <= bMax.z() && bMin.z() <= aMax.z();
}

// Touching counts as overlapping. GJK works on the unrounded cores; the margins are added after.
bool shapesOverlap(const btConvexShape& a, const btTransform& at, btScalar aMargin, const btConvexShape& b,
                   const btTransform& bt, btScalar bMargin) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = bt.getOrigin() - at.getOrigin();
    // False when the cores intersect, or when they touch too closely for GJK to tell.
    if (!btGjkEpaSolver2::Distance(&a, at, &b, bt, guess, result)) return true;
    return result.distance <= aMargin + bMargin;
}

// A body whose points kept their place relative to the other one made no motion to sweep.
bool stillRelativeTo(const CollisionBody& body, const btVector3& shift) {
    if (body.lastPointCount != body.pointCount || body.lastMargin != body.margin) return false;
    constexpr btScalar kRest = btScalar(1e-10);
    for (int i = 0; i < body.pointCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        if ((body.lastPoints[k] + shift - body.points[k]).length2() > kRest) return false;
    }
    return true;
}

// A round body's core as a segment (a sphere's is of length 0).
struct Segment {
    btVector3 from, to;
};
Segment segmentOf(const CollisionBody& body) {
    return {body.points[0], body.points[static_cast<size_t>(body.pointCount > 1 ? 1 : 0)]};
}

// The segment [from, to] rounded by `radius` against a body's shape at this step.
bool roundSegmentTouches(const btVector3& from, const btVector3& to, btScalar radius, const CollisionBody& other) {
    if (other.kind == ShapeKind::Round) {
        const Segment s = segmentOf(other);
        const btScalar reach = radius + other.margin;
        return segmentSegmentDistance2(from, to, s.from, s.to) <= reach * reach;
    }
    // In the box's own frame, where it is [-half, half].
    const btTransform toBox = other.pose.inverse();
    const btVector3 p = toBox(from);
    const btVector3 v = toBox.getBasis() * (to - from);
    // The cheap answers first: the segment's box wholly beyond a face slab, or an end within
    // reach. Either decides as the full test would.
    const btVector3 q = p + v;
    const btVector3& h = other.half;
    for (int i = 0; i < 3; ++i)
        if (std::min(p[i], q[i]) - radius > h[i] || std::max(p[i], q[i]) + radius < -h[i]) return false;
    const btScalar reach2 = radius * radius;
    if (pointBoxDistance2(p, h) <= reach2 || pointBoxDistance2(q, h) <= reach2) return true;
    return segmentBoxDistance2(p, v, h) <= reach2;
}

OrientedBox boxOf(const CollisionBody& body) { return {body.pose.getOrigin(), body.pose.getBasis(), body.half}; }

// Whether the points (rounded by `radius`) lie wholly beyond one face slab of the box: a proof
// that they do not meet it, found or not.
bool separatedByBoxAxes(const btVector3* points, int count, btScalar radius, const CollisionBody& box) {
    const btTransform toBox = box.pose.inverse();
    btVector3 lo = toBox(points[0]), hi = lo;
    for (int i = 1; i < count; ++i) {
        const btVector3 p = toBox(points[i]);
        lo.setMin(p);
        hi.setMax(p);
    }
    for (int i = 0; i < 3; ++i)
        if (lo[i] - radius > box.half[i] || hi[i] + radius < -box.half[i]) return true;
    return false;
}

// Whether the points (rounded by `radius`), given relative to the box's centre, lie wholly beyond
// the box along `axis`: another proof that they do not meet it.
bool separatedAlong(const btVector3& axis, const btVector3* points, int count, btScalar radius, const CollisionBody& box) {
    const btScalar length2 = axis.length2();
    if (length2 < btScalar(1e-12)) return false;
    const btVector3 n = axis / btSqrt(length2);
    btScalar lo = n.dot(points[0]), hi = lo;
    for (int i = 1; i < count; ++i) {
        const btScalar d = n.dot(points[i]);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    const btMatrix3x3& b = box.pose.getBasis();
    const btScalar reach = std::abs(n.dot(b.getColumn(0))) * box.half.x() + std::abs(n.dot(b.getColumn(1))) * box.half.y() +
                           std::abs(n.dot(b.getColumn(2))) * box.half.z();
    return lo - radius > reach || hi + radius < -reach;
}

// The sweep of a segment (start a0-b0, end a1-b1, relative to the box's centre) rounded by
// `radius`, kept out of the box along the axes its faces do not cover: the plane of the sweep,
// and the segment's direction and its motion crossed with each box axis.
bool sweepSeparatedFromBox(const btVector3* hull, btScalar radius, const CollisionBody& box) {
    const btVector3 along = hull[1] - hull[0];
    const btVector3 motion = hull[2] - hull[0];
    if (separatedAlong(along.cross(motion), hull, 4, radius, box)) return true;
    const btMatrix3x3& b = box.pose.getBasis();
    for (int k = 0; k < 3; ++k) {
        const btVector3 axis = b.getColumn(k);
        if (separatedAlong(along.cross(axis), hull, 4, radius, box)) return true;
        if (separatedAlong(motion.cross(axis), hull, 4, radius, box)) return true;
    }
    return false;
}

} // namespace

Overlap OverlapTester::test(CollisionBody& a, CollisionBody& b) {
    if (!boxesOverlap(a.sweptMin, a.sweptMax, b.sweptMin, b.sweptMax)) return {};
    if (overlapNow(a, b)) return {true, true};
    // Sweep the faster body, in the frame of the slower one: two bodies travelling together
    // (a stack of bottles carried by the run) never sweep into each other.
    const bool aFaster = a.displacement().length2() >= b.displacement().length2();
    CollisionBody& mover = aFaster ? a : b;
    CollisionBody& other = aFaster ? b : a;
    const btVector3 shift = other.displacement();
    if (stillRelativeTo(mover, shift)) return {};
    return {overlapSwept(mover, other, shift), false};
}

bool OverlapTester::overlapNow(CollisionBody& a, CollisionBody& b) const {
    if (!boxesOverlap(a.aabbMin, a.aabbMax, b.aabbMin, b.aabbMax)) return false;
    if (a.kind == ShapeKind::Round) {
        const Segment s = segmentOf(a);
        return roundSegmentTouches(s.from, s.to, a.margin, b);
    }
    if (b.kind == ShapeKind::Round) {
        const Segment s = segmentOf(b);
        return roundSegmentTouches(s.from, s.to, b.margin, a);
    }
    return physics::boxesOverlap(boxOf(a), boxOf(b));
}

bool OverlapTester::overlapSwept(const CollisionBody& mover, CollisionBody& other, const btVector3& shift) {
    // The hull of the mover's start (moved along with the other body) and end poses, relative to
    // the other body's origin to keep float precision far down the track.
    const btVector3 origin = other.pose.getOrigin();
    std::array<btVector3, 16> hull;
    int n = 0;
    for (int i = 0; i < mover.lastPointCount; ++i)
        hull[static_cast<size_t>(n++)] = mover.lastPoints[static_cast<size_t>(i)] + shift - origin;
    for (int i = 0; i < mover.pointCount; ++i)
        hull[static_cast<size_t>(n++)] = mover.points[static_cast<size_t>(i)] - origin;
    const btScalar margin = std::max(mover.lastMargin, mover.margin);

    btVector3 lo = hull[0], hi = hull[0];
    for (int i = 1; i < n; ++i) {
        lo.setMin(hull[static_cast<size_t>(i)]);
        hi.setMax(hull[static_cast<size_t>(i)]);
    }
    const btVector3 round(margin, margin, margin);
    if (!boxesOverlap(lo - round + origin, hi + round + origin, other.aabbMin, other.aabbMax)) return false;

    const bool roundMover = mover.kind == ShapeKind::Round && mover.lastPointCount <= 2 && mover.lastMargin == mover.margin;
    if (roundMover) {
        // A sphere's sweep is a capsule: exact. A capsule's is decided here when the path of one
        // of its ends touches, or when the box's faces keep the whole hull out.
        const int start = mover.lastPointCount;
        const btVector3 a0 = hull[0] + origin, aEnd = hull[static_cast<size_t>(start)] + origin;
        if (mover.pointCount == 1 && mover.lastPointCount == 1) return roundSegmentTouches(a0, aEnd, margin, other);
        if (roundSegmentTouches(a0, aEnd, margin, other)) return true;
        if (mover.pointCount == 2 && mover.lastPointCount == 2 &&
            roundSegmentTouches(hull[1] + origin, hull[3] + origin, margin, other))
            return true;
    }
    if (other.kind == ShapeKind::Box) {
        std::array<btVector3, 16> world;
        for (int i = 0; i < n; ++i) world[static_cast<size_t>(i)] = hull[static_cast<size_t>(i)] + origin;
        if (separatedByBoxAxes(world.data(), n, margin, other)) return false;
        if (roundMover && n == 4 && sweepSeparatedFromBox(hull.data(), margin, other)) return false;
    }
    m_swept.setPoints(hull.data(), n, margin);
    const btTransform at(btQuaternion::getIdentity(), origin);
    return shapesOverlap(m_swept, at, margin, other.hull(), other.pose, other.margin);
}

} // namespace platform::physics
