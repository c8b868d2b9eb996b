// One run of the game from its command line, held between frames: started once, stepped one
// frame at a time by whatever loop the platform has (the desktop's paced loop in runMain, a
// browser's animation frames), and finished with the state dump, the summary line and the exit
// status. Nothing here loops or waits: the caller owns the loop and its pacing.
#pragma once

#include <memory>
#include <optional>

#include "app/autoplay_driver.h"
#include "app/level_run.h"
#include "app/options.h"
#include "app/scripted_input.h"
#include "app/window_overlay.h"
#include "app/window_runner.h"
#include "platform/core/engine.h"
#include "platform/window/window.h"

namespace app {

class GameRun {
public:
    // Parses the command line, opens the window (unless headless, or there is no display), makes
    // the engine and loads the first scene. Null when the run ends before its first frame, with
    // the exit status in `exitCode`: 0 after the help, 2 for a bad argument or file (said on
    // standard error). `makeOverlay` (optional) makes the developer overlay of a windowed run.
    static std::unique_ptr<GameRun> start(int argc, char** argv, const OverlayFactory& makeOverlay, int& exitCode);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Whether the caller should pace the steps in real time, at frameRate() frames a second: a
    // window that shows what it plays. Headless runs and screenshots step as fast as they go.
    bool paced() const;
    int frameRate() const;

    // Runs one frame, unless the run is over already. `realSeconds` is the real time since the
    // previous step; only a windowed run at the game's own pace uses it (as its frame time).
    // Returns false once the run is over: the window closed, the game quit, a bound of the
    // command line reached, the levels played, the screenshot taken. Then call finish().
    bool step(double realSeconds = 0.0);
    long frames() const { return m_frames; }
    // The run's engine (a platform's hooks: its storage, its pause when hidden; the state dump).
    platform::core::Engine& engine() { return *m_engine; }
    const platform::core::Engine& engine() const { return *m_engine; }

    // Ends the run: writes the state dump (--dump-state) and prints the summary line on standard
    // output. Returns the exit status: 0; 1 when a level never ended; 2 when the run failed (a
    // screenshot or dump that cannot be written, a scene with no level for --levels).
    int finish();

private:
    GameRun() = default;
    bool over() const;

    Options m_options;
    std::unique_ptr<platform::window::Window> m_window;
    std::unique_ptr<platform::core::Engine> m_engine;
    std::optional<ScriptedInput> m_scripted;
    std::optional<AutoplayDriver> m_autoplay;
    std::optional<WindowWatch> m_watch;
    std::optional<LevelRun> m_levels;
    std::unique_ptr<WindowOverlay> m_overlay;
    std::unique_ptr<WindowRun> m_windowRun;
    long m_frames = 0;
    bool m_ended = false;  // a frame ended the run (the levels, the screenshot)
    bool m_failed = false; // ... and it failed
    bool m_finished = false;
};

} // namespace app
