/*
 * Translates SDL's codes and coordinates into the engine's and passes each event on as input-state
 * calls. feedEvent switches on the event type, sends codes through the lookup functions and
 * positions through the two conversions, then calls the matching method on the state. Nothing is
 * remembered here between events, so the caller supplies the current window and drawable sizes
 * each time. Codes without an engine counterpart come back as None, nullopt or -1.
 */
#include "platform/window/sdl_events.h"

#include <glm/common.hpp>
#include <SDL_gamecontroller.h>

namespace platform::window {

using input::KeyCode;

// On a 540x960 window with a 1080x1920 drawable, the point (135, 240) becomes x = 135 * 1080 / 540
// = 270 and y = (960 - 240) * 1920 / 960 = 1440.
glm::vec2 windowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // A window size of zero is raised to 1 so that the divisions below stay finite.
    const glm::vec2 w = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    const glm::vec2 d(drawableSize);
    return {windowPoint.x * d.x / w.x, (w.y - windowPoint.y) * d.y / w.y};
}

// Letters, digits and function keys are mapped by their offset within the run: SDLK_c is 2 past
// SDLK_a, so it gives KeyCode::A + 2. This needs KeyCode to keep A to Z, Digit0 to Digit9 and F1
// to F12 consecutive and in SDL's order; reordering them would silently remap keys.
KeyCode keyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
    }
}

// Buttons are named for their place in SDL's layout. The nullopt case, such as a stick click,
// makes feedEvent leave the pad state untouched.
std::optional<input::PadButton> padButtonFromSdl(int button) {
    using input::PadButton;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
    }
}

namespace {

// An axis of SDL's -32768..32767 as -1..1.
float axisValue(Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; }

// SDL's mouse buttons are 1 (left), 2 (middle), 3 (right); the engine's are 0 (primary), 2, 1.
int engineButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Extra buttons, such as the side buttons, get -1, which feedEvent drops before it reaches the
    // input state.
    default: return -1;
    }
}

// Finger ids are 64-bit; the input state keeps ints. Folding keeps distinct small ids distinct.
int fingerId(SDL_FingerID id) { return static_cast<int>(id ^ (id >> 32)); }

} // namespace

// Both lambdas yield bottom-left drawable pixels, but from different units: mouse positions are
// window points, finger positions are fractions. A finger at (0.5, 0.25) on a 1080x1920 drawable
// lands at (540, 1440).
bool feedEvent(const SDL_Event& e, input::InputState& state, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    auto point = [&](int x, int y) { return windowToScreen({float(x), float(y)}, windowSize, drawableSize); };
    // Finger coordinates are fractions of the window, from its top left.
    auto finger = [&](float x, float y) { return glm::vec2(x * drawableSize.x, (1.0f - y) * drawableSize.y); };
    switch (e.type) {
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT:
        // Losing the focus is passed to the state but does not count as a close request; other
        // window events have no effect here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.focusLost();
        return e.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto button = padButtonFromSdl(e.cbutton.button)) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN) state.padDown(*button);
            else state.padUp(*button);
        }
        return false;
    case SDL_CONTROLLERAXISMOTION: {
        // An axis event carries one axis, so the other keeps its value from the state. Pushing the
        // stick fully up sends -32768, which becomes -1 and is negated to 1. The right stick and
        // triggers return before anything is set.
        glm::vec2 stick = state.padStick();
        // SDL's y grows downwards; the engine's stick is y up.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = axisValue(e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = -axisValue(e.caxis.value);
        else return false;
        state.setPadStick(stick);
        return false;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        // Walks the button values from 0, so PadButton must stay contiguous with kPadButtonCount
        // as its size.
        for (size_t i = 0; i < input::kPadButtonCount; ++i) state.padUp(static_cast<input::PadButton>(i));
        state.setPadStick(glm::vec2(0.0f));
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        const int button = engineButton(e.button.button);
        if (button < 0) return false;
        if (e.type == SDL_MOUSEBUTTONDOWN) state.pointerDown(point(e.button.x, e.button.y), button);
        else state.pointerUp(point(e.button.x, e.button.y), button);
        return false;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) state.pointerMove(point(e.motion.x, e.motion.y));
        return false;
    case SDL_FINGERDOWN: state.touchBegin(fingerId(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y)); return false;
    case SDL_FINGERMOTION: state.touchMove(fingerId(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y)); return false;
    case SDL_FINGERUP: state.touchEnd(fingerId(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y)); return false;
    case SDL_KEYDOWN:
        // A held key sends repeated key-down events; dropping them leaves one keyDown for each
        // physical press.
        if (!e.key.repeat) state.keyDown(keyFromSdl(e.key.keysym.sym));
        return false;
    case SDL_KEYUP: state.keyUp(keyFromSdl(e.key.keysym.sym)); return false;
    default: return false;
    }
}

} // namespace platform::window
