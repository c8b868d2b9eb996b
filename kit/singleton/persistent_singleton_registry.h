// The engine-level registry behind PersistentSingleton: its instances outlive their scene, so
// they cannot be kept in a scene's own registry.
#pragma once

#include <typeindex>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/engine_service.h"
#include "platform/core/ref.h"

namespace Reusable::Singleton {

class PersistentSingletonRegistry : public platform::core::EngineService {
public:
    // The engine's registry, added on first use.
    static PersistentSingletonRegistry& of(platform::core::Engine& engine);

    // The registered instance of T (empty when none was registered or its object is gone).
    template <class T>
    platform::core::Ref<T> find() const {
        auto it = m_instances.find(std::type_index(typeid(T)));
        if (it == m_instances.end()) return {};
        return platform::core::Ref<T>(static_cast<T*>(it->second.get()));
    }
    template <class T>
    void set(T& instance) {
        m_instances[std::type_index(typeid(T))] = platform::core::Ref<platform::core::Component>(&instance);
    }

    // Adds "persistentSingletons": each live instance's type and object path.
    void dumpState(nlohmann::json& dump) const override;

private:
    std::unordered_map<std::type_index, platform::core::Ref<platform::core::Component>> m_instances;
};

} // namespace Reusable::Singleton
