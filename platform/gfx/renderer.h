// The frame as a player sees it: the scene from the main camera, then the UI over it, into the
// current GL framebuffer; and the read-back of what was drawn.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/gfx/camera_frame.h"
#include "platform/gfx/gpu_device.h"
#include "platform/gfx/png_file.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/ui_renderer.h"

namespace platform::core {
class Engine;
}

namespace platform::gfx {

class Renderer {
public:
    // Builds the renderer on the current GL context (which must outlive it). Null with the
    // reason in `error` when its shaders do not build; `warning` is set for a missing font.
    static std::unique_ptr<Renderer> create(std::string& error, std::string& warning);

    // Draws `engine`'s current scene and UI at `screenSize` pixels; through the engine's render
    // pipeline (its cameras, passes and notifications) when it has one.
    void render(core::Engine& engine, glm::ivec2 screenSize);

    // The pixels of the bound framebuffer's colour (the back buffer of a window) of `size`,
    // rows from the top, as PNG files want them.
    static Image readPixels(glm::ivec2 size);

    SceneRenderer& scene() { return m_scene; }

private:
    Renderer() = default;
    // First, so that it is made before and goes after everything that draws through it.
    Device m_device;
    SceneRenderer m_scene{m_device};
    UiRenderer m_ui{m_device};
    CameraFrame m_frame;
};

} // namespace platform::gfx
