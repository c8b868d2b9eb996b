// One tween as the tweening library pools it: what it animates, its timing and loop state, and
// its callbacks; plus the handle that game code keeps to name it later.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/tween/easing.h"

namespace platform::tween {

// Names one started tween. It stays safe to use after the tween has ended: it then names nothing.
struct TweenHandle {
    uint32_t slot = std::numeric_limits<uint32_t>::max();
    uint32_t generation = 0;
    bool operator==(const TweenHandle&) const = default;
};

enum class TweenKind : uint8_t { Move, MoveX, Scale, Rotate, RotateAround, Color, Value };

// Free: the slot holds nothing. Live: it runs. Ended: completed or cancelled, waiting for the end
// of the update to be freed (its callbacks may still be on the call stack until then).
enum class TweenState : uint8_t { Free, Live, Ended };

struct Tween {
    TweenKind kind = TweenKind::Value;
    TweenState state = TweenState::Free;
    Ease curve = Ease::Linear;
    bool started = false;   // the delay has passed and the start value is taken
    bool forward = true;    // the current leg runs from the start value to the target
    bool hasTarget = false; // ends quietly once `target` is gone
    bool hasOwner = false;  // ends quietly once `owner` is gone; callbacks are blamed on it
    bool whilePaused = false; // runs on through a pause, as the UI layer's tweens do
    uint32_t generation = 0;
    int legsLeft = 0;       // legs to run after the current one; -1: endless
    float duration = 0.0f;  // of one leg
    float delay = 0.0f;
    double clock = 0.0;     // seconds since the tween was started, until the delay has passed
    double legTime = 0.0;   // seconds into the current leg
    // By kind. Move, Scale: xyz. MoveX, Value: x. Color: rgba. Rotate: the start and target
    // rotations as quaternions (x, y, z, w). RotateAround: `to` holds the axis (xyz) and the
    // degrees (w); `from.x` the angle applied so far.
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    core::Ref<core::SceneObject> target;
    core::Ref<core::Component> owner;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

} // namespace platform::tween
