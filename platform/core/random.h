// The engine's one source of randomness, seeded from the command line so that a headless run
// repeats bit for bit. The generator is the standard's 64-bit Mersenne Twister, whose output the
// standard fixes; the draws from it (ranges, normal values) are the engine's own code, because
// each C++ library shapes its distributions differently and one seed must play the same game
// with any of them.
#pragma once

#include <cstdint>
#include <random>

namespace platform::core {

class Random {
public:
    explicit Random(uint64_t seed = 1) : m_engine(seed) {}
    void reseed(uint64_t seed) { m_engine.seed(seed); }
    // The generator's next 64 bits.
    uint64_t bits() { return m_engine(); }
    // Uniform in [0, 1), in steps of 2^-24 (every float of the form k / 2^24).
    float value();
    // Uniform in [min, max) when min < max (the rounding of min + (max - min) u never reaches
    // max); min + (max - min) u for any other pair.
    float range(float min, float max);
    // Uniform over the whole numbers in [min, max), without bias; min when max <= min.
    int range(int min, int max);
    // Normally distributed with the given mean and standard deviation.
    float normal(float mean, float deviation);

private:
    std::mt19937_64 m_engine;
};

} // namespace platform::core
