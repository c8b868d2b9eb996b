/*
 * Holds the pointer, touch, key and controller state that a frame reads, and records changes as
 * they are fed in. Down and up calls change the held state and set a one-frame edge; beginFrame()
 * clears the edges and drops ended touches, so it has to run before a frame's events are fed, not
 * between them and the reading. One live touch can also drive pointer button 0, going through the
 * same pointer methods as direct pointer input. An out-of-range button, key or pad value reads as
 * false and sets no edge.
 */
#include "platform/input/input_state.h"

#include <stdexcept>
#include <string>

namespace platform::input {

namespace {

bool validButton(int button) { return button >= 0 && button < InputState::kPointerButtonCount; }

// KeyCode::None is a valid index but never a key anyone presses.
bool validKey(KeyCode key) {
    auto index = static_cast<std::size_t>(key);
    return key != KeyCode::None && index < kKeyCodeCount;
}

bool validPad(PadButton button) { return static_cast<std::size_t>(button) < kPadButtonCount; }

float stickAxis(float v) { return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : (v == v ? v : 0.0f)); }

bool isLive(const Touch& touch) {
    return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

} // namespace

bool InputState::pointerHeld(int button) const { return validButton(button) && m_buttons[button].held; }

bool InputState::pointerPressedThisFrame(int button) const {
    return validButton(button) && m_buttons[button].pressed;
}

bool InputState::pointerReleasedThisFrame(int button) const {
    return validButton(button) && m_buttons[button].released;
}

const Touch& InputState::touch(int i) const {
    if (i < 0 || i >= m_touchCount)
        throw std::out_of_range("InputState::touch: index " + std::to_string(i) + " with " +
                                std::to_string(m_touchCount) + " touches");
    return m_touches[i];
}

bool InputState::keyHeld(KeyCode key) const { return validKey(key) && m_keysHeld.test(static_cast<std::size_t>(key)); }

bool InputState::keyPressedThisFrame(KeyCode key) const {
    return validKey(key) && m_keysPressed.test(static_cast<std::size_t>(key));
}

bool InputState::keyReleasedThisFrame(KeyCode key) const {
    return validKey(key) && m_keysReleased.test(static_cast<std::size_t>(key));
}

void InputState::beginFrame() {
    for (auto& button : m_buttons) button.pressed = button.released = false;
    m_keysPressed.reset();
    m_keysReleased.reset();
    m_padPressed.reset();
    m_padReleased.reset();
    m_focusLost = false;

    // Compacting in place keeps the touches in the order they began.
    int kept = 0;
    // kept never passes i, so a write cannot overwrite a touch not yet read. With touch 4 ended
    // and touch 7 live behind it, 7 moves to slot 0 and the count becomes 1.
    for (int i = 0; i < m_touchCount; ++i) {
        Touch touch = m_touches[i];
        if (!isLive(touch)) continue;
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
        m_touches[kept++] = touch;
    }
    m_touchCount = kept;
}

void InputState::pointerDown(glm::vec2 position, int button) {
    m_pointerPosition = position;
    if (!validButton(button)) return;
    ButtonEdges& edges = m_buttons[button];
    // A repeated down while held makes no second press edge. A down and an up within one frame
    // leave both edges set and the button not held.
    if (edges.held) return;
    edges.held = true;
    edges.pressed = true;
}

void InputState::pointerMove(glm::vec2 position) { m_pointerPosition = position; }

void InputState::pointerUp(glm::vec2 position, int button) {
    m_pointerPosition = position;
    if (!validButton(button)) return;
    ButtonEdges& edges = m_buttons[button];
    if (!edges.held) return;
    edges.held = false;
    edges.released = true;
}

// Ended and cancelled touches stay in the array until beginFrame(), so the same id can begin again
// in the same frame; only the live entry is matched.
Touch* InputState::findLiveTouch(int id) {
    for (int i = 0; i < m_touchCount; ++i)
        if (m_touches[i].id == id && isLive(m_touches[i])) return &m_touches[i];
    return nullptr;
}

void InputState::touchBegin(int id, glm::vec2 position) {
    if (findLiveTouch(id)) {
        touchMove(id, position);
        return;
    }
    // The extra touch is dropped, and its later moves and end find no live entry. Touches that
    // ended this frame still take up slots.
    if (m_touchCount == kMaxTouches) return;
    m_touches[m_touchCount++] = Touch{id, position, glm::vec2(0.0f), TouchPhase::Began};
    // While the pointer is free, a new touch takes it. When that finger lifts, fingers already
    // down do not inherit the pointer.
    if (m_touchDrivesPointer && !m_pointerTouchActive) {
        m_pointerTouchActive = true;
        m_pointerTouchId = id;
        pointerDown(position, 0);
    }
}

void InputState::touchMove(int id, glm::vec2 position) {
    Touch* touch = findLiveTouch(id);
    if (!touch) return;
    if (position != touch->position) {
        // Several moves in one frame add up: x going from 10 to 15 to 12 gives a delta of 2. The
        // sum needs the old position, so it comes before the update.
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        // A touch that began this frame stays Began even if it moves, so its start is not missed.
        if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
    }
    if (m_pointerTouchActive && m_pointerTouchId == id) pointerMove(position);
}

void InputState::touchEnd(int id, glm::vec2 position) {
    Touch* touch = findLiveTouch(id);
    if (!touch) return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    touch->phase = TouchPhase::Ended;
    releasePointerTouch(id, position);
}

void InputState::touchCancel(int id) {
    Touch* touch = findLiveTouch(id);
    if (!touch) return;
    touch->phase = TouchPhase::Canceled;
    releasePointerTouch(id, touch->position);
}

// A cancelled finger releases the pointer too: a pointer left down for good would be worse than
// one spurious release.
void InputState::releasePointerTouch(int id, glm::vec2 position) {
    if (!m_pointerTouchActive || m_pointerTouchId != id) return;
    m_pointerTouchActive = false;
    pointerUp(position, 0);
}

void InputState::keyDown(KeyCode key) {
    if (!validKey(key)) return;
    auto index = static_cast<std::size_t>(key);
    // Repeated downs for a key already held set no new press edge.
    if (m_keysHeld.test(index)) return;
    m_keysHeld.set(index);
    m_keysPressed.set(index);
}

void InputState::keyUp(KeyCode key) {
    if (!validKey(key)) return;
    auto index = static_cast<std::size_t>(key);
    if (!m_keysHeld.test(index)) return;
    m_keysHeld.reset(index);
    m_keysReleased.set(index);
}

bool InputState::padHeld(PadButton button) const {
    return validPad(button) && m_padHeld.test(static_cast<std::size_t>(button));
}

bool InputState::padPressedThisFrame(PadButton button) const {
    return validPad(button) && m_padPressed.test(static_cast<std::size_t>(button));
}

bool InputState::padReleasedThisFrame(PadButton button) const {
    return validPad(button) && m_padReleased.test(static_cast<std::size_t>(button));
}

void InputState::padDown(PadButton button) {
    if (!validPad(button)) return;
    auto index = static_cast<std::size_t>(button);
    if (m_padHeld.test(index)) return;
    m_padHeld.set(index);
    m_padPressed.set(index);
}

void InputState::padUp(PadButton button) {
    if (!validPad(button)) return;
    auto index = static_cast<std::size_t>(button);
    if (!m_padHeld.test(index)) return;
    m_padHeld.reset(index);
    m_padReleased.set(index);
}

void InputState::setPadStick(glm::vec2 stick) { m_padStick = {stickAxis(stick.x), stickAxis(stick.y)}; }

void InputState::setScreenSize(int width, int height) {
    // Keeps both sides at least 1, so 0 by 0 is stored as 1 by 1 and dividing by a side stays
    // defined.
    m_screenSize = glm::ivec2(width < 1 ? 1 : width, height < 1 ? 1 : height);
}

} // namespace platform::input
