/*
 * Turns haptic events into timed motor pulses on a game controller. play() picks the fixed pattern
 * for the event's kind, notes the start time and sends what is due at once; later update() calls
 * send the rest by comparing the device's clock with each pulse's delay. The SDL device looks for
 * a controller from inside rumble(), so sending a pulse is what triggers the search. One refused
 * pulse ends the whole pattern.
 */
#include "platform/gfx/controller_rumble.h"

#include <algorithm>
#include <array>

#include <SDL.h>

namespace platform::gfx {

using services::HapticKind;

namespace {

constexpr std::array<RumblePulse, 1> kLight{{{0.0, 0.20f, 0.15f, 40}}};
constexpr std::array<RumblePulse, 1> kSoft{{{0.0, 0.25f, 0.0f, 60}}};
constexpr std::array<RumblePulse, 1> kMedium{{{0.0, 0.60f, 0.45f, 100}}};
constexpr std::array<RumblePulse, 1> kHeavy{{{0.0, 1.0f, 0.80f, 160}}};
// Delays count from the pattern's start, not from the previous pulse, and must ascend, because
// update() stops at the first one not yet due. Here the first pulse ends at 0.06 s and the second
// starts at 0.13 s, a pause of 70 ms.
constexpr std::array<RumblePulse, 2> kSuccess{{{0.0, 0.35f, 0.35f, 60}, {0.13, 0.70f, 0.70f, 90}}};
constexpr std::array<RumblePulse, 2> kWarning{{{0.0, 0.60f, 0.25f, 110}, {0.22, 0.60f, 0.25f, 110}}};
constexpr std::array<RumblePulse, 3> kFailure{{{0.0, 0.80f, 0.50f, 90}, {0.16, 0.80f, 0.50f, 90}, {0.32, 1.0f, 0.80f, 180}}};

// How often an absent controller is looked for again.
constexpr double kLookInterval = 1.0;

} // namespace

std::span<const RumblePulse> rumblePattern(HapticKind kind) {
    switch (kind) {
    case HapticKind::LightImpact: return kLight;
    case HapticKind::SoftImpact: return kSoft;
    case HapticKind::MediumImpact: return kMedium;
    case HapticKind::HeavyImpact: return kHeavy;
    case HapticKind::Success: return kSuccess;
    case HapticKind::Warning: return kWarning;
    case HapticKind::Failure: return kFailure;
    }
    return {};
}

SdlRumbleDevice::SdlRumbleDevice() { m_ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlRumbleDevice::~SdlRumbleDevice() {
    if (m_controller) SDL_GameControllerClose(m_controller);
    if (m_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

double SdlRumbleDevice::now() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

bool SdlRumbleDevice::open() {
    if (!m_ready) return false;
    if (m_controller && SDL_GameControllerGetAttached(m_controller)) return true;
    // A detached handle has to be cleared first, since the search below runs only while
    // m_controller is null.
    if (m_controller) {
        SDL_GameControllerClose(m_controller);
        m_controller = nullptr;
    }
    // Looking costs a device scan: not on every tap while none is plugged in.
    const double t = now();
    // A negative m_lastLook means no search has failed yet, so the first one is not held back.
    if (m_lastLook >= 0.0 && t - m_lastLook < kLookInterval) return false;
    for (int i = 0; i < SDL_NumJoysticks() && !m_controller; ++i)
        if (SDL_IsGameController(i)) m_controller = SDL_GameControllerOpen(i);
    if (!m_controller) m_lastLook = t;
    return m_controller != nullptr;
}

bool SdlRumbleDevice::rumble(float low, float high, uint32_t milliseconds) {
    if (!open()) return false;
    // Clamping keeps the product within 16 bits: 0.20 gives 13107, and anything above 1 gives
    // 65535.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    return SDL_GameControllerRumble(m_controller, strength(low), strength(high), milliseconds) == 0;
}

RumbleHapticBackend::RumbleHapticBackend(std::unique_ptr<RumbleDevice> device) : m_device(std::move(device)) {}

void RumbleHapticBackend::play(const services::HapticEvent& event) {
    m_record.play(event);
    if (!m_device) return;
    m_pattern = rumblePattern(event.kind);
    m_next = 0;
    m_start = m_device->now();
    update();
}

void RumbleHapticBackend::update() {
    if (!m_device) return;
    const double elapsed = m_device->now() - m_start;
    // After a long frame several pulses may be due together; they go out in order, each replacing
    // the one before.
    while (m_next < m_pattern.size() && m_pattern[m_next].delay <= elapsed) {
        const RumblePulse& p = m_pattern[m_next++];
        // With no controller the rest of the pattern has nowhere to go either.
        if (!m_device->rumble(p.low, p.high, p.milliseconds)) m_next = m_pattern.size();
    }
}

} // namespace platform::gfx
