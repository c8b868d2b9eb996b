/*
 * Turns haptic events into timed pulses on a rumble device. play() records the event, selects a
 * fixed pattern and sends its first pulse. Later update() calls send the rest by the device's
 * clock.
 */
#include "platform/services/rumble_haptic_backend.h"

#include <array>

namespace platform::services {

namespace {

constexpr std::array<RumblePulse, 1> kLight{{{0.0, 0.20f, 0.15f, 40}}};
constexpr std::array<RumblePulse, 1> kSoft{{{0.0, 0.25f, 0.0f, 60}}};
constexpr std::array<RumblePulse, 1> kMedium{{{0.0, 0.60f, 0.45f, 100}}};
constexpr std::array<RumblePulse, 1> kHeavy{{{0.0, 1.0f, 0.80f, 160}}};
constexpr std::array<RumblePulse, 2> kSuccess{{{0.0, 0.35f, 0.35f, 60}, {0.13, 0.70f, 0.70f, 90}}};
constexpr std::array<RumblePulse, 2> kWarning{{{0.0, 0.60f, 0.25f, 110}, {0.22, 0.60f, 0.25f, 110}}};
// Pulses span 0 to 0.09 s, 0.16 to 0.25 s and 0.32 to 0.50 s; the 70 ms gaps keep them distinct.
constexpr std::array<RumblePulse, 3> kFailure{{{0.0, 0.80f, 0.50f, 90}, {0.16, 0.80f, 0.50f, 90}, {0.32, 1.0f, 0.80f, 180}}};

} // namespace

// The spans view static arrays, so m_pattern can outlive the call.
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

RumbleHapticBackend::RumbleHapticBackend(std::unique_ptr<RumbleDevice> device) : m_device(std::move(device)) {}

void RumbleHapticBackend::play(const HapticEvent& event) {
    // Recorded before the device check, so events are kept even without a device.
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
    // After a slow frame several pulses may be due: at 0.35 s Failure's second and third go out
    // together, and the third replaces the second.
    while (m_next < m_pattern.size() && m_pattern[m_next].delay <= elapsed) {
        const RumblePulse& p = m_pattern[m_next++];
        // With no controller the rest of the pattern has nowhere to go either.
        if (!m_device->rumble(p.low, p.high, p.milliseconds)) m_next = m_pattern.size();
    }
}

} // namespace platform::services
