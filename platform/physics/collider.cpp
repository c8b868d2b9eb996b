/*
 * Ties a collider's life and field changes to the physics world. Enabling looks the world up and
 * joins it; from then on m_world routes setter changes, sweep resets and removal there, and while
 * it is null they touch only the collider itself.
 */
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

// Unlike the setters, this has no old value to compare with, so it notifies unconditionally.
void Collider::onEdited() { shapeChanged(); }

void Collider::setCenter(const glm::vec3& center) {
    if (center == m_center) return;
    m_center = center;
    shapeChanged();
}

void Collider::setIsTrigger(bool isTrigger) {
    if (isTrigger == m_isTrigger) return;
    m_isTrigger = isTrigger;
    shapeChanged();
}

void Collider::setLayer(int layer) {
    if (layer == m_layer) return;
    m_layer = layer;
    shapeChanged();
}

void Collider::setIgnoreLayers(uint32_t layers) {
    if (layers == ignoreLayers()) return;
    // Bit 31 makes the stored int negative; ignoreLayers() casts it back to the same mask.
    m_ignoreLayers = static_cast<int>(layers);
    shapeChanged();
}

std::string Collider::layerProblem() const {
    // The out-of-range value stays in m_layer: 40 is reported here, while layerBit() yields bit 0.
    if (m_layer >= 0 && m_layer < kLayerCount) return {};
    return "layer " + std::to_string(m_layer) + " is outside 0.." + std::to_string(kLayerCount - 1) + "; 0 is used";
}

// Changes made outside the world aren't lost, since CollisionBody::attach marks the shape for
// reading.
void Collider::shapeChanged() {
    if (m_world) m_world->shapeChanged(*this);
}

void Collider::resetSweep() {
    if (m_world) m_world->resetSweep(*this);
}

} // namespace platform::physics

SCENTSTACK_REGISTER(platform::physics::Collider, platform::core::Component, "Collider")

void platform::physics::Collider::describe(core::TypeBuilder<Collider>& t) { 
    t.field("center", &Collider::m_center);
    t.field("isTrigger", &Collider::m_isTrigger);
    t.field("layer", &Collider::m_layer);
    t.field("ignoreLayers", &Collider::m_ignoreLayers);
}
