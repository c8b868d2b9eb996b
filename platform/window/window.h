// The game's window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 when built
// with SCENTSTACK_GLES), vsync off. It feeds its events into the engine's input state and
// presents finished frames.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input_state.h"

struct SDL_Window;
union SDL_Event;

namespace platform::window {

struct WindowDesc {
    glm::ivec2 size{540, 960};
    std::string title = "Scent Stack";
    bool resizable = true;
    // SDL falls back to its off-screen driver when no display is there. Without this flag such a
    // fallback counts as "no display"; SDL_VIDEODRIVER=offscreen set by the user always works.
    bool allowOffscreenFallback = false;
};

class Window {
public:
    // Opens the window and makes its GL context current on this thread. Returns null and puts
    // the reason in `error` (one line) when no display or no such GL context can be had.
    static std::unique_ptr<Window> open(const WindowDesc& desc, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size of the GL drawable in pixels (the screen size the game sees).
    glm::ivec2 drawableSize() const;
    // SDL's video driver in use ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;

    // Feeds every pending window event into `state` (pointer, touches, keys, game controllers,
    // the loss of focus), converting SDL's
    // top-left coordinates to the engine's bottom-left pixels. Call after state.beginFrame().
    void pollEvents(input::InputState& state);
    // Sees every event before the game does (a developer overlay); returning true takes it from
    // the game. Quit requests and window events still reach the game whatever it returns.
    using EventHook = std::function<bool(const SDL_Event&)>;
    void setEventHook(EventHook hook) { m_eventHook = std::move(hook); }
    // The user closed the window (or the system asked the program to quit).
    bool closeRequested() const { return m_closeRequested; }

    // SDL's window and its GL context, for an overlay that draws through SDL itself.
    SDL_Window* sdlWindow() const { return m_window; }
    void* glContext() const { return m_context; }

    // Shows the frame drawn into the back buffer.
    void present();

private:
    Window(SDL_Window* window, void* context) : m_window(window), m_context(context) {}

    void openController(int deviceIndex);
    void closeController(int instanceId);

    SDL_Window* m_window;
    void* m_context;
    bool m_closeRequested = false;
    bool m_controllerSupport = false;
    std::vector<void*> m_controllers; // SDL_GameController handles, open while plugged in
    EventHook m_eventHook;
};

} // namespace platform::window
