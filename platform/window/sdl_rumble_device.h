// The first connected game controller's rumble through SDL: the motors behind the haptics
// service's rumble back end (services::RumbleHapticBackend) in a windowed run.
#pragma once

#include <cstdint>

#include "platform/services/rumble_haptic_backend.h"

struct _SDL_GameController;

namespace platform::window {

// The first connected game controller through SDL, opened when it is first needed and again
// after it is unplugged.
class SdlRumbleDevice : public services::RumbleDevice {
public:
    SdlRumbleDevice();
    ~SdlRumbleDevice() override;
    SdlRumbleDevice(const SdlRumbleDevice&) = delete;
    SdlRumbleDevice& operator=(const SdlRumbleDevice&) = delete;
    bool rumble(float low, float high, uint32_t milliseconds) override;
    double now() const override;

private:
    bool open();
    bool m_ready = false; // the controller subsystem started
    _SDL_GameController* m_controller = nullptr;
    double m_lastLook = -1.0; // when the last search for a controller failed
};

} // namespace platform::window
