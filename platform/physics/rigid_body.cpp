/*
 * Ties a rigid body's place in the physics world's list to its being enabled; the motion itself is
 * worked out by the world's step.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics_world.h"

namespace platform::physics {

RigidBody::~RigidBody() {
    // The world keeps a raw pointer to this body, which would dangle after destruction.
    if (m_world) m_world->removeRigidBody(*this);
}

void RigidBody::onEnable() {
    if (PhysicsWorld* world = engine().findService<PhysicsWorld>()) world->addRigidBody(*this);
}

void RigidBody::onDisable() {
    if (m_world) m_world->removeRigidBody(*this);
}

} // namespace platform::physics

SCENTSTACK_REGISTER(platform::physics::RigidBody, platform::core::Component, "RigidBody")

void platform::physics::RigidBody::describe(core::TypeBuilder<RigidBody>& t) {
    SCENTSTACK_FIELDS(t, useGravity, velocity, isKinematic);
}
