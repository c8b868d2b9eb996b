#include "platform/scene/camera_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/rotation.h"
#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(platform::scene::CameraNoise, platform::core::Component, "CameraNoise")

namespace platform::scene {

namespace {

// An integer hash with good avalanche (every input bit flips about half the output bits), so
// neighbouring lattice points and channels get unrelated gradients.
uint32_t mixBits(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The gradient of one noise channel at lattice point `i`, in [-1, 1].
float gradient(uint32_t channelKey, int64_t i) {
    uint64_t u = static_cast<uint64_t>(i);
    uint32_t h = mixBits(channelKey ^ mixBits(static_cast<uint32_t>(u) ^ mixBits(static_cast<uint32_t>(u >> 32))));
    return static_cast<float>(static_cast<double>(h) / 2147483647.5 - 1.0);
}

float fade(float f) { return f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f); }

// One-dimensional gradient noise in [-1, 1]: smooth (the quintic fade keeps two derivatives
// continuous) and exactly 0 at every lattice point, so at x = 0 it is 0 whatever the seed.
float gradientNoise(uint32_t channelKey, double x) {
    double cell = std::floor(x);
    float f = static_cast<float>(x - cell);
    auto i = static_cast<int64_t>(cell);
    float a = gradient(channelKey, i) * f;
    float b = gradient(channelKey, i + 1) * (f - 1.0f);
    // Each half is at most 0.5 in size when blended by the fade; doubling fills [-1, 1].
    return 2.0f * (a + (b - a) * fade(f));
}

// Two octaves, weighted so the sum stays within [-1, 1]; the second adds the finer tremble.
float shake(int seed, uint32_t channel, double x) {
    uint32_t key = mixBits(static_cast<uint32_t>(seed) * 0x9E3779B9U + channel * 2U);
    uint32_t fineKey = mixBits(static_cast<uint32_t>(seed) * 0x9E3779B9U + channel * 2U + 1U);
    float n = (2.0f / 3.0f) * gradientNoise(key, x) + (1.0f / 3.0f) * gradientNoise(fineKey, 2.0 * x);
    return std::clamp(n, -1.0f, 1.0f);
}

glm::vec3 channels(const CameraNoise& noise, uint32_t first, const glm::vec3& amplitude, double time) {
    float gain = noise.amplitudeGain;
    if (gain == 0.0f) return glm::vec3(0.0f);
    double x = time * static_cast<double>(noise.frequency) * static_cast<double>(noise.frequencyGain);
    return {amplitude.x * gain * shake(noise.seed, first, x), amplitude.y * gain * shake(noise.seed, first + 1, x),
            amplitude.z * gain * shake(noise.seed, first + 2, x)};
}

} // namespace

void CameraNoise::describe(core::TypeBuilder<CameraNoise>& t) {
    SCENTSTACK_FIELDS(t, amplitudeGain, frequencyGain, seed, positionAmplitude, rotationAmplitude, frequency);
}

glm::vec3 CameraNoise::positionOffset(double time) const { return channels(*this, 0, positionAmplitude, time); }

glm::vec3 CameraNoise::rotationOffset(double time) const { return channels(*this, 3, rotationAmplitude, time); }

glm::quat CameraNoise::rotationOffsetQuat(double time) const { return core::quatFromEuler(rotationOffset(time)); }

} // namespace platform::scene
