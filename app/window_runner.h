// The window runner: plays the engine in the game's window, drawing each frame through the
// renderer. Real time capped at the project's target frame rate; with a screenshot or an input
// script, a fixed step instead, so a shot or a replay is the same on any machine.
#pragma once

#include <string>

#include "app/level_run.h"
#include "app/options.h"
#include "app/window_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/engine_service.h"
#include "platform/window/window.h"
#include "platform/input/input_state.h"

namespace app {

// Runs frames until the window closes, the game quits, a bound of `o` is reached or `levels`
// (optional) says the run is over; with o.screenshot, writes that one PNG after the last frame
// and stops. Returns the frames run, or -1 after printing why the window cannot draw or the shot
// cannot be written. `overlay` (optional) is drawn over every frame that is drawn.
long runWindowed(platform::core::Engine& engine, platform::window::Window& window, const Options& o, LevelRun* levels,
                 WindowOverlay* overlay = nullptr);

// The input phase's window watch while another runner (the autoplay driver) owns the pointer:
// takes the window's events (its closing, its size) without feeding them to the game.
class WindowWatch : public platform::core::StageRunner {
public:
    // Both must outlive the watch.
    WindowWatch(platform::window::Window& window, platform::input::InputState& state) : m_window(window), m_state(state) {}
    void runStage(platform::core::Engine& engine) override;

private:
    platform::window::Window& m_window;
    platform::input::InputState& m_state;
    platform::input::InputState m_ignored;
};

} // namespace app
