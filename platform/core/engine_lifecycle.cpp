// The lifecycle half of the engine: the hooks of creation, enabling, disabling and destruction,
// instantiation and copying. The scene keeps the deferred destructions and runs their flush.
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/scene_builder.h"

namespace platform::core {

// The state changes before onCreate runs, so a hook that switches its own component off and on
// finds it created already and does not run onCreate twice.
void Engine::create(Component& c) {
    c.m_state = LifeState::Created;
    guarded(&c, "onCreate", [&c] { c.onCreate(); });
}

void Engine::enable(Component& c) {
    // Paused remembers that the component was Running when disabled, so it returns to Running. One
    // disabled before it got that far was left at Created, and comes back as Enabled.
    c.m_state = c.m_state == LifeState::Paused ? LifeState::Running : LifeState::Enabled;
    c.m_object->scene().noteEnabled(c);
    // Services hear of it before its own hook, which may already disable it again.
    tellServices(&EngineService::onComponentEnabled, c);
    guarded(&c, "onEnable", [&c] { c.onEnable(); });
}

void Engine::disable(Component& c) {
    c.m_state = c.m_state == LifeState::Running ? LifeState::Paused : LifeState::Created;
    c.m_object->scene().noteDisabled(c);
    tellServices(&EngineService::onComponentDisabled, c);
    guarded(&c, "onDisable", [&c] { c.onDisable(); });
}

void Engine::tellServices(void (EngineService::*hook)(Component&), Component& c) {
    for (auto& [type, service] : m_services) (service.get()->*hook)(c);
}

void Engine::componentAttached(Component& c) {
    if (!c.m_enabled || !c.m_object->activeInHierarchy() || c.m_object->destroyRequested()) return;
    create(c);
    // onCreate may have switched the component off, or off and on again; in the second case it is
    // enabled already, and onEnable must not run twice.
    if (c.isActiveAndEnabled() && !c.enableSeen()) enable(c);
}

void Engine::componentEnabledChanged(Component& c) {
    if (c.destroyRequested() || !c.m_object->activeInHierarchy()) return;
    if (c.m_enabled) {
        if (!c.created()) create(c);
        if (c.isActiveAndEnabled() && !c.enableSeen()) enable(c);
    } else if (c.enableSeen()) {
        disable(c);
    }
}

void Engine::hierarchyActiveChanged(SceneObject& root, bool nowActive) {
    auto visit = [&](auto& self, SceneObject& o, bool isRoot) -> void {
        // Below the root, an object that is inactive itself was and stays out of the hierarchy.
        if (!isRoot && !o.activeSelf()) return;
        const auto& components = o.components();
        // The size is read on each pass, since a hook may add a component to this object.
        for (size_t i = 0; i < components.size(); ++i) {
            Component& c = *components[i];
            if (c.destroyRequested()) continue;
            if (nowActive) {
                // A hook earlier in the walk may have deactivated the object again; the remaining
                // components then wait for the next activation.
                if (!c.m_enabled || !o.activeInHierarchy()) continue;
                if (!c.created()) create(c);
                if (c.isActiveAndEnabled() && !c.enableSeen()) enable(c);
            } else {
                if (c.enableSeen()) disable(c);
                // Deactivating an object ends the routines even of a component that is switched
                // off; switching off a component alone, in componentEnabledChanged, does not stop
                // them.
                m_routines.stopAll(c);
            }
        }
        const Transform& t = o.transform();
        for (size_t i = 0; i < t.childCount(); ++i) self(self, t.child(i).object(), false);
    };
    visit(visit, root, true);
}

void Engine::activateNew(size_t firstComponent) {
    m_scene->orderNew(firstComponent, [&](const Component& c) { return m_project.creationRank(c.typeName()); });
    const auto& comps = m_scene->components();
    // The end is fixed before the hooks run, because components added by a hook are activated by
    // the call that adds them. With 40 components before and 3 built, this walks 40 to 42; an
    // instantiate inside a hook handles 43 onwards itself.
    const size_t count = comps.size();
    for (size_t i = firstComponent; i < count && i < comps.size(); ++i) {
        Component* c = comps[i];
        if (c->created() || !c->isActiveAndEnabled()) continue;
        create(*c);
        if (c->isActiveAndEnabled() && !c->enableSeen()) enable(*c);
    }
}

SceneObject& Engine::instantiate(const ObjectTemplate& source, const SpawnPose& pose) {
    const size_t first = m_scene->components().size();
    const size_t firstObject = m_scene->objects().size();
    SceneBuilder builder(*m_scene, m_assets);
    SceneObject* built = nullptr;
    try {
        built = &builder.buildTemplate(source, pose.parent);
    } catch (...) {
        m_scene->discardFrom(firstObject, first); // a refused template leaves nothing behind
        throw;
    }
    SceneObject& root = *built;
    // The pose is set before activateNew, so onCreate and onEnable already see the final place.
    if (pose.position) root.transform().setPosition(*pose.position);
    if (pose.rotation) root.transform().setRotation(*pose.rotation);
    activateNew(first);
    return root;
}

SceneObject& Engine::copy(const SceneObject& original, const SpawnPose& pose) {
    const size_t first = m_scene->components().size();
    const glm::vec3 worldPos = original.transform().position();
    const glm::quat worldRot = original.transform().rotation();
    SceneObject& root = SceneBuilder::copyHierarchy(*m_scene, original, pose.parent);
    // Written once the copy has its parent, so without a pose it stands where the original does,
    // whatever the parent's place.
    root.transform().setPosition(pose.position.value_or(worldPos));
    root.transform().setRotation(pose.rotation.value_or(worldRot));
    activateNew(first);
    return root;
}

void Engine::destroy(SceneObject& object) { object.scene().requestDestroy(object); }

void Engine::destroy(Component& component) { component.scene().requestDestroy(component); }

// A component created but disabled gets onDestroy alone, and one never created gets neither hook;
// the services are told in each case.
void Engine::componentDestroyed(Component& c) {
    if (c.m_ending == Ending::Done) return; // destroyed twice over (itself, then with its object)
    c.m_ending = Ending::Done;
    if (c.enableSeen()) disable(c);
    if (c.created()) guarded(&c, "onDestroy", [&c] { c.onDestroy(); });
    // Comes after the hooks, so that a routine started in onDisable or onDestroy is stopped too.
    m_routines.stopAll(c);
    tellServices(&EngineService::onComponentDestroyed, c);
}

} // namespace platform::core
