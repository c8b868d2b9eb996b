#include "platform/core/rotation.h"

#include <cmath>
#include <limits>

#include "platform/core/det_math.h"

namespace platform::core {

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::quat angleAxis(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    return glm::quat(detmath::cos(half), axis * detmath::sin(half));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat to = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        to = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
        // sin(angle) is near zero: the arc is a straight line to float precision.
        return glm::quat(glm::mix(a.w, to.w, t), glm::mix(a.x, to.x, t), glm::mix(a.y, to.y, t), glm::mix(a.z, to.z, t));
    }
    const float angle = detmath::acos(cosTheta);
    return (detmath::sin((1.0f - t) * angle) * a + detmath::sin(t * angle) * to) / detmath::sin(angle);
}

float wrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // fmod can return 360 - epsilon that rounds to 360 when added; keep the range half-open.
    if (w >= 360.0f) w -= 360.0f;
    if (w == 0.0f) w = 0.0f; // no "-0" in dumps
    return w;
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    // For M = Ry Rx Rz: M[1][2] (row 1, column 2) = -sin(x), M[0][2] = sin(y)cos(x),
    // M[2][2] = cos(y)cos(x), M[1][0] = cos(x)sin(z), M[1][1] = cos(x)cos(z). glm is column-major.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = -at(1, 2);
    float x, y, z;
    if (std::abs(sx) > 0.99999f) {
        x = std::copysign(glm::half_pi<float>(), sx);
        z = 0;
        y = detmath::atan2(-at(2, 0), at(0, 0));
    } else {
        x = detmath::asin(sx);
        y = detmath::atan2(at(0, 2), at(2, 2));
        z = detmath::atan2(at(1, 0), at(1, 1));
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::quat quatFromAxisAngle(const glm::vec3& axis, float degrees) {
    return angleAxis(glm::radians(degrees), glm::normalize(axis));
}

} // namespace platform::core
