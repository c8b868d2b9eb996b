// Haptics on a game controller's rumble: each haptic kind as a short pattern of pulses (weak and
// short for light and soft taps, stronger and longer for medium and heavy ones, two or three
// pulses for success, warning and failure). With no controller connected nothing happens. The
// back end still records every event, as the headless one does, for the state dump.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/engine_service.h"
#include "platform/services/haptic_backend.h"
#include "platform/services/recording_haptic_backend.h"

namespace platform::services {

// One pulse of a pattern: when after the pattern's start, how strong each motor runs (0..1) and
// for how long.
struct RumblePulse {
    double delay = 0.0; // seconds
    float low = 0.0f;   // the low-frequency (heavy) motor
    float high = 0.0f;  // the high-frequency (light) motor
    uint32_t milliseconds = 0;
};

// The pulses `kind` plays, in time order.
std::span<const RumblePulse> rumblePattern(HapticKind kind);

// The motors: a controller's rumble (window::SdlRumbleDevice), or a test's fake.
class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    // Runs the motors at these strengths for `milliseconds`, replacing what runs now; false when
    // no controller is connected (nothing happens then).
    virtual bool rumble(float low, float high, uint32_t milliseconds) = 0;
    // A steady clock in seconds, which the patterns are timed by.
    virtual double now() const = 0;
};

// The haptics back end over a rumble device. Runs each frame's input phase (as a stage runner)
// to send the later pulses of the pattern under way; a new event replaces that pattern.
class RumbleHapticBackend : public HapticBackend, public core::StageRunner {
public:
    explicit RumbleHapticBackend(std::unique_ptr<RumbleDevice> device);

    // Records the event and starts its pattern (its first pulse at once).
    void play(const HapticEvent& event) override;
    std::span<const HapticEvent> recorded() const override { return m_record.recorded(); }
    // Sends every pulse of the pattern under way whose time has come by the device's clock.
    void update();
    void runStage(core::Engine&) override { update(); }

private:
    RecordingHapticBackend m_record;
    std::unique_ptr<RumbleDevice> m_device;
    std::span<const RumblePulse> m_pattern;
    size_t m_next = 0;
    double m_start = 0.0;
};

} // namespace platform::services
