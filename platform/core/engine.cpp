#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/build_context.h"
#include "platform/core/scene_builder.h"

namespace platform::core {

namespace {
// The engine running on this thread. Per-scene singletons reach their scene through it; it is
// set and restored by the engine itself and never written by game code.
thread_local Engine* t_current = nullptr;

struct CurrentScope {
    Engine* previous;
    explicit CurrentScope(Engine* e) : previous(t_current) { t_current = e; }
    ~CurrentScope() { t_current = previous; }
};
} // namespace

Engine::Engine(std::shared_ptr<AssetSource> source) : m_assets(std::move(source)) {
    m_previousCurrent = t_current;
    t_current = this;
    if (m_assets.hasSource()) m_project = m_assets.source().loadProject();
    m_scene = std::make_unique<Scene>(*this, "Empty", -1, "");
}

Engine::~Engine() {
    if (!m_quit) teardown(*m_scene, true);
    m_scene.reset();
    m_services.clear();
    if (t_current == this) t_current = m_previousCurrent;
}

Engine* Engine::current() { return t_current; }

void Engine::throwMissingService(const char* name) {
    throw std::logic_error(std::string("engine service not installed: ") + name);
}

// ---- the frame ------------------------------------------------------------------------------

void Engine::runFrame(float seconds) {
    CurrentScope current(this);
    m_time.beginFrame(seconds);
    runStage(FrameStage::Input);   // 1. pointer, touch and key events; UI presses and releases
    runStarts();                   // 2. onStart of behaviours that have not started
    runStage(FrameStage::Physics); // 3. gravity, colliders follow, trigger contacts delivered
    runUpdates();                  // 4. onUpdate
    runStage(FrameStage::Tweens);  // 5. tweens advance, their callbacks run
    m_routines.resumeDue();        // 6. timed routines whose waits have passed ...
    m_delayed.runDue();            //    ... and delayed calls whose time has come
    runStage(FrameStage::Render);  // 7. rendering and end-of-camera notifications
    flushDestroyed();              // 8. deferred destruction, then a requested scene load
    applyPendingSceneLoad();
}

void Engine::runStage(FrameStage stage) {
    if (StageRunner* r = m_stages[static_cast<size_t>(stage)]) r->runStage(*this);
}

void Engine::runStarts() {
    auto& comps = m_scene->m_components;
    // Components created during this loop start on the next frame.
    const size_t count = comps.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = comps[i];
        if (c->m_started || !c->m_created || !c->isActiveAndEnabled()) continue;
        c->m_started = true;
        guarded(c, "onStart", [c] { c->onStart(); });
    }
}

void Engine::runUpdates() {
    auto& comps = m_scene->m_components;
    const size_t count = comps.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = comps[i];
        if (!c->m_started || !c->isActiveAndEnabled()) continue;
        guarded(c, "onUpdate", [c] { c->onUpdate(); });
    }
}

void Engine::reportFailure(const Component* component, const char* place, const std::exception& e) {
    std::string where = component ? component->object().path() + "/" + component->typeName() : std::string("engine");
    std::string key = where + "." + place + ": " + e.what();
    if (!m_reported.insert(key).second) return;
    m_log.warning("caught in " + where + "." + place + ": " + e.what());
}

// ---- lifecycle ------------------------------------------------------------------------------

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

// ---- objects --------------------------------------------------------------------------------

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
    for (auto& o : m_scene->m_objects) {
        if (!o->m_destroyRequested) continue;
        if (Transform* p = o->m_transform.parent(); p && !p->object().m_destroyRequested) o->m_transform.detachFromParent();
    }
    for (auto& o : m_scene->m_objects)
        if (o->m_destroyRequested) o->m_transform.m_children.clear();
    m_scene->freeDestroyed();
}

// ---- editing and operations -----------------------------------------------------------------

namespace {
class EditContext : public BuildContext {
public:
    EditContext(Scene& scene, AssetDatabase& assets) : m_scene(scene), m_assets(assets) {}
    // An edit names objects by their path in the scene, as the state dump writes them.
    SceneObject& resolveObject(std::string_view id) override {
        for (const auto& o : m_scene.objects())
            if (!o->destroyRequested() && (o->path() == id || o->name() == id)) return *o;
        throw FieldFault("no object \"" + std::string(id) + "\" in the scene");
    }
    AssetDatabase& assets() override { return m_assets; }

private:
    Scene& m_scene;
    AssetDatabase& m_assets;
};
} // namespace

void Engine::editField(Component& component, const std::string& field, const nlohmann::json& value) {
    const FieldInfo* f = component.type().findField(field);
    if (!f) throw LoadError(component.typeName() + " has no field \"" + field + "\"");
    EditContext ctx(*m_scene, m_assets);
    try {
        f->fromJson(component, value, ctx);
    } catch (const FieldFault& e) {
        throw LoadError(component.typeName() + "." + field + e.subpath() + ": " + e.what());
    }
    guarded(&component, "onEdited", [&component] { component.onEdited(); });
}

bool Engine::callOperation(Component& target, std::string_view operation, const OpArg& arg) {
    const OperationInfo* op = target.type().findOperation(operation);
    if (!op) return false;
    guarded(&target, op->name, [&] { op->call(target, arg); });
    return true;
}

// ---- scenes ---------------------------------------------------------------------------------

int Engine::sceneIndex(const std::string& name) const {
    auto it = std::find(m_project.scenes.begin(), m_project.scenes.end(), name);
    return it == m_project.scenes.end() ? -1 : static_cast<int>(it - m_project.scenes.begin());
}

std::unique_ptr<Scene> Engine::buildScene(const std::string& nameOrFile) {
    SceneDesc desc = m_assets.source().loadScene(nameOrFile);
    auto next = std::make_unique<Scene>(*this, desc.name, sceneIndex(desc.name), desc.file);
    SceneBuilder builder(*next, m_assets);
    try {
        builder.buildScene(desc);
    } catch (...) {
        next->discardWithoutHooks();
        throw;
    }
    return next;
}

void Engine::loadScene(const std::string& nameOrFile) {
    CurrentScope current(this);
    replaceScene(buildScene(nameOrFile));
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_project.scenes.size()))
        throw LoadError("no scene with index " + std::to_string(buildIndex) + " (the scene list holds " +
                        std::to_string(m_project.scenes.size()) + ")");
    loadScene(m_project.scenes[static_cast<size_t>(buildIndex)]);
}

Scene& Engine::loadEmptyScene(std::string name) {
    CurrentScope current(this);
    replaceScene(std::make_unique<Scene>(*this, std::move(name), -1, ""));
    return *m_scene;
}

void Engine::requestSceneLoad(std::string nameOrFile) {
    m_pendingSceneName = std::move(nameOrFile);
    m_pendingSceneIndex.reset();
}

void Engine::requestSceneLoad(int buildIndex) {
    m_pendingSceneIndex = buildIndex;
    m_pendingSceneName.reset();
}

void Engine::applyPendingSceneLoad() {
    if (!m_pendingSceneName && !m_pendingSceneIndex) return;
    auto name = std::exchange(m_pendingSceneName, std::nullopt);
    auto index = std::exchange(m_pendingSceneIndex, std::nullopt);
    try {
        if (name) loadScene(*name);
        else loadScene(*index);
    } catch (const std::exception& e) {
        m_log.warning(std::string("scene load failed; staying in \"") + m_scene->name() + "\": " + e.what());
    }
}

void Engine::teardown(Scene& scene, bool includePersistent) {
    std::vector<Component*> order;
    for (Component* c : scene.m_components)
        if (includePersistent || !c->m_object->m_persistent) order.push_back(c);
    for (auto& o : scene.m_objects) {
        if (!includePersistent && o->m_persistent) continue;
        o->m_destroyRequested = true;
        o->markDead();
        for (auto& c : o->m_components) {
            c->m_destroyRequested = true;
            c->markDead();
        }
    }
    for (Component* c : order)
        if (c->m_enableSeen) disable(*c);
    for (Component* c : order) runDestroyHooks(*c);
}

void Engine::replaceScene(std::unique_ptr<Scene> next) {
    m_pendingObjects.clear();
    m_pendingComponents.clear();
    teardown(*m_scene, false);
    std::vector<SceneObject*> survivors;
    for (auto& o : m_scene->m_objects)
        if (o->m_persistent && !o->m_destroyRequested && !o->m_transform.parent()) survivors.push_back(o.get());
    for (SceneObject* o : survivors) m_scene->moveObjectTo(*o, *next);
    std::unique_ptr<Scene> old = std::move(m_scene);
    m_scene = std::move(next);
    old.reset();
    for (auto& [type, service] : m_services) service->onSceneLoaded(*m_scene);
    // Survivors were created long ago; activation only reaches the new scene's components.
    activateNew(0);
}

void Engine::quit() {
    if (m_quit) return;
    CurrentScope current(this);
    for (size_t i = 0; i < m_scene->m_components.size(); ++i) {
        Component* c = m_scene->m_components[i];
        if (c->m_created && !c->m_destroyRequested) guarded(c, "onQuit", [c] { c->onQuit(); });
    }
    for (auto& [type, service] : m_services) service->onQuit();
    flushDestroyed();
    teardown(*m_scene, true);
    m_quit = true;
    m_scene = std::make_unique<Scene>(*this, "Quit", -1, "");
}

} // namespace platform::core
