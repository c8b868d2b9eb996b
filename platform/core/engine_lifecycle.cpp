// The lifecycle half of the engine: creation, enabling and disabling, instantiation, copying
// and the deferred destruction that the frame's last phase flushes.
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/scene_builder.h"

namespace platform::core {

void Engine::create(Component& c) {
    c.m_created = true;
    guarded(&c, "onCreate", [&c] { c.onCreate(); });
}

void Engine::enable(Component& c) {
    c.m_enableSeen = true;
    guarded(&c, "onEnable", [&c] { c.onEnable(); });
}

void Engine::disable(Component& c) {
    c.m_enableSeen = false;
    guarded(&c, "onDisable", [&c] { c.onDisable(); });
}

void Engine::componentAttached(Component& c) {
    if (!c.m_enabled || !c.m_object->activeInHierarchy() || c.m_object->m_destroyRequested) return;
    create(c);
    if (c.isActiveAndEnabled() && !c.m_enableSeen) enable(c);
}

void Engine::componentEnabledChanged(Component& c) {
    if (c.m_destroyRequested || !c.m_object->activeInHierarchy()) return;
    if (c.m_enabled) {
        if (!c.m_created) create(c);
        if (c.isActiveAndEnabled() && !c.m_enableSeen) enable(c);
    } else if (c.m_enableSeen) {
        disable(c);
    }
}

void Engine::hierarchyActiveChanged(SceneObject& root, bool nowActive) {
    auto visit = [&](auto& self, SceneObject& o, bool isRoot) -> void {
        // Below the root, an object that is inactive itself was and stays out of the hierarchy.
        if (!isRoot && !o.m_activeSelf) return;
        for (size_t i = 0; i < o.m_components.size(); ++i) {
            Component& c = *o.m_components[i];
            if (c.m_destroyRequested) continue;
            if (nowActive) {
                if (!c.m_enabled || !o.activeInHierarchy()) continue;
                if (!c.m_created) create(c);
                if (c.isActiveAndEnabled() && !c.m_enableSeen) enable(c);
            } else {
                if (c.m_enableSeen) disable(c);
                m_routines.stopAll(c);
            }
        }
        for (size_t i = 0; i < o.m_transform.childCount(); ++i) self(self, o.m_transform.child(i).object(), false);
    };
    visit(visit, root, true);
}

void Engine::activateNew(size_t firstComponent) {
    auto& comps = m_scene->m_components;
    std::stable_sort(comps.begin() + static_cast<std::ptrdiff_t>(firstComponent), comps.end(),
                     [&](Component* a, Component* b) {
                         return m_project.creationRank(a->typeName()) < m_project.creationRank(b->typeName());
                     });
    const size_t count = comps.size();
    for (size_t i = firstComponent; i < count && i < comps.size(); ++i) {
        Component* c = comps[i];
        if (c->m_created || !c->isActiveAndEnabled()) continue;
        create(*c);
        if (c->isActiveAndEnabled() && !c->m_enableSeen) enable(*c);
    }
}

SceneObject& Engine::instantiate(const ObjectTemplate& source, const SpawnPose& pose) {
    const size_t first = m_scene->m_components.size();
    const size_t firstObject = m_scene->m_objects.size();
    SceneBuilder builder(*m_scene, m_assets);
    SceneObject* built = nullptr;
    try {
        built = &builder.buildTemplate(source, pose.parent);
    } catch (...) {
        m_scene->discardFrom(firstObject, first); // a refused template leaves nothing behind
        throw;
    }
    SceneObject& root = *built;
    if (pose.position) root.transform().setPosition(*pose.position);
    if (pose.rotation) root.transform().setRotation(*pose.rotation);
    activateNew(first);
    return root;
}

SceneObject& Engine::copy(const SceneObject& original, const SpawnPose& pose) {
    const size_t first = m_scene->m_components.size();
    const glm::vec3 worldPos = original.transform().position();
    const glm::quat worldRot = original.transform().rotation();
    SceneObject& root = SceneBuilder::copyHierarchy(*m_scene, original, pose.parent);
    root.transform().setPosition(pose.position.value_or(worldPos));
    root.transform().setRotation(pose.rotation.value_or(worldRot));
    activateNew(first);
    return root;
}

void Engine::markDestroyed(SceneObject& o) {
    o.m_destroyRequested = true;
    o.markDead();
    for (auto& c : o.m_components) {
        c->m_destroyRequested = true;
        c->markDead();
    }
    for (size_t i = 0; i < o.m_transform.childCount(); ++i) {
        SceneObject& child = o.m_transform.child(i).object();
        if (!child.m_destroyRequested) markDestroyed(child);
    }
}

void Engine::destroy(SceneObject& object) {
    if (object.m_destroyRequested) return;
    markDestroyed(object);
    m_pendingObjects.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.m_destroyRequested) return;
    component.m_destroyRequested = true;
    component.markDead();
    m_pendingComponents.push_back(&component);
}

void Engine::runDestroyHooks(Component& c) {
    if (c.m_destroyHooksRun) return; // destroyed twice over (itself, then with its object)
    c.m_destroyHooksRun = true;
    if (c.m_enableSeen) disable(c);
    if (c.m_created) guarded(&c, "onDestroy", [&c] { c.onDestroy(); });
    m_routines.stopAll(c);
}

void Engine::flushDestroyed() {
    if (m_pendingObjects.empty() && m_pendingComponents.empty()) return;
    // onDisable and onDestroy may destroy more; their hooks run in this same flush, and nothing
    // is freed until every hook has run.
    while (!m_pendingObjects.empty() || !m_pendingComponents.empty()) {
        std::vector<Component*> comps;
        comps.swap(m_pendingComponents);
        for (Component* c : comps) runDestroyHooks(*c);
        std::vector<SceneObject*> roots;
        roots.swap(m_pendingObjects);
        for (SceneObject* root : roots) {
            auto visit = [&](auto& self, SceneObject& o) -> void {
                for (size_t i = 0; i < o.m_components.size(); ++i) runDestroyHooks(*o.m_components[i]);
                for (size_t i = 0; i < o.m_transform.childCount(); ++i) self(self, o.m_transform.child(i).object());
            };
            visit(visit, *root);
        }
    }
    // An object made under a dying parent during the hooks above goes with its parent.
    bool orphans = false;
    for (auto& o : m_scene->m_objects)
        if (!o->m_destroyRequested && o->m_transform.parent() && o->m_transform.parent()->object().m_destroyRequested) {
            destroy(*o);
            orphans = true;
        }
    if (orphans) {
        flushDestroyed();
        return;
    }
    for (auto& o : m_scene->m_objects) {
        if (!o->m_destroyRequested) continue;
        if (Transform* p = o->m_transform.parent(); p && !p->object().m_destroyRequested) o->m_transform.detachFromParent();
    }
    for (auto& o : m_scene->m_objects)
        if (o->m_destroyRequested) o->m_transform.m_children.clear();
    m_scene->freeDestroyed();
}

} // namespace platform::core
