// The engine's one source of randomness, seeded from the command line so that a headless run
// repeats bit for bit.
#pragma once

#include <cstdint>
#include <random>

namespace platform::core {

class Random {
public:
    explicit Random(uint64_t seed = 1) : m_engine(seed) {}
    void reseed(uint64_t seed) { m_engine.seed(seed); }
    // Uniform in [min, max).
    float range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(m_engine); }
    // Uniform in [min, max).
    int range(int min, int max) { return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(m_engine); }
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 m_engine;
};

} // namespace platform::core
