/*
 * Pins down the easing curves, which map progress from 0 to 1 onto an eased value, and the text
 * names of the curves. Some tests run over kAllEases and check what the curves have in common:
 * exact ends, range and clamping. Others compare single points with values worked out by hand, or
 * check the shape that sets the bounces apart. The name tests cover both directions, from curve to
 * name and back.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using platform::tween::Ease;
using platform::tween::ease;
using platform::tween::easeFromName;
using platform::tween::easeName;
using platform::tween::kAllEases;

namespace {

std::string nameOf(Ease curve) { return std::string(easeName(curve)); }

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease curve : kAllEases) {
        // Exact equality matters at the ends, because a tween's last value is its target. The
        // plain formula 1 - 2^(-10t) of OutExpo gives only about 0.99902 at t = 1, so that end
        // needs a case of its own.
        EXPECT_EQ(ease(curve, 0.0f), 0.0f) << nameOf(curve);
        EXPECT_EQ(ease(curve, 1.0f), 1.0f) << nameOf(curve);
    }
}

TEST(EasingTest, KnownValuesOfTheTextbookFormulas) {
    struct Case {
        Ease curve;
        float t;
        float expected;
    };
    // OutCubic is 1 - (1 - t)^3, so 0.25 gives 1 - 0.75^3 = 1 - 0.421875. OutBounce at 0.5 lies on
    // the second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625. InBounce mirrors that to 1
    // - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of it, 0.1171875.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 0.7f, 0.7f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutCubic, 0.25f, 1.0f - 0.421875f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::OutQuart, 0.25f, 1.0f - 0.31640625f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::OutExpo, 0.1f, 0.5f},
        {Ease::OutExpo, 0.99f, 1.0f - std::exp2(-9.9f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
        {Ease::InOutSine, 0.75f, (1.0f + std::sqrt(0.5f)) / 2.0f},
        // The bounce's arcs touch 1 at 1/2.75 and 2/2.75 and dip to 0.75, 0.9375 and 0.984375
        // between them.
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.5f / 2.75f, 1.0f},
        {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
        {Ease::OutBounce, 2.25f / 2.75f, 0.9375f},
        {Ease::OutBounce, 2.625f / 2.75f, 0.984375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBounce, 1.0f - 1.5f / 2.75f, 0.25f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5f) << nameOf(c.curve) << "(" << c.t << ")";
}

TEST(EasingTest, CurvesThatShouldRiseNeverFallAndBouncesStayInRange) {
    constexpr int steps = 2000;
    for (Ease curve : kAllEases) {
        // Bounces fall between their arcs, so they are excused from the rising check but not from
        // the range check.
        bool bounces = curve == Ease::InBounce || curve == Ease::OutBounce || curve == Ease::InOutBounce;
        float previous = ease(curve, 0.0f);
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / steps;
            float value = ease(curve, t);
            if (!bounces) {
                EXPECT_GE(value, previous) << nameOf(curve) << " falls at t = " << t;
            }
            EXPECT_GE(value, -1e-6f) << nameOf(curve) << "(" << t << ")";
            EXPECT_LE(value, 1.0f + 1e-6f) << nameOf(curve) << "(" << t << ")";
            previous = value;
        }
    }
}

TEST(EasingTest, BouncesAreNotMonotonic) {
    // Guards against a bounce that has lost its arcs (for example, one branch for all of 0..1).
    EXPECT_GT(ease(Ease::OutBounce, 1.0f / 2.75f), ease(Ease::OutBounce, 1.5f / 2.75f));
    // InBounce is OutBounce mirrored, so a peak turns into a touch of zero: 0 here against 0.25.
    EXPECT_LT(ease(Ease::InBounce, 1.0f - 1.0f / 2.75f), ease(Ease::InBounce, 1.0f - 1.5f / 2.75f));
    // The second half runs OutBounce at 2t - 1 and squeezes it into 0.5 to 1. The two points map
    // to 1 / 2.75 and 1.5 / 2.75, giving 1 and 0.875.
    EXPECT_GT(ease(Ease::InOutBounce, 0.5f + 0.5f / 2.75f), ease(Ease::InOutBounce, 0.5f + 0.75f / 2.75f));
}

// Symmetry means f(t) + f(1 - t) = 1; for InOutBounce at 0.25 that is 0.1171875 + 0.8828125.
TEST(EasingTest, InOutCurvesArePointSymmetricAboutTheMiddle) {
    for (Ease curve : {Ease::InOutSine, Ease::InOutBounce, Ease::Linear})
        for (float t : {0.05f, 0.2f, 0.33f, 0.45f})
            EXPECT_NEAR(ease(curve, t) + ease(curve, 1.0f - t), 1.0f, 1e-5f) << nameOf(curve) << "(" << t << ")";
}

TEST(EasingTest, EaseClampsProgressOutsideZeroToOne) {
    for (Ease curve : kAllEases) {
        EXPECT_EQ(ease(curve, -0.5f), 0.0f) << nameOf(curve);
        // The literal rounds to the next float above 1, the kind of overshoot that adding up frame
        // times can produce.
        EXPECT_EQ(ease(curve, 1.0000001f), 1.0f) << nameOf(curve);
        EXPECT_EQ(ease(curve, 3.0f), 1.0f) << nameOf(curve);
        // NaN fails every ordered comparison, so a clamp that tests only t < 0 and t > 1 would let
        // it through.
        EXPECT_EQ(ease(curve, std::numeric_limits<float>::quiet_NaN()), 0.0f) << nameOf(curve);
    }
}

TEST(EasingTest, DirectCurveFunctionsMatchEase) {
    using namespace platform::tween;
    // The points stay within 0 to 1, so nothing is checked here about the direct functions outside
    // that range.
    for (float t : {0.0f, 0.13f, 0.5f, 0.87f, 1.0f}) {
        EXPECT_EQ(linear(t), ease(Ease::Linear, t));
        EXPECT_EQ(easeInBounce(t), ease(Ease::InBounce, t));
        EXPECT_EQ(easeOutBounce(t), ease(Ease::OutBounce, t));
        EXPECT_EQ(easeInOutBounce(t), ease(Ease::InOutBounce, t));
        EXPECT_EQ(easeOutCubic(t), ease(Ease::OutCubic, t));
        EXPECT_EQ(easeOutQuart(t), ease(Ease::OutQuart, t));
        EXPECT_EQ(easeOutExpo(t), ease(Ease::OutExpo, t));
        EXPECT_EQ(easeInOutSine(t), ease(Ease::InOutSine, t));
    }
}

TEST(EasingNameTest, NamesRoundTripAndAreTheDocumentedOnes) {
    const std::string_view names[] = {"Linear",   "InBounce", "OutBounce", "InOutBounce",
                                      "OutCubic", "OutQuart", "OutExpo",   "InOutSine"};
    // Guards the indexing below and makes a newly added curve fail here until its name is listed.
    // The list must follow the order of kAllEases.
    ASSERT_EQ(std::size(names), kAllEases.size());
    for (size_t i = 0; i < kAllEases.size(); ++i) {
        EXPECT_EQ(easeName(kAllEases[i]), names[i]);
        EXPECT_EQ(easeFromName(names[i]), kAllEases[i]);
    }
}

TEST(EasingNameTest, UnknownOrWronglyCasedNamesAreRefused) {
    // Matching is exact: case counts, prefixes are not dropped, and the trailing space in the last
    // entry is not trimmed.
    for (std::string_view name : {"", "linear", "LINEAR", "OutBack", "EaseOutCubic", "InOutBounce "})
        EXPECT_FALSE(easeFromName(name).has_value()) << "'" << name << "'";
    EXPECT_TRUE(easeName(static_cast<Ease>(99)).empty());
}

} // namespace
