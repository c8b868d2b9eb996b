/*
 * Owns the SDL window, its GL context and the open controllers, from open() to the destructor. In
 * each frame pollEvents drains SDL's queue into the input state, and present shows what was drawn.
 * Controllers are opened and closed as their device events arrive, since SDL reports buttons and
 * sticks for opened controllers. A close request is latched in a flag for the owner to read; the
 * window itself stays open until it is destroyed.
 */
#include "platform/window/window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "platform/window/sdl_events.h"

namespace platform::window {

namespace {

// Drivers that show nothing on a screen.
bool isHeadlessDriver(const char* driver) {
    // A null driver name, which SDL gives when video is not initialised, counts as not headless.
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// SDL keeps one current error message that later calls may replace, so callers build this text
// before they start cleaning up.
std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// The context the renderer's shaders are written for (gfx::shaderSource picks the same dialect).
struct GlVersion {
    int major, minor, profile;
    const char* name;
};
#ifdef SCENTSTACK_GLES
constexpr GlVersion kGlVersion{3, 0, SDL_GL_CONTEXT_PROFILE_ES, "OpenGL ES 3.0"};
#else
constexpr GlVersion kGlVersion{3, 3, SDL_GL_CONTEXT_PROFILE_CORE, "OpenGL 3.3 core"};
#endif

} // namespace

// Each failing step undoes the ones before it in reverse order, so a null result leaves no window
// or video start behind. A step added in between needs the same unwinding in the branches after
// it.
std::unique_ptr<Window> Window::open(const WindowDesc& desc, std::string& error) {
    // Touches drive the pointer through the input state; SDL's copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keeps SDL from turning interrupt and terminate signals into quit events, so they retain the
    // process's own handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = sdlError("no display");
        return nullptr;
    }
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const bool explicitDriver = requested && *requested;
    // An off-screen driver is refused when neither the environment nor the caller asked for it. A
    // non-empty SDL_VIDEODRIVER counts as asking, whatever driver it names.
    if (!explicitDriver && !desc.allowOffscreenFallback && isHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        error = "no display (SDL found only its \"" + std::string(SDL_GetCurrentVideoDriver()) + "\" video driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The attributes must be set before the window is created, because SDL uses them to choose its
    // pixel format and then the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlVersion.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlVersion.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlVersion.profile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // With high DPI allowed, the drawable can have more pixels than the window has points, which
    // is why pollEvents measures both.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.size.x,
                                          desc.size.y, flags);
    if (!window) {
        error = sdlError("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = sdlError((std::string("no ") + kGlVersion.name + " context").c_str());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    // The runner paces frames itself, at the game's own target rate (a browser paces them by its
    // animation frames instead).
    SDL_GL_SetSwapInterval(0);
#endif
    // The private constructor rules out make_unique. From here the destructor does the cleanup.
    auto opened = std::unique_ptr<Window>(new Window(window, context));
    // Without controller support the game still plays on the keyboard, mouse and touches.
    // Controllers plugged in already arrive as "added" events with the first poll.
    opened->m_controllerSupport = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return opened;
}

// Teardown runs against the order of opening: controllers before their subsystem, the context
// before its window, and video last.
Window::~Window() {
    for (void* c : m_controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (m_controllerSupport) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // Building a std::string from a null pointer is undefined, so no driver becomes an empty
    // string.
    return d ? d : "";
}

void Window::pollEvents(input::InputState& state) {
    // The sizes are read once, so the whole batch of events is converted at one scale, and the
    // same drawable size is given to the state at the end.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const glm::ivec2 drawable = drawableSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // For an added event, which is a device index; for a removed one it is an instance id.
        // Both run before the hook, so a hook that takes the event cannot upset the list of
        // handles.
        if (e.type == SDL_CONTROLLERDEVICEADDED) openController(e.cdevice.which);
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) closeController(e.cdevice.which);
        const bool taken = m_eventHook && m_eventHook(e);
        if (taken && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
        if (feedEvent(e, state, {ww, wh}, drawable)) m_closeRequested = true;
    }
    state.setScreenSize(drawable.x, drawable.y);
}

void Window::openController(int deviceIndex) {
    if (!m_controllerSupport || !SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A device can be announced more than once. Comparing instance ids, which stay the same while
    // it is plugged in, avoids a second handle.
    for (void* c : m_controllers)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(c))) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) m_controllers.push_back(c);
}

void Window::closeController(int instanceId) {
    for (size_t i = 0; i < m_controllers.size(); ++i) {
        auto* c = static_cast<SDL_GameController*>(m_controllers[i]);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != instanceId) continue;
        SDL_GameControllerClose(c);
        // Erasing shifts the later entries, so the loop ends here instead of continuing with the
        // old index.
        m_controllers.erase(m_controllers.begin() + static_cast<long>(i));
        return;
    }
}

void Window::present() { SDL_GL_SwapWindow(m_window); }

} // namespace platform::window
