// The engine: owns the current scene, time, log, assets, routines, delayed calls and services,
// and runs the frame. One engine per process (tests make one each).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/asset_database.h"
#include "platform/core/delayed_calls.h"
#include "platform/core/engine_service.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace platform::core {

struct SpawnPose {
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    SceneObject* parent = nullptr;
};

class Engine {
public:
    // `source` may be null for an engine whose scenes are built in code (tests).
    explicit Engine(std::shared_ptr<AssetSource> source = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running on this thread: the context that per-scene singletons are looked up in.
    // Null or a live engine, whatever order engines end in (an engine lives on one thread).
    static Engine* current();

    Log& log() { return m_log; }
    const Time& time() const { return m_time; }
    AssetDatabase& assets() { return m_assets; }
    const ProjectSettings& project() const { return m_project; }
    void setProject(ProjectSettings project) { m_project = std::move(project); }
    // The game's randomness: what happens in a run (where a scattered bottle lands).
    Random& random() { return m_random; }
    // The screens' own randomness (which victory screen shows), apart from the game's, so that a
    // screen's choice never changes how a run plays.
    Random& screenRandom() { return m_screenRandom; }
    RoutineScheduler& routines() { return m_routines; }
    DelayedCalls& delayedCalls() { return m_delayed; }

    Scene& scene() { return *m_scene; }

    // Replaces the scene now: builds the new one first (throws LoadError and keeps the old one if
    // its file is bad), tears the old one down, then runs the new one's creation hooks. Asked for
    // during a frame, it waits for the frame's end (as requestSceneLoad) with a warning.
    void loadScene(const std::string& nameOrFile);
    void loadScene(int buildIndex);
    // Replaces the scene now with an empty one (tests build their objects in code).
    Scene& loadEmptyScene(std::string name = "Empty");
    // Asks for a scene load at the end of this frame; a failure then is logged and the scene stays.
    void requestSceneLoad(std::string nameOrFile);
    void requestSceneLoad(int buildIndex);
    // Why the last scene load asked for during play failed (null when none has), for whoever ends
    // the run to say the cause rather than what followed from it.
    const std::string* failedSceneLoad() const { return m_failedSceneLoad ? &*m_failedSceneLoad : nullptr; }
    // Index in the project's scene list, or -1.
    int sceneIndex(const std::string& name) const;

    // One frame of `seconds` (capped); the phases in their fixed order.
    void runFrame(float seconds);
    // One frame of a fixed-step run at `rate` frames a second: game time is frames / rate, so
    // that it never drifts however long the run.
    void runFixedFrame(double rate);
    // Every behaviour's onQuit, the services' onQuit (stored settings are saved), teardown.
    void quit();
    bool hasQuit() const { return m_quit; }
    // Game code asks to end the run; the runner stops after this frame.
    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Pauses or resumes the game from the start of the next frame (at once outside a frame):
    // while paused, game time stands still, and the frame runs its input, the UI layer's starts,
    // updates and tweens (see Component::startsUiLayer), rendering and the flush; physics, the
    // other behaviours' starts and updates, their tweens, every timed routine and every delayed
    // call wait. The services hear onPauseChanged when it takes effect. A scene load resumes.
    void setPaused(bool paused);
    // The pause in effect for the frame under way.
    bool paused() const { return m_time.paused(); }
    // The pause as last asked for: what the next frame will do.
    bool pauseRequested() const { return m_pauseRequested; }
    // `object` belongs to the UI layer: it or an ancestor carries a component that starts it.
    static bool inUiLayer(const SceneObject& object);

    // Builds a template instance in the current scene and runs its creation hooks.
    SceneObject& instantiate(const ObjectTemplate& source, const SpawnPose& pose = {});
    // Copies a live object with its hierarchy; handles inside it point inside the copy.
    SceneObject& copy(const SceneObject& original, const SpawnPose& pose = {});
    // Marks for destruction at the end of the frame; handles to it test empty from now on.
    void destroy(SceneObject& object);
    void destroy(Component& component);

    // Sets a reflected field by name as the inspector would, then runs the component's onEdited.
    // Throws LoadError for an unknown field or a value of the wrong kind.
    void editField(Component& component, const std::string& field, const nlohmann::json& value);
    // Calls a named operation, as a data-file binding does. False if there is no such operation.
    bool callOperation(Component& target, std::string_view operation, const OpArg& arg = {});

    // Runs a call into game code; an exception is caught, logged once per place, and the frame
    // goes on. `place` names the hook or operation.
    template <class F>
    bool guarded(const Component* component, const char* place, F&& call) {
        try {
            call();
            return true;
        } catch (const std::exception& e) {
            reportFailure(component, place, e);
            return false;
        }
    }
    void reportFailure(const Component* component, const char* place, const std::exception& e);

    // Services live as long as the engine; the first added of a type is the one found.
    template <class T, class... Args>
    T& addService(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        m_services.emplace_back(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* findService() const {
        for (const auto& [type, service] : m_services)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        return nullptr;
    }
    template <class T>
    T& service() const {
        T* s = findService<T>();
        if (!s) throwMissingService(typeid(T).name());
        return *s;
    }
    const std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>>& services() const { return m_services; }
    // Plugs a module into its frame phase, after the runners the phase already holds; a runner
    // already there stays where it is. The runner must outlive its place in the stage.
    void addStageRunner(FrameStage stage, StageRunner& runner);
    // Takes a runner out of its phase (from within the phase too: it is skipped from then on).
    void removeStageRunner(FrameStage stage, StageRunner& runner);
    // The runners of a phase, in the order they run.
    const std::vector<StageRunner*>& stageRunners(FrameStage stage) const { return m_stages[static_cast<size_t>(stage)]; }

    // Lifecycle notifications from objects, components and the scene's flush.
    void hierarchyActiveChanged(SceneObject& root, bool nowActive);
    void componentEnabledChanged(Component& component);
    void componentAttached(Component& component);
    // Runs a dying component's onDisable (if it is enabled) and onDestroy (if it was created),
    // once, and tells the services.
    void componentDestroyed(Component& component);

private:
    // Makes this engine the current one for the length of a frame, a load or the quit. The
    // outermost one frees, as it ends, the scenes replaced or quit inside it.
    class CurrentScope {
    public:
        explicit CurrentScope(Engine* engine);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Engine* m_engine;
        Engine* m_previous;
    };
    // Sets a scene aside that a walk up the call stack (a frame's phase, a load's activation)
    // may still be in; it is freed when the outermost CurrentScope ends.
    void retire(std::unique_ptr<Scene> scene);

    void runPhases();
    void runStage(FrameStage stage);
    // onStart of the enabled components made from creation key `from` on that have not started.
    void runStarts(uint64_t from = 0);
    void runUpdates();
    void applyPause();
    void applyPendingSceneLoad();
    void replaceScene(std::unique_ptr<Scene> next);
    void teardown(Scene& scene, bool includePersistent);
    void activateNew(size_t firstComponent);
    void create(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void tellServices(void (EngineService::*hook)(Component&), Component& c);
    std::unique_ptr<Scene> buildScene(const std::string& nameOrFile);
    [[noreturn]] static void throwMissingService(const char* name);
    // Whether `engine` is alive on this thread.
    static bool alive(const Engine* engine);
    // `preferred` if it is alive, else the newest engine alive on this thread (null if none).
    static Engine* fallback(Engine* preferred);

    Log m_log;
    Time m_time;
    AssetDatabase m_assets;
    ProjectSettings m_project;
    Random m_random;
    Random m_screenRandom;
    RoutineScheduler m_routines{*this};
    DelayedCalls m_delayed{*this};
    std::unique_ptr<Scene> m_scene;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> m_services;
    std::array<std::vector<StageRunner*>, static_cast<size_t>(FrameStage::Count)> m_stages;
    bool m_stageHoles = false; // a runner was taken out while its phase ran
    std::optional<std::string> m_failedSceneLoad;
    std::optional<std::string> m_pendingSceneName;
    std::optional<int> m_pendingSceneIndex;
    std::unordered_set<std::string> m_reported;
    std::vector<std::unique_ptr<Scene>> m_retired; // replaced or quit, not yet freed
    int m_scopeDepth = 0;                          // CurrentScopes open on this engine
    Engine* m_previousCurrent = nullptr; // current when this one was made; may have ended since
    Engine* m_older = nullptr;           // the next older engine alive on this thread
    bool m_quit = false;
    bool m_quitRequested = false;
    bool m_pauseRequested = false;
    bool m_inFrame = false;
};

} // namespace platform::core
