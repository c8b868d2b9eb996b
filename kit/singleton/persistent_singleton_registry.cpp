/*
 * Creates the registry service on demand and reports its live instances for state dumps.
 */
#include "kit/singleton/persistent_singleton_registry.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene_object.h"

namespace Reusable::Singleton {

PersistentSingletonRegistry& PersistentSingletonRegistry::of(platform::core::Engine& engine) {
    // Looked up before adding, so later calls share the instances already registered.
    if (auto* found = engine.findService<PersistentSingletonRegistry>()) return *found;
    return engine.addService<PersistentSingletonRegistry>();
}

void PersistentSingletonRegistry::dumpState(nlohmann::json& dump) const {
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [type, instance] : m_instances)
        if (const platform::core::Component* c = instance.get()) list[c->typeName()] = c->object().path();
    // The key is left out altogether when no instance is alive.
    if (!list.empty()) dump["persistentSingletons"] = std::move(list);
}

} // namespace Reusable::Singleton
