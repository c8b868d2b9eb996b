// Game time: fixed-step runs count frames, so the clock never drifts however long the run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/core/time.h"

namespace core_test {
namespace {

using platform::core::Time;

TEST(TimeTest, NFixedFramesAtNFramesASecondMakeExactlyOneSecond) {
    for (const double rate : {60.0, 50.0, 30.0, 144.0, 7.0}) {
        Time t;
        for (int i = 0; i < static_cast<int>(rate); ++i) t.beginFixedFrame(rate);
        EXPECT_EQ(t.now(), 1.0) << rate << " fps";
        EXPECT_TRUE(t.reached(1.0));
        EXPECT_NEAR(t.frameSeconds(), 1.0 / rate, 1e-12);
    }
}

// The headless runner stops once the clock reaches the asked-for time: a 2,000,000 s run at 60 fps
// is 120,000,000 frames, where adding a single-precision step each frame ran 6 frames short.
TEST(TimeTest, ARunOfTwoMillionSecondsAtSixtyFpsIsExactlyOneHundredAndTwentyMillionFrames) {
    Time t;
    uint64_t frames = 0;
    while (!t.reached(2'000'000.0)) {
        t.beginFixedFrame(60.0);
        ++frames;
    }
    EXPECT_EQ(frames, 120'000'000u);
    EXPECT_EQ(t.now(), 2'000'000.0);
    EXPECT_EQ(t.frameCount(), frames);
}

TEST(TimeTest, AFixedRunContinuesFromWhereVariableFramesOrAnotherRateLeftTheClock) {
    Time t;
    t.beginFrame(0.25f);
    for (int i = 0; i < 30; ++i) t.beginFixedFrame(30.0);
    EXPECT_EQ(t.now(), 1.25);
    for (int i = 0; i < 15; ++i) t.beginFixedFrame(60.0);
    EXPECT_EQ(t.now(), 1.5);
    EXPECT_EQ(t.frameSeconds(), 1.5 - (1.25 + 14.0 / 60.0));
    EXPECT_EQ(t.frameCount(), 46u);
}

// The game's per-frame shares are given for frames of 1/60 s: the share itself at 60 frames a
// second, in fixed and in variable frames, and at other rates the share whose frames compose to
// it over 1/60 s.
TEST(TimeTest, AShareGivenPerSixtiethOfASecondIsExactAtSixtyAndComposesAtOtherRates) {
    const float shares[] = {0.8f, 0.6f, 0.4f, 0.25f};
    Time fixed;
    Time variable;
    for (int frame = 0; frame < 1000; ++frame) {
        fixed.beginFixedFrame(60.0);
        variable.beginFrame(1.0f / 60.0f);
        ASSERT_EQ(fixed.referenceFrames(), 1.0) << "frame " << frame;
        ASSERT_EQ(variable.referenceFrames(), 1.0) << "frame " << frame;
        for (float f : shares) {
            ASSERT_EQ(fixed.referenceFraction(f), f);
            ASSERT_EQ(variable.referenceFraction(f), f);
        }
    }
    for (const double rate : {300.0, 20.0, 144.0}) {
        Time t;
        t.beginFixedFrame(rate);
        EXPECT_NEAR(t.referenceFrames(), 60.0 / rate, 1e-9) << rate;
        for (float f : shares) {
            // What is left of a gap after 1/60 s of frames at this rate is what one 60 fps frame leaves.
            const double left = std::pow(1.0 - t.referenceFraction(f), rate / 60.0);
            EXPECT_NEAR(left, 1.0 - f, 1e-6) << rate << " fps, share " << f;
        }
    }
    Time paused;
    paused.setPaused(true);
    paused.beginFixedFrame(60.0);
    EXPECT_EQ(paused.referenceFrames(), 0.0);
    EXPECT_EQ(paused.referenceFraction(0.8f), 0.0f) << "a frame of no time closes nothing";
}

} // namespace
} // namespace core_test
