// What the behaviours read of pointer, touch and keyboard input during one frame, and the event
// calls through which a runner (SDL, an input script, the autoplay driver, a test) fills it.
// Positions are screen pixels, origin at the bottom left, y up.
#pragma once

#include "platform/core/screen.h"
#include "platform/input/key_code.h"
#include "platform/input/pad_button.h"

#include <glm/vec2.hpp>

#include <array>
#include <bitset>

namespace platform::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Edges ("this frame") hold from one beginFrame() to the next. Every event call is safe at any
// time and never allocates; events that make no sense (an unknown touch, a release of a button
// that is up, a button or key outside the known range) are ignored.
class InputState {
public:
    // Buttons 0 (primary), 1 and 2; queries of other buttons answer false.
    static constexpr int kPointerButtonCount = 3;
    // Touches tracked at once, counting those that ended this frame.
    static constexpr int kMaxTouches = 10;

    // What behaviours read.

    // The pointer's last known position in screen pixels.
    glm::vec2 pointerPosition() const { return m_pointerPosition; }
    // True while `button` is down (also in the frame it went down).
    bool pointerHeld(int button = 0) const;
    // True when `button` went down during this frame, even if it also came up again.
    bool pointerPressedThisFrame(int button = 0) const;
    // True when `button` came up during this frame, even if it also went down in it.
    bool pointerReleasedThisFrame(int button = 0) const;

    // Touches of this frame: every finger down, plus those that ended or were cancelled since
    // the previous beginFrame(), in the order they began.
    int touchCount() const { return m_touchCount; }
    // The i-th touch; throws std::out_of_range unless 0 <= i < touchCount(). Valid until the
    // next event call.
    const Touch& touch(int i) const;

    bool keyHeld(KeyCode key) const;
    // True when `key` went down during this frame, even if it also came up again.
    bool keyPressedThisFrame(KeyCode key) const;
    // True when `key` came up during this frame, even if it also went down in it.
    bool keyReleasedThisFrame(KeyCode key) const;

    // Game controller buttons (of every controller at once) and its left stick: x right, y up,
    // each within -1..1, (0, 0) at rest.
    bool padHeld(PadButton button) const;
    bool padPressedThisFrame(PadButton button) const;
    bool padReleasedThisFrame(PadButton button) const;
    glm::vec2 padStick() const { return m_padStick; }

    // The window lost the input focus during this frame (only a window reports it).
    bool focusLostThisFrame() const { return m_focusLost; }

    // The screen (window or render target) size in pixels; core::kDefaultScreenSize until set.
    glm::ivec2 screenSize() const { return m_screenSize; }

    // What runners feed.

    // Starts a frame: clears this frame's edges, drops touches that ended or were cancelled,
    // turns Began and Moved touches into Stationary and zeroes their deltas. Call once per frame
    // before that frame's events.
    void beginFrame();

    // Button `button` goes down at `position`; a press of a button already down only moves.
    void pointerDown(glm::vec2 position, int button = 0);
    void pointerMove(glm::vec2 position);
    // Button `button` comes up at `position`; a release of a button already up only moves.
    void pointerUp(glm::vec2 position, int button = 0);

    // A finger `id` goes down. A begin of an id already down counts as a move; a begin while
    // kMaxTouches touches are tracked is dropped.
    void touchBegin(int id, glm::vec2 position);
    // Finger `id` moves; a touch that began this frame keeps the phase Began.
    void touchMove(int id, glm::vec2 position);
    // Finger `id` lifts at `position`; the touch stays readable, phase Ended, until beginFrame().
    void touchEnd(int id, glm::vec2 position);
    // The system took finger `id` away (phase Canceled until beginFrame()).
    void touchCancel(int id);

    // Key `key` goes down; a repeat while it is held is no new press. KeyCode::None is ignored.
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);

    // A controller button goes down / comes up; a repeat while it is held is no new press. Values
    // outside the enum are ignored.
    void padDown(PadButton button);
    void padUp(PadButton button);
    // Sets the left stick; each axis is limited to -1..1 (NaN counts as 0).
    void setPadStick(glm::vec2 stick);
    // The window lost the input focus.
    void focusLost() { m_focusLost = true; }

    // Sets the screen size; values below 1 become 1 so that conversions never divide by zero.
    void setScreenSize(int width, int height);

    // Off by default. When on, the finger that goes down while no finger drives the pointer
    // also drives pointer button 0 (down, moves, up; a cancel releases it), as phones do, until
    // it lifts. Runners turn it on where touches come without their own pointer events.
    void setTouchDrivesPointer(bool on) { m_touchDrivesPointer = on; }
    bool touchDrivesPointer() const { return m_touchDrivesPointer; }

private:
    struct ButtonEdges {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };

    // A touch with this id that has neither ended nor been cancelled, or null.
    Touch* findLiveTouch(int id);
    void releasePointerTouch(int id, glm::vec2 position);

    glm::vec2 m_pointerPosition{0.0f};
    std::array<ButtonEdges, kPointerButtonCount> m_buttons{};
    std::array<Touch, kMaxTouches> m_touches{};
    int m_touchCount = 0;
    std::bitset<kKeyCodeCount> m_keysHeld;
    std::bitset<kKeyCodeCount> m_keysPressed;
    std::bitset<kKeyCodeCount> m_keysReleased;
    std::bitset<kPadButtonCount> m_padHeld;
    std::bitset<kPadButtonCount> m_padPressed;
    std::bitset<kPadButtonCount> m_padReleased;
    glm::vec2 m_padStick{0.0f};
    bool m_focusLost = false;
    glm::ivec2 m_screenSize = core::kDefaultScreenSize;
    bool m_touchDrivesPointer = false;
    bool m_pointerTouchActive = false;
    int m_pointerTouchId = 0;
};

} // namespace platform::input
