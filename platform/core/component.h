// Base of everything attached to a scene object: the game's behaviours and the engine's own
// components. Owned by its object; carries its own enabled flag and its lifecycle state.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/reflected.h"

namespace platform::core {

class SceneObject;
class Scene;
class Engine;
class Transform;

// Which of a component's hooks have run. Enabled means onEnable ran and onDisable has not since.
enum class LifeState : uint8_t {
    Attached, // on its object; no hook has run
    Created,  // onCreate ran; not enabled and not started
    Enabled,  // enabled, onStart still due
    Running,  // enabled and started
    Paused,   // started, then disabled
};

// How far a component's destruction has gone.
enum class Ending : uint8_t {
    None,      // alive
    Requested, // handles are empty; its onDisable and onDestroy run at the frame's flush
    Done,      // those hooks have run; it is freed with the flush
};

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
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onQuit() {}
    virtual void onEdited() {}

    // True for a component that makes its object and everything under it part of the UI layer
    // (a canvas): while the engine is paused, the UI layer's behaviours and tweens run on.
    virtual bool startsUiLayer() const { return false; }

    LifeState lifeState() const { return m_state; }
    Ending ending() const { return m_ending; }
    bool created() const { return m_state != LifeState::Attached; }
    bool started() const { return m_state == LifeState::Running || m_state == LifeState::Paused; }
    // onEnable has run and onDisable has not since.
    bool enableSeen() const { return m_state == LifeState::Enabled || m_state == LifeState::Running; }
    // Destruction has been requested (of this component or its object).
    bool destroyRequested() const { return m_ending != Ending::None; }
    // Position in its scene's creation order: the order hooks run in.
    uint64_t order() const { return m_order; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneBuilder;
    friend class Scene;

    SceneObject* m_object = nullptr;
    uint64_t m_order = 0;
    bool m_enabled = true;
    LifeState m_state = LifeState::Attached;
    Ending m_ending = Ending::None;
};

} // namespace platform::core
