// Interfaces the engine's other modules plug in through: services that live as long as the
// engine (stored settings, haptics, analytics, tweens, ...) and the frame stages that the
// frame function calls at their fixed place.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform::core {

class Component;
class Engine;
class Scene;

class EngineService {
public:
    virtual ~EngineService() = default;
    // A new scene has been built and is about to run its creation hooks.
    virtual void onSceneLoaded(Scene& /*scene*/) {}
    // After every behaviour's onQuit, before the scene is torn down.
    virtual void onQuit() {}
    // Adds this service's part to the state dump (a key of its own in `dump`).
    virtual void dumpState(nlohmann::json& /*dump*/) const {}
    // A component has been enabled (it is in the scene's index); its onEnable runs right after.
    virtual void onComponentEnabled(Component& /*component*/) {}
    // A component has been disabled (it has left the scene's index); its onDisable runs right after.
    virtual void onComponentDisabled(Component& /*component*/) {}
    // A dying component's destruction hooks have just run; it is freed at the end of the flush.
    virtual void onComponentDestroyed(Component& /*component*/) {}
    // The pause has just taken effect (true) or ended (false), at the start of a frame (see
    // Engine::setPaused); the music ducks on it.
    virtual void onPauseChanged(bool /*paused*/) {}
};

// The frame phases that other modules fill, in frame order. A phase holds an ordered list of
// runners (the input phase: window events, an input script, an autoplay driver; ...).
enum class FrameStage { Input, Physics, Tweens, Render, Count };

class StageRunner {
public:
    virtual ~StageRunner() = default;
    virtual void runStage(Engine& engine) = 0;
};

} // namespace platform::core
