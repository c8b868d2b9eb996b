// Closed-form overlap tests for the shapes colliders are made of: segments rounded by a radius
// (a sphere is a segment of length 0, a capsule its axis) and oriented boxes. They stand in for
// the general convex solver wherever both shapes are of these kinds. Touching counts as
// overlapping. Private to the physics world.
#pragma once

#include <algorithm>
#include <array>
#include <utility>

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

namespace platform::physics {

// Squared distance from the point p to the box [-h, h].
inline btScalar pointBoxDistance2(const btVector3& p, const btVector3& h) {
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar out = p[i] < -h[i] ? -h[i] - p[i] : (p[i] > h[i] ? p[i] - h[i] : btScalar(0));
        d2 += out * out;
    }
    return d2;
}

// Squared distance from the segment p + t v (t in [0, 1]) to the box [-h, h]. The squared
// distance is convex and piecewise quadratic in t, with pieces bounded where a coordinate of the
// point crosses a face plane; the least of each piece is found in closed form.
inline btScalar segmentBoxDistance2(const btVector3& p, const btVector3& v, const btVector3& h) {
    std::array<btScalar, 8> cuts{};
    int n = 0;
    cuts[static_cast<size_t>(n++)] = 0;
    for (int i = 0; i < 3; ++i) {
        if (v[i] == 0) continue;
        for (btScalar face : {-h[i], h[i]}) {
            const btScalar t = (face - p[i]) / v[i];
            if (t > 0 && t < 1) cuts[static_cast<size_t>(n++)] = t;
        }
    }
    cuts[static_cast<size_t>(n++)] = 1;
    for (int i = 1; i < n; ++i) // at most eight: an insertion sort
        for (int j = i; j > 0 && cuts[static_cast<size_t>(j)] < cuts[static_cast<size_t>(j - 1)]; --j)
            std::swap(cuts[static_cast<size_t>(j)], cuts[static_cast<size_t>(j - 1)]);
    auto at = [&](btScalar t) {
        btScalar d2 = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = p[i] + v[i] * t;
            const btScalar out = x < -h[i] ? -h[i] - x : (x > h[i] ? x - h[i] : btScalar(0));
            d2 += out * out;
        }
        return d2;
    };
    btScalar best = at(0);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = cuts[static_cast<size_t>(k)], t1 = cuts[static_cast<size_t>(k + 1)];
        // Inside the piece each coordinate is either inside its slab (no contribution) or beyond
        // the same face throughout: a quadratic whose least is taken in closed form.
        const btScalar mid = (t0 + t1) * btScalar(0.5);
        btScalar a = 0, b = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = p[i] + v[i] * mid;
            btScalar face;
            if (x < -h[i]) face = -h[i];
            else if (x > h[i]) face = h[i];
            else continue;
            a += v[i] * v[i];
            b += (p[i] - face) * v[i];
        }
        btScalar t = a > 0 ? -b / a : t0;
        t = std::clamp(t, t0, t1);
        best = std::min({best, at(t), at(t1)});
    }
    return best;
}

// Squared distance between the segments [p1, q1] and [p2, q2].
inline btScalar segmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                        const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    constexpr btScalar kTiny = btScalar(1e-12);
    btScalar s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return r.length2();
    if (a <= kTiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return (p1 + d1 * s - (p2 + d2 * t)).length2();
}

// An oriented box: centre, axes (the columns of `axes`) and half extents along them.
struct OrientedBox {
    btVector3 centre;
    btMatrix3x3 axes;
    btVector3 half;
};

// Whether two oriented boxes overlap, by the fifteen separating axes of two boxes.
inline bool boxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    constexpr btScalar kParallel = btScalar(1e-6);
    btScalar r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = a.axes.getColumn(i).dot(b.axes.getColumn(j));
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    const btVector3 d = b.centre - a.centre;
    const btScalar t[3] = {d.dot(a.axes.getColumn(0)), d.dot(a.axes.getColumn(1)), d.dot(a.axes.getColumn(2))};
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::abs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const btScalar rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

} // namespace platform::physics
