// Delivering the contacts of a step, after the collision step is over: callbacks may move,
// create, disable or destroy objects, and may even load a scene, without corrupting it.
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/trigger_listener.h"

namespace platform::physics {

bool PhysicsWorld::live(const Collider& collider) const {
    return collider.m_world == this && collider.m_body >= 0 && collider.isActiveAndEnabled();
}

TriggerListener* PhysicsWorld::listenerOf(core::Component* c) {
    // Where the listener lies in an object is fixed by its class: the cross-cast, which costs
    // more than the rest of a delivery, runs once per class.
    const std::type_info* type = &typeid(*c);
    for (const ListenerOffset& known : m_listenerOffsets) {
        if (known.type != type) continue;
        if (!known.listener) return nullptr;
        return reinterpret_cast<TriggerListener*>(reinterpret_cast<char*>(c) + known.offset);
    }
    auto* listener = dynamic_cast<TriggerListener*>(c);
    const std::ptrdiff_t offset = listener ? reinterpret_cast<char*>(listener) - reinterpret_cast<char*>(c) : 0;
    m_listenerOffsets.push_back({type, offset, listener != nullptr});
    return listener;
}

void PhysicsWorld::deliverContacts(core::Engine& engine) {
    // Contacts were sorted by the colliders' serials: the same scene gives the same order.
    for (const Contact& contact : m_contacts) {
        if (!deliverTo(engine, *contact.first, *contact.second)) break;
        if (!deliverTo(engine, *contact.second, *contact.first)) break;
    }
    m_contacts.clear();
}

bool PhysicsWorld::deliverTo(core::Engine& engine, Collider& receiver, Collider& other) {
    const uint64_t generation = m_sceneGeneration;
    core::SceneObject& object = receiver.object();
    // Components that a callback adds take no part in this contact.
    const size_t count = object.components().size();
    for (size_t i = 0; i < count; ++i) {
        // A contact lives only while both colliders do: one destroyed, disabled or deactivated
        // by an earlier callback ends it for everyone after.
        if (!live(receiver) || !live(other)) return true;
        core::Component* c = object.components()[i].get();
        TriggerListener* listener = listenerOf(c);
        if (!listener || !c->isActiveAndEnabled()) continue;
        engine.guarded(c, "onTriggerBegin", [listener, &other] { listener->onTriggerBegin(other); });
        // A scene load or quit inside the callback freed this scene: nothing of it may be touched.
        if (m_sceneGeneration != generation || engine.hasQuit()) return false;
    }
    return true;
}

} // namespace platform::physics
