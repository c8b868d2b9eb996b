// The window runner: plays the engine in the game's window, drawing each frame through the
// renderer, one frame per step. Real time at the project's target frame rate; with a screenshot
// or an input script (or under autoplay), a fixed step instead, so a shot or a replay is the same
// on any machine. The loop that calls the steps, and paces them, belongs to the platform.
#pragma once

#include <memory>
#include <string>

#include "app/level_run.h"
#include "app/options.h"
#include "app/window_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/engine_service.h"
#include "platform/input/input_state.h"
#include "platform/window/window.h"

namespace platform::gfx {
class Renderer;
}
namespace platform::services {
class RumbleHapticBackend;
}

namespace app {

// What a window frame left the run with.
enum class WindowFrame { Continue, Over, Failed };

// The state of a windowed run between its frames: the renderer, its render stage and the
// window's haptics, added to the engine while the run lasts.
class WindowRun {
public:
    // Starts the renderer and the controller's rumble. Null after printing why the window cannot
    // draw. The engine, the window, the options and `overlay` (optional; drawn over every frame
    // that is drawn) must outlive the run.
    static std::unique_ptr<WindowRun> start(platform::core::Engine& engine, platform::window::Window& window,
                                            const Options& o, WindowOverlay* overlay);
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Whether the frames are to be paced in real time (all but a screenshot's, which are stepped
    // as fast as they go), and at what rate: the fixed step's, or the project's target rate,
    // which the scene may change.
    bool paced() const { return !m_shot; }
    int frameRate() const;

    // Runs frame number `frame` (counted from 0) and shows it. `realSeconds` is the real time
    // since the previous frame, the frame time of a real-time run. Over once `levels` (optional)
    // says the run is over or the screenshot is written (after --frames frames, default 60);
    // Failed after printing why the shot cannot be written.
    WindowFrame runFrame(long frame, double realSeconds, LevelRun* levels);

private:
    class RenderStage;
    WindowRun(platform::core::Engine& engine, platform::window::Window& window, const Options& o);

    platform::core::Engine& m_engine;
    platform::window::Window& m_window;
    const Options& m_options;
    bool m_shot;
    bool m_fixedStep;
    std::unique_ptr<platform::gfx::Renderer> m_renderer;
    std::unique_ptr<RenderStage> m_render;
    platform::services::RumbleHapticBackend* m_rumble = nullptr; // owned by the haptics service
};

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
