/*
 * Drives a controller's motors, opening the controller lazily. Each rumble goes through open(),
 * which reuses the attached handle, drops a stale one, or searches again at limited intervals
 * timed by now().
 */
#include "platform/window/sdl_rumble_device.h"

#include <algorithm>

#include <SDL.h>

namespace platform::window {

namespace {

// How often an absent controller is looked for again.
constexpr double kLookInterval = 1.0;

} // namespace

SdlRumbleDevice::SdlRumbleDevice() { m_ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlRumbleDevice::~SdlRumbleDevice() {
    // The handle is closed while its subsystem is still running. SDL counts subsystem starts, so
    // quitting here leaves other users' starts in place.
    if (m_controller) SDL_GameControllerClose(m_controller);
    if (m_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

double SdlRumbleDevice::now() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

bool SdlRumbleDevice::open() {
    if (!m_ready) return false;
    if (m_controller && SDL_GameControllerGetAttached(m_controller)) return true;
    if (m_controller) {
        SDL_GameControllerClose(m_controller);
        m_controller = nullptr;
    }
    // Looking costs a device scan: not on every tap while none is plugged in.
    const double t = now();
    // A negative m_lastLook means no search has failed yet. After a failure at 5.0 s, calls before
    // 6.0 s return false without scanning.
    if (m_lastLook >= 0.0 && t - m_lastLook < kLookInterval) return false;
    for (int i = 0; i < SDL_NumJoysticks() && !m_controller; ++i)
        if (SDL_IsGameController(i)) m_controller = SDL_GameControllerOpen(i);
    if (!m_controller) m_lastLook = t;
    return m_controller != nullptr;
}

bool SdlRumbleDevice::rumble(float low, float high, uint32_t milliseconds) {
    if (!open()) return false;
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    return SDL_GameControllerRumble(m_controller, strength(low), strength(high), milliseconds) == 0;
}

} // namespace platform::window
