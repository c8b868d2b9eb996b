// The window runner: plays the engine in the game's window, drawing each frame through the
// renderer. Real time capped at the project's target frame rate; with a screenshot or an input
// script, a fixed step instead, so a shot or a replay is the same on any machine.
#pragma once

#include <string>

#include "app/options.h"
#include "platform/core/engine.h"
#include "platform/gfx/window.h"

namespace app {

// Runs frames until the window closes, the game quits or a bound of `o` is reached; with
// o.screenshot, writes that one PNG after the last frame and stops. Returns the frames run, or
// -1 after printing why the window cannot draw or the shot cannot be written.
long runWindowed(platform::core::Engine& engine, platform::gfx::Window& window, const Options& o);

} // namespace app
