// A developer overlay over the game's window (the live inspector): drawn by the window runner
// over each frame it draws. The game binary makes it; the engine and the tests never need one.
#pragma once

#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "app/options.h"

namespace platform::core {
class Engine;
}
namespace platform::window {
class Window;
}

namespace app {

class WindowOverlay {
public:
    virtual ~WindowOverlay() = default;
    // Draws over the frame just rendered into the window's back buffer of `drawableSize` pixels.
    virtual void draw(platform::core::Engine& engine, glm::ivec2 drawableSize) = 0;
};

// Makes the overlay once the window and its GL context exist; both outlive it. Null when it
// cannot start (it has then logged why, and the game plays without it).
using OverlayFactory =
    std::function<std::unique_ptr<WindowOverlay>(platform::core::Engine&, platform::window::Window&, const Options&)>;

} // namespace app
