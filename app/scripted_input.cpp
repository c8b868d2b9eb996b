#include "app/scripted_input.h"

#include "platform/core/engine.h"

namespace app {

void dispatchPointerToUi(const platform::input::InputState& state, platform::ui::UiSystem& ui) {
    const bool pressed = state.pointerPressedThisFrame();
    const bool released = state.pointerReleasedThisFrame();
    if (!pressed && !released) return;
    ui.layout(state.screenSize());
    // A press and a release in the same frame reach the UI in that order.
    if (pressed) ui.pointerDown(state.pointerPosition());
    if (released) ui.pointerUp(state.pointerPosition());
}

bool dispatchMainButton(const platform::input::InputState& state, platform::ui::UiSystem& ui) {
    using platform::input::KeyCode;
    using platform::input::PadButton;
    if (!state.keyPressedThisFrame(KeyCode::Return) && !state.padPressedThisFrame(PadButton::A)) return false;
    ui.layout(state.screenSize());
    return ui.pressMainButton() != nullptr;
}

void ScriptedInput::runStage(platform::core::Engine& engine) {
    auto& state = m_input.state();
    state.beginFrame();
    if (m_window) m_window->pollEvents(state);
    if (m_script) m_script->feed(static_cast<int>(engine.time().frameIndex()), state);
    // The A button that pressed a screen's button is not also a finger on the screen.
    if (m_ui && dispatchMainButton(state, *m_ui)) m_finger.ignoreUntilReleased();
    m_finger.update(state, engine.time().realFrameSeconds(), engine.paused());
    if (m_ui) dispatchPointerToUi(state, *m_ui);
}

} // namespace app
