#include "platform/input/steering_finger.h"

#include <algorithm>
#include <cmath>

namespace platform::input {

namespace {

bool steersLeft(const InputState& s) {
    return s.keyHeld(KeyCode::LeftArrow) || s.keyHeld(KeyCode::A) || s.padHeld(PadButton::DpadLeft);
}

bool steersRight(const InputState& s) {
    return s.keyHeld(KeyCode::RightArrow) || s.keyHeld(KeyCode::D) || s.padHeld(PadButton::DpadRight);
}

// The stick's x beyond the dead zone, rescaled so that the edge of the zone is 0 and full is 1.
float stickSteering(const InputState& s) {
    const float x = s.padStick().x;
    const float beyond = std::abs(x) - SteeringFinger::kStickDeadZone;
    if (beyond <= 0.0f) return 0.0f;
    return std::copysign(beyond / (1.0f - SteeringFinger::kStickDeadZone), x);
}

} // namespace

float SteeringFinger::steering(const InputState& state) {
    float steer = stickSteering(state);
    if (steersLeft(state)) steer -= 1.0f;
    if (steersRight(state)) steer += 1.0f;
    return std::clamp(steer, -1.0f, 1.0f);
}

bool SteeringFinger::wantsDown(const InputState& state) {
    // Return is the start screen's main action as the A button is: it holds the finger that
    // starts the run. On a screen with a main button, that button takes it instead (see the runners).
    return state.keyHeld(KeyCode::Space) || state.keyHeld(KeyCode::Return) || state.padHeld(PadButton::A) ||
           steersLeft(state) || steersRight(state) ||
           stickSteering(state) != 0.0f;
}

void SteeringFinger::update(InputState& state, double seconds, bool paused) {
    // A mouse or touch release has ended the press this finger made: it is up too.
    if (m_down && !state.pointerHeld(0)) m_down = false;
    const bool wanted = wantsDown(state);
    if (!wanted) m_ignoring = false;
    const bool hold = !paused && wanted && !m_ignoring;
    const glm::vec2 screen(state.screenSize());
    if (!m_down) {
        // Not in the frame of another release either: the UI would see the press first.
        if (!hold || state.pointerHeld(0) || state.pointerReleasedThisFrame(0)) return;
        // The press lands where it is made: the first slide comes with the next frame.
        m_position = screen * 0.5f;
        state.pointerDown(m_position, 0);
        m_down = true;
        return;
    }
    if (!hold) {
        state.pointerUp(m_position, 0);
        m_down = false;
        return;
    }
    const float step = steering(state) * kSteerHeightsPerSecond * screen.y * static_cast<float>(seconds);
    const float reach = kMaxReachWidths * screen.x;
    m_position.x = std::clamp(m_position.x + step, screen.x * 0.5f - reach, screen.x * 0.5f + reach);
    // Written every frame: a mouse that moves meanwhile does not take the finger elsewhere.
    state.pointerMove(m_position);
}

} // namespace platform::input
