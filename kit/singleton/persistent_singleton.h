// A singleton base whose instance survives scene loads: its object is kept from one scene to the
// next and destroyed when the application quits.
#pragma once

#include "kit/singleton/persistent_singleton_registry.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace Reusable::Singleton {

template <class T>
class PersistentSingleton : public platform::core::Behaviour {
public:
    // The registered instance, whichever scene is current; empty before the first one is created
    // and once its object is gone.
    static platform::core::Ref<T> Instance() {
        platform::core::Engine* engine = platform::core::Engine::current();
        if (!engine) return {};
        auto* registry = engine->findService<PersistentSingletonRegistry>();
        return registry ? registry->template find<T>() : platform::core::Ref<T>();
    }

    // Registers or destroys as the per-scene base does, then keeps the object across loads.
    void onCreate() final {
        PersistentSingletonRegistry& registry = PersistentSingletonRegistry::of(engine());
        T* first = object().template get<T>();
        if (!first) first = static_cast<T*>(this);
        platform::core::Ref<T> registered = registry.template find<T>();
        if (!registered) registry.template set<T>(*first);
        else if (registered.get() != first) engine().destroy(object());
        // Only whole hierarchies move to the next scene; a child marked alone would be freed
        // with its parent's scene.
        if (object().transform().parent()) {
            log().warning("PersistentSingleton: " + object().path() +
                          " is not a root object; it is moved to the root so that it survives scene loads");
            object().transform().setParent(nullptr, true);
        }
        object().setPersistent(true);
    }

    // Destroys its own object; overriders call it.
    void onQuit() override { engine().destroy(object()); }
};

} // namespace Reusable::Singleton
