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

void ScriptedInput::runStage(platform::core::Engine& engine) {
    auto& state = m_input.state();
    state.beginFrame();
    if (m_window) m_window->pollEvents(state);
    if (m_script) m_script->feed(static_cast<int>(engine.time().frameIndex()), state);
    if (m_ui) dispatchPointerToUi(state, *m_ui);
}

} // namespace app
