// Game time: fixed-step runs count frames, so the clock never drifts however long the run.
#include <gtest/gtest.h>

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

} // namespace
} // namespace core_test
