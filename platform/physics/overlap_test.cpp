#include "platform/physics/overlap_test.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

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

} // namespace

Overlap OverlapTester::test(const CollisionBody& a, const CollisionBody& b) {
    if (!boxesOverlap(a.sweptMin, a.sweptMax, b.sweptMin, b.sweptMax)) return {};
    if (overlapNow(a, b)) return {true, true};
    // Sweep the faster body, in the frame of the slower one: two bodies travelling together
    // (a stack of bottles carried by the run) never sweep into each other.
    const bool aFaster = a.displacement().length2() >= b.displacement().length2();
    const CollisionBody& mover = aFaster ? a : b;
    const CollisionBody& other = aFaster ? b : a;
    const btVector3 shift = other.displacement();
    if (stillRelativeTo(mover, shift)) return {};
    return {overlapSwept(mover, other, shift), false};
}

bool OverlapTester::overlapNow(const CollisionBody& a, const CollisionBody& b) const {
    return boxesOverlap(a.aabbMin, a.aabbMax, b.aabbMin, b.aabbMax) &&
           shapesOverlap(a.shape, a.pose, a.margin, b.shape, b.pose, b.margin);
}

bool OverlapTester::overlapSwept(const CollisionBody& mover, const CollisionBody& other, const btVector3& shift) {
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

    m_swept.setPoints(hull.data(), n, margin);
    const btTransform at(btQuaternion::getIdentity(), origin);
    return shapesOverlap(m_swept, at, margin, other.shape, other.pose, other.margin);
}

} // namespace platform::physics
