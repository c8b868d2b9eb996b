#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics_world.h"

namespace platform::physics {

Collider::~Collider() {
    // Only reachable if a scene were freed without its teardown: the world must not keep us.
    if (m_world) m_world->removeCollider(*this);
}

void Collider::onEnable() {
    if (PhysicsWorld* world = engine().findService<PhysicsWorld>()) world->addCollider(*this);
}

void Collider::onDisable() {
    if (m_world) m_world->removeCollider(*this);
}

void Collider::resetSweep() {
    if (m_world) m_world->resetSweep(*this);
}

} // namespace platform::physics

SCENTSTACK_REGISTER(platform::physics::Collider, platform::core::Component, "Collider")

void platform::physics::Collider::describe(core::TypeBuilder<Collider>& t) { SCENTSTACK_FIELDS(t, center, isTrigger); }
