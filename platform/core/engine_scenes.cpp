// The scene half of the engine: the editing call, named operations, loading and replacing
// scenes, and quitting.
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/object_desc.h"
#include "platform/core/object_snapshot.h"
#include "platform/core/scene_builder.h"

namespace platform::core {

void Engine::editField(Component& component, const std::string& field, const nlohmann::json& value) {
    writeField(component, field, value, *m_scene, m_assets);
    guarded(&component, "onEdited", [&component] { component.onEdited(); });
}

bool Engine::callOperation(Component& target, std::string_view operation, const OpArg& arg) {
    const OperationInfo* op = target.type().findOperation(operation);
    if (!op) return false;
    guarded(&target, op->name, [&] { op->call(target, arg); });
    return true;
}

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
    if (m_inFrame) {
        // The frame is still walking this scene's components; replace it at the frame's end.
        m_log.warning("scene \"" + nameOrFile + "\" asked for during a frame; it loads at the end of the frame");
        requestSceneLoad(nameOrFile);
        return;
    }
    CurrentScope current(this);
    replaceScene(buildScene(nameOrFile));
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_project.scenes.size())) {
        std::string fault = m_project.scenes.empty()
                                ? std::string("the scene list is empty; its first scene is the start-up scene")
                                : "no scene with index " + std::to_string(buildIndex) + " (the scene list holds " +
                                      std::to_string(m_project.scenes.size()) + ")";
        if (m_project.sceneList) throw m_project.sceneList->at(JsonPath().child("scenes"), std::move(fault));
        throw LoadError(fault);
    }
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
        m_failedSceneLoad = e.what();
        m_log.warning(std::string("scene load failed; staying in \"") + m_scene->name() + "\": " + e.what());
    }
}

void Engine::teardown(Scene& scene, bool includePersistent) {
    const std::vector<Component*> order = scene.markForTeardown(includePersistent);
    for (Component* c : order)
        if (c->enableSeen()) disable(*c);
    for (Component* c : order) componentDestroyed(*c);
}

void Engine::replaceScene(std::unique_ptr<Scene> next) {
    m_scene->clearPending();
    teardown(*m_scene, false);
    std::vector<SceneObject*> survivors;
    for (auto& o : m_scene->objects())
        if (o->persistent() && !o->destroyRequested() && !o->transform().parent()) survivors.push_back(o.get());
    for (SceneObject* o : survivors) m_scene->moveObjectTo(*o, *next);
    std::unique_ptr<Scene> old = std::move(m_scene);
    m_scene = std::move(next);
    // A load from a hook (an empty scene asked for in an update) comes while the frame or an
    // outer load still walks the old scene's lists: it is freed once they are done.
    retire(std::move(old));
    // A new scene starts running; a restart from the pause panel lands in the game.
    m_pauseRequested = false;
    applyPause();
    for (auto& [type, service] : m_services) service->onSceneLoaded(*m_scene);
    // Survivors were created long ago; activation only reaches the new scene's components.
    activateNew(0);
}

void Engine::quit() {
    if (m_quit) return;
    CurrentScope current(this);
    const auto& comps = m_scene->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        if (c->created() && !c->destroyRequested()) guarded(c, "onQuit", [c] { c->onQuit(); });
    }
    for (auto& [type, service] : m_services) service->onQuit();
    m_scene->flushDestroyed();
    teardown(*m_scene, true);
    m_quit = true;
    // A quit from a hook comes while the frame still walks this scene: it is freed after.
    retire(std::exchange(m_scene, std::make_unique<Scene>(*this, "Quit", -1, "")));
}

} // namespace platform::core
