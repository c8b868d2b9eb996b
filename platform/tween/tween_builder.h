// The fluent side of starting a tween: `tweens.move(obj, to, 0.4f).ease(Ease::OutCubic)
// .delay(0.1f).onComplete(...)`. Each call sets one option of the tween just started.
#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

namespace platform::core {
class Component;
}

namespace platform::tween {

class TweenSystem;

// Meant for the statement that starts the tween, before the library's next update. It keeps only
// a handle, so a builder that outlives its tween is harmless: its calls then do nothing.
class TweenBuilder {
public:
    // Made by TweenSystem's start functions for the tween `handle` names.
    TweenBuilder(TweenSystem& system, TweenHandle handle) : m_system(&system), m_handle(handle) {}

    // The easing curve (linear unless set).
    TweenBuilder& ease(Ease curve);
    // Seconds to wait before the tween takes its start value and begins to move.
    TweenBuilder& delay(float seconds);
    // After reaching the target, go back to the start value: `count` times there and back (each
    // leg the full duration), endless for a negative count; 0 turns the loop off.
    TweenBuilder& pingPong(int count = 1);
    // Called after every update of the value: with the value for value tweens, with the eased
    // progress from start (0) to target (1) for the others.
    TweenBuilder& onUpdate(std::function<void(float)> callback);
    template <class F>
        requires std::invocable<F&>
    TweenBuilder& onUpdate(F callback) {
        return onUpdate(std::function<void(float)>([cb = std::move(callback)](float) mutable { cb(); }));
    }
    // Called once when the tween has reached its end (never when it is cancelled or its target
    // or owner is destroyed).
    TweenBuilder& onComplete(std::function<void()> callback);
    // The component whose code the callbacks are: a throwing callback is logged in its name, and
    // the tween ends quietly once the component is destroyed.
    TweenBuilder& owner(core::Component& component);

    // Runs on while the game is paused, on real time. Tweens of UI objects (target or owner under
    // a canvas) do so without being told; this is for the others.
    TweenBuilder& whilePaused();

    // The tween's handle, to cancel it or ask whether it still runs; also by conversion.
    TweenHandle handle() const { return m_handle; }
    operator TweenHandle() const { return m_handle; }

private:
    // The tween while it is live, else null.
    Tween* record() const;

    TweenSystem* m_system;
    TweenHandle m_handle;
};

} // namespace platform::tween
