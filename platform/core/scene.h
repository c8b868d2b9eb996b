// A scene: the objects of one level load, in creation order, plus the per-scene registry of
// singleton instances and the index of its enabled components by type. The scene owns its
// objects; they are freed only at the frame's flush point, which the scene runs.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component_list.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace platform::core {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex, std::string file);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    // Position in the scene list, or -1 for a scene loaded from a file outside it.
    int buildIndex() const { return m_buildIndex; }
    const std::string& file() const { return m_file; }
    Engine& engine() const { return *m_engine; }

    // Makes an empty object (no hooks run: components added to it later run theirs).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // First object in creation order with this name that is active in the hierarchy.
    Ref<SceneObject> find(std::string_view name) const;
    // As find, including inactive objects.
    Ref<SceneObject> findIncludingInactive(std::string_view name) const;
    // First object with this tag that is active in the hierarchy.
    Ref<SceneObject> findWithTag(std::string_view tag) const;

    // Every live object, in creation order (objects whose destruction is pending included).
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return m_objects; }
    // Every component in creation order: the order hooks run in.
    const std::vector<Component*>& components() const { return m_components; }
    // Every enabled component of type T or derived from it (onEnable has run and onDisable has
    // not since; not being destroyed), in creation order. T declares SCENTSTACK_TYPE. The walk
    // may run hooks that enable, disable, create or destroy components: it sees the index as it
    // stands when it gets there.
    template <class T>
    ComponentRange<T> each() const {
        auto it = m_byType.find(&T::staticType());
        return ComponentRange<T>(it == m_byType.end() ? nullptr : &it->second);
    }
    // The first enabled component of type T, or null.
    template <class T>
    T* first() const {
        return each<T>().first();
    }

    // The registered singleton instance of T in this scene (possibly empty).
    template <class T>
    Ref<T> singleton() const {
        auto it = m_singletons.find(std::type_index(typeid(T)));
        if (it == m_singletons.end()) return {};
        return Ref<T>(static_cast<T*>(it->second.get()));
    }
    template <class T>
    void setSingleton(T& instance) {
        m_singletons[std::type_index(typeid(T))] = Ref<Component>(&instance);
    }

    // Drops every object without running hooks (a scratch scene that only checked a build).
    void discardWithoutHooks();
    // Drops, without hooks, the objects and components made since these counts (a failed build).
    void discardFrom(size_t firstObject, size_t firstComponent);

    // Marks for destruction at the flush: handles test empty from now on, the index drops it.
    void requestDestroy(SceneObject& object);
    void requestDestroy(Component& component);
    // Enabled components whose onStart is still due: the next frame runs them (unless paused).
    size_t startsDue() const { return m_starting.size(); }
    // Whether a destruction waits for the flush.
    bool destructionPending() const { return !m_pendingObjects.empty() || !m_pendingComponents.empty(); }
    // Runs the destruction hooks of everything requested (and of what those hooks destroy in
    // turn), then frees it all: nothing is freed until every hook has run.
    void flushDestroyed();

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneBuilder;

    void registerComponent(Component& c) {
        c.m_order = m_nextOrder++;
        m_components.push_back(&c);
        reserveRoom(c);
    }
    // Every list a component may join keeps room for it from its creation on, so that enabling
    // it later (an object made inactive and shown mid-run) allocates nothing in the frame.
    void reserveRoom(const Component& c);
    // The component leaves the scene's list of components: its room is given back.
    void releaseRoom(const Component& c);
    // The key the next registered component gets: walks started now stop below it.
    uint64_t nextOrder() const { return m_nextOrder; }
    // Puts the components from `first` on in the project's creation order, keys renumbered to
    // match, and indexes those whose hooks have already run (objects moved in from another scene).
    template <class Rank>
    void orderNew(size_t first, Rank&& rank);
    // Bookkeeping after a hook has run: keeps the type index and the start and update lists.
    void noteEnabled(Component& c);
    void noteDisabled(Component& c);
    void noteStarted(Component& c);
    void unindex(Component& c);
    void markDestroyed(SceneObject& object);
    // Marks everything (or everything but the persistent objects) as being destroyed, for a
    // teardown; returns the components in creation order.
    std::vector<Component*> markForTeardown(bool includePersistent);
    // Frees objects and components whose destruction was requested; their hooks have run.
    void freeDestroyed();
    // Hands a surviving object (and its hierarchy) to another scene.
    void moveObjectTo(SceneObject& object, Scene& target);
    void clearPending() {
        m_pendingObjects.clear();
        m_pendingComponents.clear();
    }

    Engine* m_engine;
    std::string m_name;
    int m_buildIndex;
    std::string m_file;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_components;
    uint64_t m_nextOrder = 1;
    std::unordered_map<const TypeInfo*, ComponentList> m_byType; // enabled, by type and each base
    ComponentList m_starting; // enabled, onStart still due
    ComponentList m_updating; // started and enabled, of a class that overrides onUpdate
    std::vector<SceneObject*> m_pendingObjects;
    std::vector<Component*> m_pendingComponents;
    std::vector<SceneObject*> m_flushingObjects; // the pending lists while their hooks run
    std::vector<Component*> m_flushingComponents;
    bool m_flushing = false; // the destruction hooks of a flush are running
    std::unordered_map<std::type_index, Ref<Component>> m_singletons;
};

template <class Rank>
void Scene::orderNew(size_t first, Rank&& rank) {
    if (first >= m_components.size()) return;
    const auto begin = m_components.begin() + static_cast<std::ptrdiff_t>(first);
    std::stable_sort(begin, m_components.end(), [&](Component* a, Component* b) { return rank(*a) < rank(*b); });
    std::vector<uint64_t> keys;
    keys.reserve(m_components.size() - first);
    for (auto it = begin; it != m_components.end(); ++it) keys.push_back((*it)->m_order);
    std::sort(keys.begin(), keys.end());
    for (size_t i = first; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        c.m_order = keys[i - first];
        if (c.enableSeen() && c.m_ending == Ending::None) noteEnabled(c);
    }
}

} // namespace platform::core
