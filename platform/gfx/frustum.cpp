#include "platform/gfx/frustum.h"

#include <cmath>

namespace platform::gfx {

Frustum::Frustum(const glm::mat4& m) {
    // A point is in view where -w <= x, y, z <= w in clip space: each side is row 3 plus or minus
    // one of the other rows of the matrix (glm stores columns, so a row is m[c][r] across c).
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        m_planes[static_cast<size_t>(axis * 2)] = w + row(axis);
        m_planes[static_cast<size_t>(axis * 2 + 1)] = w - row(axis);
    }
    for (glm::vec4& p : m_planes) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::sees(const glm::vec3& centre, const glm::vec3& halfExtents) const {
    for (const glm::vec4& p : m_planes) {
        const glm::vec3 n(p);
        // The box's reach towards the plane's inside: its half extents projected on the normal.
        const float reach = std::abs(n.x) * halfExtents.x + std::abs(n.y) * halfExtents.y + std::abs(n.z) * halfExtents.z;
        if (glm::dot(n, centre) + p.w < -reach) return false;
    }
    return true;
}

bool Frustum::sees(const glm::mat4& model, const glm::vec3& localCentre, const glm::vec3& localHalfExtents) const {
    // The world box that holds the transformed local box, whatever the rotation, scale or shear.
    const glm::mat3 linear(model);
    glm::vec3 half(0.0f);
    for (int c = 0; c < 3; ++c) half += glm::abs(linear[c]) * localHalfExtents[c];
    return sees(glm::vec3(model * glm::vec4(localCentre, 1.0f)), half);
}

} // namespace platform::gfx
