// The phone's vibration in the browser build (the page's navigator.vibrate): the motors behind
// the haptics service's rumble back end there, where a phone has no game controller. A vibration
// has a length but no strength, so a pulse vibrates for its length times its strength (at least
// 10 ms): a light tap is a short buzz, a knock-off a long one. A browser without vibration (iOS
// Safari, a desktop) stays silent.
#pragma once

#ifdef __EMSCRIPTEN__

#include <cstdint>

#include "platform/services/rumble_haptic_backend.h"

namespace platform::window {

class WebVibrationDevice : public services::RumbleDevice {
public:
    // False when the browser has no vibration or refuses it (before the page's first tap).
    bool rumble(float low, float high, uint32_t milliseconds) override;
    double now() const override;
};

} // namespace platform::window

#endif
