// The volume a camera sees, as six planes taken from its view-projection matrix, and the test of
// a world-space box against it that the renderer culls objects with.
#pragma once

#include <array>

#include <glm/glm.hpp>

namespace platform::gfx {

class Frustum {
public:
    Frustum() = default;
    // The volume of `viewProjection` (clip space -w..w on every axis, as GL has it).
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box of `centre` and `halfExtents` (world space, axis-aligned) lies
    // wholly outside one of the planes; a box that merely touches the volume counts as seen.
    bool sees(const glm::vec3& centre, const glm::vec3& halfExtents) const;
    // The same for the local box `localCentre`/`localHalfExtents` carried into the world by `model`.
    bool sees(const glm::mat4& model, const glm::vec3& localCentre, const glm::vec3& localHalfExtents) const;

private:
    std::array<glm::vec4, 6> m_planes{}; // xyz inward normal, w offset: inside where dot(n, p) + w >= 0
};

} // namespace platform::gfx
