/*
 * Holds a scene's objects, keeps the lists of enabled components in step with the hooks, and takes
 * objects apart in stages. Each object owns its components, while m_components holds plain
 * pointers to them in creation order. Destruction has two steps: a request marks the target dead
 * and unindexes its components at once, and flushDestroyed later hands them to the engine for
 * their hooks and frees them. The discard functions skip the hooks. Room in the index lists is
 * reserved on registration and released when a component is destroyed, moved out or rolled back,
 * so the two must stay matched.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform::core {

Scene::Scene(Engine& engine, std::string name, int buildIndex, std::string file)
    : m_engine(&engine), m_name(std::move(name)), m_buildIndex(buildIndex), m_file(std::move(file)) {
    // The destroy lists trade places at each flush, so each needs room of its own: with none, the
    // first two frames of a scene that destroy something would each allocate, however late in the
    // run they come (a level whose first loss is the finish line's marker meets it mid-run).
    constexpr size_t kDestroyRoom = 32;
    // A frame that destroys more than 32 still works: the vector grows, and since the flush only
    // swaps and clears, the larger buffer is kept.
    m_pendingObjects.reserve(kDestroyRoom);
    m_pendingComponents.reserve(kDestroyRoom);
    m_flushingObjects.reserve(kDestroyRoom);
    m_flushingComponents.reserve(kDestroyRoom);
}

Scene::~Scene() {
    // Components first: their destructors may still look at their objects.
    for (auto& o : m_objects) o->m_components.clear();
    m_objects.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    // Objects live behind unique_ptr, so references to them survive the reallocation of m_objects
    // when it grows.
    m_objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *m_objects.back();
    if (parent) {
        // The link is stored on both sides as plain pointers, which is why flushDestroyed has to
        // detach an object whose parent survives.
        o.m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(&o.m_transform);
    }
    return o;
}

Ref<SceneObject> Scene::find(std::string_view name) const {
    // Objects awaiting the flush are still in m_objects, so each lookup has to skip them by their
    // flag. No match gives an empty handle, which throws only when followed.
    for (const auto& o : m_objects)
        if (!o->m_destroyRequested && o->name() == name && o->activeInHierarchy()) return Ref<SceneObject>(o.get());
    return {};
}

Ref<SceneObject> Scene::findIncludingInactive(std::string_view name) const {
    for (const auto& o : m_objects)
        if (!o->m_destroyRequested && o->name() == name) return Ref<SceneObject>(o.get());
    return {};
}

Ref<SceneObject> Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : m_objects)
        if (!o->m_destroyRequested && o->tag() == tag && o->activeInHierarchy()) return Ref<SceneObject>(o.get());
    return {};
}

// ---- the index of enabled components ---------------------------------------------------------

void Scene::noteEnabled(Component& c) {
    // Entering the component under its own type and each base lets each<Base>() find derived
    // components with a single map lookup.
    for (const TypeInfo* t = &c.type(); t; t = t->base) m_byType[t].insert(c);
    // A component is in the start list or the update list, not both: first enabled, it waits in
    // m_starting; enabled again after its start, it goes straight to m_updating if its class
    // updates.
    if (!c.started()) m_starting.insert(c);
    else if (c.type().updates) m_updating.insert(c);
}

void Scene::reserveRoom(const Component& c) {
    // One place per list: a class with two bases that updates reserves five, three by type plus
    // starting and updating. releaseRoom has to walk the same lists, or the counts drift.
    for (const TypeInfo* t = &c.type(); t; t = t->base) m_byType[t].reserveOne();
    m_starting.reserveOne();
    if (c.type().updates) m_updating.reserveOne();
}

void Scene::releaseRoom(const Component& c) {
    for (const TypeInfo* t = &c.type(); t; t = t->base)
        if (auto it = m_byType.find(t); it != m_byType.end()) it->second.releaseOne();
    m_starting.releaseOne();
    if (c.type().updates) m_updating.releaseOne();
}

void Scene::noteDisabled(Component& c) { unindex(c); }

void Scene::noteStarted(Component& c) {
    m_starting.remove(c);
    // onStart may itself have disabled or destroyed the component, so its state is checked again
    // before it joins the updates.
    if (c.enableSeen() && c.m_ending == Ending::None && c.type().updates) m_updating.insert(c);
}

void Scene::unindex(Component& c) {
    for (const TypeInfo* t = &c.type(); t; t = t->base)
        if (auto it = m_byType.find(t); it != m_byType.end()) it->second.remove(c);
    // Removal is attempted on both lists without asking which one holds the component, so remove
    // has to accept one that is absent.
    m_starting.remove(c);
    m_updating.remove(c);
}

// ---- destruction ------------------------------------------------------------------------------

void Scene::markDestroyed(SceneObject& o) {
    o.m_destroyRequested = true;
    o.markDead();
    for (auto& c : o.m_components) {
        // Only None moves to Requested, so a component already further along in its ending is not
        // set back.
        if (c->m_ending == Ending::None) c->m_ending = Ending::Requested;
        c->markDead();
        unindex(*c);
    }
    for (size_t i = 0; i < o.m_transform.childCount(); ++i) {
        SceneObject& child = o.m_transform.child(i).object();
        // A child requested earlier had its own subtree marked then, so the walk need not enter it
        // again.
        if (!child.m_destroyRequested) markDestroyed(child);
    }
}

void Scene::requestDestroy(SceneObject& object) {
    if (object.m_destroyRequested) return;
    markDestroyed(object);
    // Only the root is queued; the flush reaches its descendants through the child links, which
    // therefore stay intact until the hooks have run.
    m_pendingObjects.push_back(&object);
}

void Scene::requestDestroy(Component& component) {
    if (component.m_ending != Ending::None) return;
    component.m_ending = Ending::Requested;
    component.markDead();
    unindex(component);
    m_pendingComponents.push_back(&component);
}

std::vector<Component*> Scene::markForTeardown(bool includePersistent) {
    std::vector<Component*> order;
    // The order comes from m_components because walking object by object would group components by
    // owner and lose their creation order. Nothing is put on the pending lists, so running the
    // hooks is left to the caller.
    for (Component* c : m_components)
        if (includePersistent || !c->m_object->m_persistent) order.push_back(c);
    for (auto& o : m_objects) {
        if (!includePersistent && o->m_persistent) continue;
        o->m_destroyRequested = true;
        o->markDead();
        for (auto& c : o->m_components) {
            if (c->m_ending == Ending::None) c->m_ending = Ending::Requested;
            c->markDead();
            unindex(*c);
        }
    }
    return order;
}

void Scene::flushDestroyed() {
    if (!destructionPending()) return;
    // onDisable and onDestroy may destroy more; their hooks run in this same flush, and nothing
    // is freed until every hook has run.
    // The lists being flushed trade places with emptied ones whose room they keep, so that a
    // frame that destroys something allocates nothing once the lists have grown. A flush run
    // from inside a hook of this one uses lists of its own.
    std::vector<Component*> nestedComps;
    std::vector<SceneObject*> nestedRoots;
    const bool nested = m_flushing;
    m_flushing = true;
    std::vector<Component*>& comps = nested ? nestedComps : m_flushingComponents;
    std::vector<SceneObject*>& roots = nested ? nestedRoots : m_flushingObjects;
    while (destructionPending()) {
        comps.clear();
        // The swap leaves the pending list empty before any hook runs, so a hook's new request
        // goes there for the next turn of the loop and cannot disturb the list being walked.
        comps.swap(m_pendingComponents);
        for (Component* c : comps) m_engine->componentDestroyed(*c);
        roots.clear();
        roots.swap(m_pendingObjects);
        for (SceneObject* root : roots) {
            auto visit = [&](auto& self, SceneObject& o) -> void {
                // Indices are used and sizes read afresh because hooks may add components or
                // children during the walk. A component can be reached twice, for instance when a
                // child was requested before its parent and both are roots.
                for (size_t i = 0; i < o.m_components.size(); ++i) m_engine->componentDestroyed(*o.m_components[i]);
                for (size_t i = 0; i < o.m_transform.childCount(); ++i) self(self, o.m_transform.child(i).object());
            };
            visit(visit, *root);
        }
    }
    comps.clear();
    roots.clear();
    // Restores the value found on entry, so a nested flush leaves the flag set for the outer one.
    m_flushing = nested;
    // An object made under a dying parent during the hooks above goes with its parent.
    bool orphans = false;
    for (auto& o : m_objects)
        if (!o->m_destroyRequested && o->m_transform.parent() && o->m_transform.parent()->object().m_destroyRequested) {
            requestDestroy(*o);
            orphans = true;
        }
    if (orphans) {
        // The orphans need hooks of their own, so the whole flush runs again and that call does
        // the freeing; it repeats until a pass finds no more orphans.
        flushDestroyed();
        return;
    }
    for (auto& o : m_objects) {
        if (!o->m_destroyRequested) continue;
        // Only the top of a destroyed subtree can have a surviving parent; without this the parent
        // would keep a pointer to a freed transform.
        if (Transform* p = o->m_transform.parent(); p && !p->object().m_destroyRequested) o->m_transform.detachFromParent();
    }
    for (auto& o : m_objects)
        if (o->m_destroyRequested) o->m_transform.m_children.clear();
    freeDestroyed();
}

void Scene::freeDestroyed() {
    for (auto& o : m_objects) {
        if (o->m_destroyRequested) continue;
        auto& cs = o->m_components;
        if (std::any_of(cs.begin(), cs.end(), [](const auto& c) { return c->destroyRequested(); })) {
            // The plain pointers go before the owning ones: the test and releaseRoom both read the
            // component, so it must still exist.
            std::erase_if(m_components, [&](Component* c) {
                if (c->m_object != o.get() || !c->destroyRequested()) return false;
                releaseRoom(*c);
                return true;
            });
            std::erase_if(cs, [](const auto& c) { return c->destroyRequested(); });
        }
    }
    std::erase_if(m_components, [&](Component* c) {
        if (!c->m_object->m_destroyRequested) return false;
        releaseRoom(*c);
        return true;
    });
    for (auto& o : m_objects)
        if (o->m_destroyRequested) o->m_components.clear();
    std::erase_if(m_objects, [](const auto& o) { return o->m_destroyRequested; });
}

void Scene::moveObjectTo(SceneObject& root, Scene& target) {
    std::vector<SceneObject*> moving;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        moving.push_back(&o);
        for (size_t i = 0; i < o.transform().childCount(); ++i) self(self, o.transform().child(i).object());
    };
    // The hierarchy is gathered first, parents before children, and is appended to the target in
    // that order.
    collect(collect, root);
    for (SceneObject* o : moving) {
        auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& p) { return p.get() == o; });
        if (it == m_objects.end()) continue;
        target.m_objects.push_back(std::move(*it));
        m_objects.erase(it);
        o->m_scene = &target;
        for (auto& c : o->m_components) {
            // Registration gives the component a new order key and room in the target but does not
            // index it; orderNew does that for components whose onEnable has already run.
            if (std::erase(m_components, c.get()) > 0) releaseRoom(*c);
            unindex(*c);
            target.registerComponent(*c);
        }
    }
}

void Scene::discardWithoutHooks() {
    m_byType.clear();
    m_starting.clear();
    m_updating.clear();
    // The pending lists point into the objects about to be freed, so they are emptied first.
    clearPending();
    for (auto& o : m_objects) o->m_components.clear();
    m_components.clear();
    m_objects.clear();
}

} // namespace platform::core

namespace platform::core {

void Scene::discardFrom(size_t firstObject, size_t firstComponent) {
    // Creation appends to both vectors, so everything made since the counts were taken is at the
    // tail. With firstObject 10 and 12 objects now, entries 10 and 11 go.
    for (size_t i = firstComponent; i < m_components.size(); ++i) releaseRoom(*m_components[i]);
    if (firstComponent < m_components.size())
        m_components.erase(m_components.begin() + static_cast<std::ptrdiff_t>(firstComponent), m_components.end());
    for (size_t i = firstObject; i < m_objects.size(); ++i) m_objects[i]->markDead();
    // Detach new roots from older parents, then free the new objects whole.
    for (size_t i = firstObject; i < m_objects.size(); ++i) {
        Transform& t = m_objects[i]->m_transform;
        Transform* p = t.parent();
        if (!p) continue;
        bool parentIsNew = false;
        for (size_t j = firstObject; j < m_objects.size(); ++j)
            if (&m_objects[j]->m_transform == p) parentIsNew = true;
        // If object 11 hangs under 10 and 10 under 3, only 10 is detached: 3 stays and must lose
        // its child link, while 10 and 11 go together.
        if (!parentIsNew) t.detachFromParent();
    }
    for (size_t i = firstObject; i < m_objects.size(); ++i) m_objects[i]->m_components.clear();
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(firstObject), m_objects.end());
}

} // namespace platform::core
