// Euler angles in degrees and quaternions on the engine's axes: angles apply about z, then x,
// then y (R = Ry * Rx * Rz); a positive turn about y takes +z towards +x. Every helper computes
// with the engine's own trigonometry (det_math.h), so rotations come out the same on every
// platform: game code uses these in place of glm's angleAxis, slerp and Euler conversions, which
// call the C library's.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::core {

// Rotation of Euler angles `degrees` (x, y, z).
glm::quat quatFromEuler(const glm::vec3& degrees);
// Euler angles of `q`, each in [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& q);
// Rotation by `degrees` about `axis` (need not be normalised).
glm::quat quatFromAxisAngle(const glm::vec3& axis, float degrees);
// Rotation by `radians` about the unit vector `axis` (glm::angleAxis's contract).
glm::quat angleAxis(float radians, const glm::vec3& axis);
// Spherical interpolation from `a` (t = 0) to `b` (t = 1) along the shorter arc, falling back to
// a linear blend of the components when the two are almost the same (glm::slerp's contract).
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
// Angles wrapped into [0, 360).
float wrapDegrees(float degrees);

} // namespace platform::core
