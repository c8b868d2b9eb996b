// The per-scene singleton base of the kit's managers: one registered instance per class and
// scene, reached through the static Instance(); a second one destroys its own object.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace Reusable::Singleton {

template <class T>
class NonPersistentSingleton : public platform::core::Behaviour {
public:
    // The instance registered in the current scene. Empty before one is created and once its
    // object is gone, so the next scene's first instance takes over without anyone clearing it.
    static platform::core::Ref<T> Instance() {
        platform::core::Engine* engine = platform::core::Engine::current();
        if (!engine) return {};
        return engine->scene().template singleton<T>();
    }

    // The creation step: registers the first T of this object, or destroys a duplicate's object
    // at the end of the frame. Overriders call it first; their own work then runs even for a
    // duplicate.
    void onCreate() override {
        platform::core::Scene& own = scene();
        T* first = object().template get<T>();
        if (!first) first = static_cast<T*>(this);
        platform::core::Ref<T> registered = own.template singleton<T>();
        if (!registered) {
            own.template setSingleton<T>(*first);
            return;
        }
        // Compared with the first T of this object, not with this behaviour: a second T on the
        // registered instance's own object must not take that instance down with it.
        if (registered.get() != first) engine().destroy(object());
    }
};

} // namespace Reusable::Singleton
