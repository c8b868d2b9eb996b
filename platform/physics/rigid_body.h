// A rigid body: lets the physics step move its object by its velocity, with gravity added to the
// velocity when `useGravity` holds. There is no collision response: contacts are triggers only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform::physics {

class PhysicsWorld;

class RigidBody final : public core::Component {
    SCENTSTACK_TYPE(RigidBody)

public:
    bool useGravity = true;
    // World units per second; the step integrates it and writes it back.
    glm::vec3 velocity{0.0f};
    // Moved by game code only: the step neither accelerates nor moves a kinematic body.
    bool isKinematic = false;

    static void describe(core::TypeBuilder<RigidBody>& t);

    // Leaves the world if it is still in it (it normally left at onDisable).
    ~RigidBody() override;

    // Joins the engine's physics world, if one is installed: the next step moves it.
    void onEnable() override;
    // Leaves the world: the step no longer moves it.
    void onDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_world = nullptr; // set while registered, which the world outlives
    int m_index = -1;
};

} // namespace platform::physics
