// Euler angles in degrees and quaternions on the engine's axes: angles apply about z, then x,
// then y (R = Ry * Rx * Rz); a positive turn about y takes +z towards +x.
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
// Angles wrapped into [0, 360).
float wrapDegrees(float degrees);

} // namespace platform::core
