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

} // namespace

Engine::CurrentScope::CurrentScope(Engine* engine) : m_previous(t_current) { t_current = engine; }
Engine::CurrentScope::~CurrentScope() { t_current = m_previous; }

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

void Engine::runFrame(float seconds) {
    CurrentScope current(this);
    m_time.beginFrame(seconds);
    m_inFrame = true;
    runStage(FrameStage::Input);   // 1. pointer, touch and key events; UI presses and releases
    runStarts();                   // 2. onStart of behaviours that have not started
    runStage(FrameStage::Physics); // 3. gravity, colliders follow, trigger contacts delivered
    runUpdates();                  // 4. onUpdate
    runStage(FrameStage::Tweens);  // 5. tweens advance, their callbacks run
    m_routines.resumeDue();        // 6. timed routines whose waits have passed ...
    m_delayed.runDue();            //    ... and delayed calls whose time has come
    runStage(FrameStage::Render);  // 7. rendering and end-of-camera notifications
    flushDestroyed();              // 8. deferred destruction, then a requested scene load
    m_inFrame = false;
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

} // namespace platform::core
