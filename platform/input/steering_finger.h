// Keyboard and controller steering as a finger on the screen: Space, Return, the controller's A button or
// any steering input holds the pointer down at the middle of the screen, and the arrow keys, A/D,
// the d-pad and the left stick slide it sideways. The game then steers exactly as it does for a
// drag, through its own touch area, steering rule and lane limits.
#pragma once

#include <glm/vec2.hpp>

#include "platform/input/input_state.h"

namespace platform::input {

class SteeringFinger {
public:
    // How fast a held steering key slides the finger, in screen heights per second (the world's
    // scale on screen follows the screen's height, so the same on any window shape). A full
    // stick is as fast; a stick within the dead zone counts as at rest.
    static constexpr float kSteerHeightsPerSecond = 0.45f;
    static constexpr float kStickDeadZone = 0.2f;
    // The finger may slide past the screen's edge (a drag's steering does not stop there either),
    // up to this many screen widths from the middle.
    static constexpr float kMaxReachWidths = 2.0f;

    // Call once a frame after the frame's events are in `state` and before the UI is given the
    // pointer's press and release. `seconds` is the real time of the frame. While `paused` the
    // finger lifts and stays up. It never takes the pointer from a mouse or a finger that holds
    // it, and lets go when one of them releases it.
    void update(InputState& state, double seconds, bool paused);

    // The input held now has done something else (the A button pressed a screen's main button):
    // the finger stays up until every key and button that holds it has been let go.
    void ignoreUntilReleased() { m_ignoring = true; }

    // The finger holds the pointer down.
    bool down() const { return m_down; }
    // From -1 (full left) to 1 (full right): the keys, the d-pad and the stick together.
    static float steering(const InputState& state);
    // Some key or button asks for the finger to be down.
    static bool wantsDown(const InputState& state);

private:
    bool m_down = false;
    bool m_ignoring = false;
    glm::vec2 m_position{0.0f};
};

} // namespace platform::input
