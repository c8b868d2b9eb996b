/*
 * Implements the parts of a scene object that need the engine or the scene: active state,
 * attaching components and the path. Visible state is computed on demand by walking up the
 * transforms, so changes to the flag or the parent compare it before and after and tell the engine
 * only when it differs. Attaching stores the component here, registers it with the scene, and only
 * then lets the engine react.
 */
#include "platform/core/scene_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform::core {

SceneObject::SceneObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

// Relatives are not touched here: the scene frees a whole destroyed hierarchy at once and
// detaches its root from any live parent before.
SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const { return m_scene->engine(); }

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (!t->object().m_activeSelf) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // switching this object on notifies nobody until the parent becomes active.
    const bool was = activeInHierarchy();
    m_activeSelf = active;
    const bool now = activeInHierarchy();
    if (was != now && !m_destroyRequested) engine().hierarchyActiveChanged(*this, now);
}

// The caller has to pass the state from before the move, since the old parent can no longer be
// consulted here.
void SceneObject::onParentChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy && !m_destroyRequested) engine().hierarchyActiveChanged(*this, now);
}

Component& SceneObject::attachWithoutHooks(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before the label functions and the registration see the component. Moving
    // the pointer afterwards leaves the component in place, so the reference stays valid.
    c.m_object = this;
    for (const auto& f : c.type().fields)
        if (f.label) f.label(c);
    m_components.push_back(std::move(component));
    m_scene->registerComponent(c);
    return c;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = attachWithoutHooks(std::move(component));
    engine().componentAttached(c);
    return c;
}

std::string SceneObject::path() const {
    std::string p = m_name;
    for (const Transform* t = m_transform.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

} // namespace platform::core
