#include "platform/window/web_vibration_device.h"

#ifdef __EMSCRIPTEN__

#include <algorithm>

#include <emscripten.h>

namespace {

// navigator.vibrate(ms): 0 stops a vibration under way. Returns whether the browser took it.
EM_JS(int, scentstack_vibrate, (int milliseconds), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
    try {
        return navigator.vibrate(milliseconds) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The longest vibration sent: a pattern's pulses are short, and a stray length must not buzz on.
constexpr uint32_t kLongest = 1000;
// The shortest: below it a phone's motor does not get going.
constexpr uint32_t kShortest = 10;

} // namespace

namespace platform::window {

bool WebVibrationDevice::rumble(float low, float high, uint32_t milliseconds) {
    const float strength = std::clamp(std::max(low, high), 0.0f, 1.0f);
    if (strength <= 0.0f || milliseconds == 0) return scentstack_vibrate(0) != 0;
    // A phone's vibration has no strength: a weaker pulse is a shorter one. A controller's
    // pulses are long enough for its heavy motors; on a phone a light tap wants a short buzz.
    const auto length = static_cast<uint32_t>(static_cast<float>(milliseconds) * strength + 0.5f);
    return scentstack_vibrate(static_cast<int>(std::clamp(length, kShortest, kLongest))) != 0;
}

double WebVibrationDevice::now() const { return emscripten_get_now() / 1000.0; }

} // namespace platform::window

#endif
