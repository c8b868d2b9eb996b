// The engine's random draws: the same numbers from a seed with any C++ library (a table of fixed
// values, which every build of the tests must reproduce), and numbers that are what they claim
// to be (in range, uniform without bias, normal with the asked mean and deviation).
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

#include "platform/core/random.h"

namespace core_test {
namespace {

using platform::core::Random;

TEST(RandomTest, TheGeneratorIsTheStandardsSixtyFourBitTwister) {
    // The standard fixes the 10,000th output of the default-seeded (5489) generator.
    Random random(5489);
    uint64_t last = 0;
    for (int i = 0; i < 10000; ++i) last = random.bits();
    EXPECT_EQ(last, 9981545732273789042ull);
}

TEST(RandomTest, ASeedGivesTheseDrawsOnEveryPlatform) {
    // Recorded once; each is also checked against what it must be, so that the table cannot hold
    // a value out of range.
    Random random(20270102);
    const std::array<float, 4> values{0.524378777f, 0.624684989f, 0.793740511f, 0.739598334f};
    for (float want : values) {
        const float got = random.value();
        EXPECT_EQ(got, want);
        EXPECT_EQ(got * 0x1p24f, std::floor(got * 0x1p24f)) << "a value is a whole number of 2^-24 steps";
    }
    const std::array<int, 8> ints{1, -2, -3, 5, -1, 2, 3, 3};
    for (int want : ints) {
        const int got = random.range(-3, 7);
        EXPECT_EQ(got, want);
        EXPECT_TRUE(got >= -3 && got < 7) << got;
    }
    const std::array<float, 4> floats{-0.729991436f, 0.916578293f, 2.77883339f, 2.76192284f};
    for (float want : floats) {
        const float got = random.range(-2.5f, 4.0f);
        EXPECT_EQ(got, want);
        EXPECT_TRUE(got >= -2.5f && got < 4.0f) << got;
    }
    const std::array<float, 4> normals{0.0504867099f, -0.338189811f, 0.775599241f, 1.61082971f};
    for (float want : normals) EXPECT_EQ(random.normal(0.0f, 1.0f), want);
    const std::array<int, 3> wide{-515560061, 1777467460, 1091603646};
    for (int want : wide) EXPECT_EQ(random.range(INT_MIN, INT_MAX), want);
}

TEST(RandomTest, ReseedingRepeatsTheSequence) {
    Random random(7);
    const float first = random.value();
    const int second = random.range(0, 1000);
    random.reseed(7);
    EXPECT_EQ(random.value(), first);
    EXPECT_EQ(random.range(0, 1000), second);
}

TEST(RandomTest, WholeNumbersAreUniformWithoutBias) {
    // A span of three does not divide 2^64: a plain remainder would favour the low values by a
    // hair, too little to see; the counts must still sit within five standard deviations.
    Random random(11);
    constexpr int kDraws = 120000;
    for (int span : {3, 6, 10}) {
        std::array<int, 10> counts{};
        for (int i = 0; i < kDraws; ++i) {
            const int v = random.range(5, 5 + span);
            ASSERT_TRUE(v >= 5 && v < 5 + span) << v;
            ++counts[static_cast<size_t>(v - 5)];
        }
        const double expected = static_cast<double>(kDraws) / span;
        const double sigma = std::sqrt(expected * (1.0 - 1.0 / span));
        for (int k = 0; k < span; ++k) EXPECT_NEAR(counts[static_cast<size_t>(k)], expected, 5.0 * sigma) << "span " << span << ", value " << k;
    }
}

TEST(RandomTest, EmptyAndExtremeRanges) {
    Random random(3);
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(9, 2), 9);
    EXPECT_EQ(random.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    // One float wide: min + (max - min) u rounds to max for u near 1; the draw stays below it.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(random.range(lo, hi), lo);
    for (int i = 0; i < 2000; ++i) {
        const float v = random.range(-1e30f, 1e30f);
        ASSERT_TRUE(v >= -1e30f && v < 1e30f) << v;
    }
}

TEST(RandomTest, NormalValuesHaveTheAskedMeanAndDeviation) {
    Random random(19);
    constexpr int kDraws = 100000;
    double sum = 0, squares = 0;
    int withinOne = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.normal(3.0f, 0.5f);
        ASSERT_TRUE(std::isfinite(v));
        sum += v;
        squares += (v - 3.0) * (v - 3.0);
        withinOne += std::abs(v - 3.0f) < 0.5f;
    }
    EXPECT_NEAR(sum / kDraws, 3.0, 0.01);
    EXPECT_NEAR(std::sqrt(squares / kDraws), 0.5, 0.01);
    EXPECT_NEAR(static_cast<double>(withinOne) / kDraws, 0.6827, 0.01) << "the share within one deviation";
}

} // namespace
} // namespace core_test
