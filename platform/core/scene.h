// A scene: the objects of one level load, in creation order, plus the per-scene registry of
// singleton instances. The scene owns its objects; they are freed only at the frame's flush point.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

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

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneBuilder;

    void registerComponent(Component& c) { m_components.push_back(&c); }
    // Frees objects and components whose destruction was requested; their hooks have run.
    void freeDestroyed();
    // Hands a surviving object (and its hierarchy) to another scene.
    void moveObjectTo(SceneObject& object, Scene& target);

    Engine* m_engine;
    std::string m_name;
    int m_buildIndex;
    std::string m_file;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_components;
    std::unordered_map<std::type_index, Ref<Component>> m_singletons;
};

} // namespace platform::core
