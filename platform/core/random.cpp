#include "platform/core/random.h"

#include <cmath>

#include "platform/core/det_math.h"

namespace platform::core {

float Random::value() { return static_cast<float>(bits() >> 40) * 0x1p-24f; }

float Random::range(float min, float max) {
    const float v = min + (max - min) * value();
    return min < max && v >= max ? std::nextafter(max, min) : v;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // 2^64 mod span: draws below it are the incomplete last round of span values; refusing them
    // leaves every remainder equally likely.
    const uint64_t refused = (uint64_t{0} - span) % span;
    uint64_t x = bits();
    while (x < refused) x = bits();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % span));
}

float Random::normal(float mean, float deviation) {
    // Marsaglia's polar method; of its two values the first is used, so that a draw depends on
    // nothing held over from the one before.
    float u, v, s;
    do {
        u = 2.0f * value() - 1.0f;
        v = 2.0f * value() - 1.0f;
        s = u * u + v * v;
    } while (s >= 1.0f || s == 0.0f);
    return mean + deviation * (u * std::sqrt(-2.0f * detmath::log(s) / s));
}

} // namespace platform::core
