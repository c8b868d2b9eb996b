// The tunables of the physics step, each with its default, in one table.
#pragma once

#include <glm/glm.hpp>

namespace platform::physics {

struct PhysicsSettings {
    // Acceleration of every non-kinematic rigid body that uses gravity (units per second squared).
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

} // namespace platform::physics
