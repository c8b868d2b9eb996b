// The input phase of a run: starts the input frame, feeds the window's events (in a window) and
// the script's events of this frame into the input state, turns keyboard and controller steering
// into the finger, and hands presses and releases to the UI, and Return or the controller's A
// button to the screen's main button.
#pragma once

#include <optional>

#include "platform/core/engine_service.h"
#include "platform/input/input_script.h"
#include "platform/input/input_service.h"
#include "platform/input/steering_finger.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace app {

class ScriptedInput : public platform::core::StageRunner {
public:
    ScriptedInput(platform::input::InputService& input, platform::ui::UiSystem* ui,
                  std::optional<platform::input::InputScript> script)
        : m_input(input), m_ui(ui), m_script(std::move(script)) {}
    void runStage(platform::core::Engine& engine) override;
    // Window events are fed too, before the script's (null: none). The window must outlive this.
    void setWindow(platform::window::Window* window) { m_window = window; }

private:
    platform::window::Window* m_window = nullptr;
    platform::input::InputService& m_input;
    platform::ui::UiSystem* m_ui;
    std::optional<platform::input::InputScript> m_script;
    platform::input::SteeringFinger m_finger;
};

// Gives this frame's pointer press and release to the UI (shared by every runner).
void dispatchPointerToUi(const platform::input::InputState& state, platform::ui::UiSystem& ui);
// Return or the controller's A button pressed this frame clicks the screen's main button; true
// when a button was clicked.
bool dispatchMainButton(const platform::input::InputState& state, platform::ui::UiSystem& ui);

} // namespace app
