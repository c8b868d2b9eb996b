// Base of everything attached to a scene object: the game's behaviours and the engine's own
// components. Owned by its object; carries its own enabled flag and its lifecycle state.
#pragma once

#include <string>

#include "platform/core/reflected.h"

namespace platform::physics {
class Collider;
}

namespace platform::core {

class SceneObject;
class Scene;
class Engine;
class Transform;

class Component : public Reflected {
    SCENTSTACK_TYPE(Component)

public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return m_enabled; }
    // Runs onEnable or onDisable when the change is visible (the object is active in the hierarchy).
    void setEnabled(bool enabled);
    // Both this component's flag and its object's hierarchy are on, and it is not being destroyed.
    bool isActiveAndEnabled() const;

    // Hooks, called by the engine only while both flags hold (onDisable when one stops holding).
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onTriggerBegin(platform::physics::Collider& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onQuit() {}
    virtual void onEdited() {}

    bool created() const { return m_created; }
    bool started() const { return m_started; }
    // Destruction has been requested (of this component or its object).
    bool destroyRequested() const { return m_destroyRequested; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneBuilder;
    friend class Scene;

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;     // onCreate has run
    bool m_enableSeen = false;  // onEnable has run and onDisable has not since
    bool m_started = false;     // onStart has run
    bool m_destroyRequested = false;
    bool m_destroyHooksRun = false; // onDisable/onDestroy of the destruction have run
};

} // namespace platform::core
