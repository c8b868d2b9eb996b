// The tweening library: animates positions, scales, rotations, material colours and plain values
// over time, in the tween phase of each frame. An engine service and the runner of that phase.
//
// A tween takes its start value when it first updates after its delay, so a value written in the
// meantime is where it starts from. Tweens update in the order they were started; several on one
// property all apply, the later one last. A tween started during the library's update (from a
// callback) first updates on the next one. Tweens run on inactive objects and end quietly when
// their target object or owner component is destroyed. The pool grows as needed and never drops
// a tween. Updating allocates nothing, apart from one-off events: a renderer's first material
// copy, and a warning or a caught failure written to the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/engine_service.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_builder.h"

namespace platform::core {
class Engine;
class Scene;
class SceneObject;
} // namespace platform::core

namespace platform::tween {

class TweenSystem : public core::EngineService, public core::StageRunner {
public:
    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Each start returns a builder for the new tween's options; negative durations count as 0. A
    // tween of duration 0 applies its target and completes at its first update.

    // To a world position.
    TweenBuilder move(core::SceneObject& target, const glm::vec3& worldPosition, float duration);
    // The world x alone; y and z stay whatever they are at each update.
    TweenBuilder moveX(core::SceneObject& target, float worldX, float duration);
    // To a local scale.
    TweenBuilder scale(core::SceneObject& target, const glm::vec3& localScale, float duration);
    // To a world rotation given as Euler angles in degrees, along the shorter way round.
    TweenBuilder rotate(core::SceneObject& target, const glm::vec3& eulerDegrees, float duration);
    // By `degrees` about `localAxis` (in the object's own frame), applied as increments, so it
    // adds to any other turning of the object at the same time.
    TweenBuilder rotateAround(core::SceneObject& target, const glm::vec3& localAxis, float degrees, float duration);
    // The "_BaseColor" of the object's MeshRenderer, on the renderer's own material copy (made at
    // the first write; the shared material is left alone). Without a renderer it is reported in
    // the log and ends.
    TweenBuilder color(core::SceneObject& target, const core::Color& to, float duration);
    // A plain value handed to the update callback; tied to no object.
    TweenBuilder value(float from, float to, float duration);
    // As above, tied to `target`: cancelled with it and ended when it is destroyed.
    TweenBuilder value(core::SceneObject& target, float from, float to, float duration);

    // Ends every tween of `target` now, where its values stand, without completion callbacks.
    void cancel(const core::SceneObject& target);
    // Ends that one tween the same way; a handle of a tween that has ended does nothing.
    void cancel(TweenHandle handle);
    // Some tween of `target` is live (waiting for its delay counts).
    bool isTweening(const core::SceneObject& target) const;
    // The tween is live.
    bool isRunning(TweenHandle handle) const;
    // Tweens live now.
    size_t liveCount() const { return m_live; }
    // Tweens started since the library was made (a frame that cancels one and starts another
    // leaves liveCount as it was).
    uint64_t startedCount() const { return m_started; }
    // Slots in the pool (live, ended this update, or free for reuse).
    size_t poolSize() const { return m_slotCount; }

    // Advances every tween by `seconds` (with `pausedOnly`, only those that run while the game is
    // paused): values, then update callbacks, then completions. Each callback runs through
    // engine.guarded, so one that throws is logged and the rest go on.
    void update(core::Engine& engine, double seconds, bool pausedOnly = false);
    // The frame's tween phase: update by the frame time; while the game is paused, only the UI
    // layer's tweens and those started whilePaused, by the real frame time.
    void runStage(core::Engine& engine) override;
    // The tween runs while the game is paused: started whilePaused, or its target or owner is in
    // the UI layer.
    static bool runsWhilePaused(const Tween& t);
    // Ends the tweens that belonged to the scene just torn down: those whose target or owner is
    // gone and those tied to neither.
    void onSceneLoaded(core::Scene& scene) override;
    // Adds "tweens": {"live": count}.
    void dumpState(nlohmann::json& dump) const override;

private:
    friend class TweenBuilder;

    // The live tween named by `handle`, or null.
    Tween* find(TweenHandle handle);
    const Tween* find(TweenHandle handle) const;
    TweenBuilder start(TweenKind kind, core::SceneObject* target, float duration);
    void advance(core::Engine& engine, Tween& t, double seconds);
    // Live → Ended; the slot is freed at the end of the update.
    void end(Tween& t);
    void release(uint32_t slot);

    // Slots live in fixed blocks, so that a tween stays where it is while its own callback starts
    // new ones, and a slot is found by a shift and a mask.
    static constexpr uint32_t kBlockBits = 6;
    static constexpr uint32_t kBlock = 1u << kBlockBits;
    Tween& slotAt(uint32_t slot) { return m_blocks[slot >> kBlockBits][slot & (kBlock - 1)]; }
    const Tween& slotAt(uint32_t slot) const { return m_blocks[slot >> kBlockBits][slot & (kBlock - 1)]; }
    std::vector<std::unique_ptr<Tween[]>> m_blocks;
    uint32_t m_slotCount = 0;
    std::vector<uint32_t> m_free;  // reserved to the pool size, so freeing never allocates
    std::vector<uint32_t> m_order; // live and just-ended tweens, in start order
    size_t m_live = 0;
    uint64_t m_started = 0;
};

// Adds the library to `engine` as a service and plugs it into the tween phase of the frame.
TweenSystem& installTweenSystem(core::Engine& engine);

} // namespace platform::tween
