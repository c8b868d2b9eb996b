// A scene object: name, tag, active flag, transform and an ordered list of owned components.
// Owned by its scene; everything else holds it through Ref<SceneObject>.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/liveness.h"
#include "platform/core/transform.h"

namespace platform::core {

class Scene;
class Engine;

class SceneObject : public Live {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    // This object and every ancestor are active.
    bool activeInHierarchy() const;
    // Runs the enable or disable hooks of the hierarchy below when its visible state changes.
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& scene() const { return *m_scene; }
    Engine& engine() const;

    // First component of type T (enabled or not), or null. The pointer is for use within one call.
    template <class T>
    T* get() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
        return nullptr;
    }
    // First component of type T on this object or any descendant, depth first.
    template <class T>
    T* getInChildren() const {
        if (T* t = get<T>()) return t;
        for (size_t i = 0; i < m_transform.childCount(); ++i)
            if (T* t = m_transform.child(i).object().getInChildren<T>()) return t;
        return nullptr;
    }
    // Attaches a new component; its onCreate and onEnable run at once if the object is active.
    template <class T>
    T& add() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // Attaches an owned component (of a type known only at run time); hooks as for add().
    Component& attach(std::unique_ptr<Component> component);
    // Attaches without running hooks: for builders, whose engine runs the hooks afterwards.
    Component& attachWithoutHooks(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Slash-separated names from the scene root ("Level/Track/Gate").
    std::string path() const;
    // Destruction has been requested; the object goes at the end of the frame.
    bool destroyRequested() const { return m_destroyRequested; }
    // Survives scene loads (until the application quits).
    bool persistent() const { return m_persistent; }
    void setPersistent(bool persistent) { m_persistent = persistent; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneBuilder;

    void onParentChanged(bool wasActiveInHierarchy);

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_destroyRequested = false;
    bool m_persistent = false;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace platform::core
