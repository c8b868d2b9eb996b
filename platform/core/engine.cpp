#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/build_context.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace platform::core {

namespace {
// The engine running on this thread. Per-scene singletons reach their scene through it; it is
// set and restored by the engine itself and never written by game code.
thread_local Engine* t_current = nullptr;
// The engines alive on this thread, newest first, linked through Engine::m_older: what the
// current engine falls back to when the one it names goes away, in whatever order engines end.
thread_local Engine* t_newest = nullptr;

} // namespace

bool Engine::alive(const Engine* engine) {
    for (const Engine* e = t_newest; e; e = e->m_older)
        if (e == engine) return true;
    return false;
}

Engine* Engine::fallback(Engine* preferred) { return preferred && alive(preferred) ? preferred : t_newest; }

Engine::CurrentScope::CurrentScope(Engine* engine) : m_engine(engine), m_previous(t_current) {
    t_current = engine;
    ++engine->m_scopeDepth;
}

Engine::CurrentScope::~CurrentScope() {
    // Nothing below the outermost scope walks a retired scene any more.
    if (--m_engine->m_scopeDepth == 0) m_engine->m_retired.clear();
    // The engine current before the scope may have ended inside it.
    t_current = fallback(m_previous);
}

void Engine::retire(std::unique_ptr<Scene> scene) {
    if (m_scopeDepth == 0) return; // nothing can be walking it: freed here
    m_retired.push_back(std::move(scene));
}

Engine::Engine(std::shared_ptr<AssetSource> source) : m_assets(std::move(source)) {
    m_older = t_newest;
    t_newest = this;
    m_previousCurrent = t_current;
    t_current = this;
    if (m_assets.hasSource()) m_project = m_assets.source().loadProject();
    m_scene = std::make_unique<Scene>(*this, "Empty", -1, "");
}

Engine::~Engine() {
    if (!m_quit) teardown(*m_scene, true);
    m_scene.reset();
    m_retired.clear();
    m_services.clear();
    for (Engine** link = &t_newest; *link; link = &(*link)->m_older)
        if (*link == this) {
            *link = m_older;
            break;
        }
    // Back to the engine that was current when this one began if it still lives, else the newest.
    if (t_current == this) t_current = fallback(m_previousCurrent);
}

Engine* Engine::current() { return t_current; }

void Engine::throwMissingService(const char* name) {
    throw std::logic_error(std::string("engine service not installed: ") + name);
}

void Engine::runFrame(float seconds) {
    applyPause();
    m_time.beginFrame(seconds);
    runPhases();
}

void Engine::runFixedFrame(double rate) {
    applyPause();
    m_time.beginFixedFrame(rate);
    runPhases();
}

void Engine::runPhases() {
    CurrentScope current(this);
    m_inFrame = true;
    const bool paused = m_time.paused();
    runStage(FrameStage::Input);   // 1. pointer, touch and key events; UI presses and releases
    runStarts();                   // 2. onStart of behaviours that have not started
    if (!paused) {
        // 3. gravity, colliders follow, trigger contacts delivered; what the delivery made (a
        //    bottle picked up, an upgraded one) starts now and moves with this frame's update.
        const uint64_t madeByPhysics = m_scene->nextOrder();
        runStage(FrameStage::Physics);
        runStarts(madeByPhysics);
    }
    runUpdates();                  // 4. onUpdate
    runStage(FrameStage::Tweens);  // 5. tweens advance, their callbacks run
    if (!paused) {
        m_routines.resumeDue();    // 6. timed routines whose waits have passed ...
        m_delayed.runDue();        //    ... and delayed calls whose time has come
    }
    runStage(FrameStage::Render);  // 7. rendering and end-of-camera notifications
    m_scene->flushDestroyed();     // 8. deferred destruction, then a requested scene load
    m_inFrame = false;
    applyPendingSceneLoad();
}

void Engine::addStageRunner(FrameStage stage, StageRunner& runner) {
    auto& runners = m_stages[static_cast<size_t>(stage)];
    if (std::find(runners.begin(), runners.end(), &runner) == runners.end()) runners.push_back(&runner);
}

void Engine::removeStageRunner(FrameStage stage, StageRunner& runner) {
    auto& runners = m_stages[static_cast<size_t>(stage)];
    auto it = std::find(runners.begin(), runners.end(), &runner);
    if (it == runners.end()) return;
    if (m_inFrame) {
        // The phase may be walking this list: leave a hole, closed once the phase is over.
        *it = nullptr;
        m_stageHoles = true;
    } else {
        runners.erase(it);
    }
}

void Engine::runStage(FrameStage stage) {
    auto& runners = m_stages[static_cast<size_t>(stage)];
    // Runners added by a runner of this phase first run in the next frame.
    const size_t count = runners.size();
    for (size_t i = 0; i < count; ++i)
        if (StageRunner* r = runners[i]) r->runStage(*this);
    if (m_stageHoles) {
        m_stageHoles = false;
        for (auto& list : m_stages) std::erase(list, nullptr);
    }
}

void Engine::setPaused(bool paused) {
    m_pauseRequested = paused;
    if (!m_inFrame) applyPause();
}

void Engine::applyPause() {
    if (m_pauseRequested == m_time.paused()) return;
    // The services' answers may reach game code (the UI lifts an open press through its bindings).
    CurrentScope current(this);
    m_time.setPaused(m_pauseRequested);
    for (auto& [type, service] : m_services) service->onPauseChanged(m_pauseRequested);
}

bool Engine::inUiLayer(const SceneObject& object) {
    for (const SceneObject* o = &object; o;) {
        for (const auto& c : o->components())
            if (c->startsUiLayer()) return true;
        const Transform* parent = o->transform().parent();
        o = parent ? &parent->object() : nullptr;
    }
    return false;
}

void Engine::runStarts(uint64_t from) {
    Scene& scene = *m_scene;
    const bool paused = m_time.paused();
    // Components created during this loop start on the next frame.
    const uint64_t limit = scene.nextOrder();
    if (from >= limit) return;
    scene.m_starting.forEachBelow(limit, [&](Component& c) {
        if (c.order() < from) return;
        if (c.m_state != LifeState::Enabled || !c.isActiveAndEnabled()) return;
        // Left waiting, not dropped: it starts with the first frame it may run in.
        if (paused && !inUiLayer(c.object())) return;
        c.m_state = LifeState::Running;
        scene.noteStarted(c);
        guarded(&c, "onStart", [&c] { c.onStart(); });
    });
}

void Engine::runUpdates() {
    Scene& scene = *m_scene;
    const uint64_t limit = scene.nextOrder();
    const bool paused = m_time.paused();
    scene.m_updating.forEachBelow(limit, [&](Component& c) {
        if (!c.isActiveAndEnabled()) return;
        if (paused && !inUiLayer(c.object())) return;
        guarded(&c, "onUpdate", [&c] { c.onUpdate(); });
    });
}

void Engine::reportFailure(const Component* component, const char* place, const std::exception& e) {
    std::string where = component ? component->object().path() + "/" + component->typeName() : std::string("engine");
    std::string key = where + "." + place + ": " + e.what();
    if (!m_reported.insert(key).second) return;
    m_log.warning("caught in " + where + "." + place + ": " + e.what());
}

} // namespace platform::core
