// The project's own transcendental functions: within 0.501 units in the last place of the true
// value (long double results stand for it) over dense sweeps of their domains, the C library's
// special values, and the exact results an exact answer exists for.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <utility>

#include "platform/core/det_math.h"

namespace core_test {
namespace {

namespace dm = platform::core::detmath;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// A correctly rounded float is at most 0.5 units from the true value. The extra 0.001 admits a
// result that picks the farther neighbour when the truth lies almost exactly halfway between two
// floats.
constexpr double kMaxUlps = 0.501;

// The distance of `got` from `truth` in units of the float spacing at `truth`.
double ulpsOff(float got, long double truth) {
    // There is no spacing to divide by at infinity, so an infinite truth is judged by match alone:
    // 0 for the infinity of the same sign, and 1e9, far past any bound used here, for everything
    // else.
    if (std::isinf(truth)) return std::isinf(got) && std::signbit(got) == std::signbit(truth) ? 0.0 : 1e9;
    int e = 0;
    std::frexp(truth, &e); // |truth| in [2^(e-1), 2^e)
    // A float carries 24 significant bits, so between 2^(e-1) and 2^e neighbours lie 2^(e-24)
    // apart: a truth of 1.5 gives e = 1 and a spacing of 2^-23. Subnormal floats stop getting
    // denser at 2^-149, which is why the exponent is held there.
    const long double ulp = std::ldexp(1.0L, std::max(e - 24, -149));
    return static_cast<double>(std::abs(static_cast<long double>(got) - truth) / ulp);
}

// Every `step`-th float from `from` up to `to` (both >= 0, or both <= 0), by bit pattern: dense
// where floats are dense.
template <typename F>
void forFloats(float from, float to, uint32_t step, F&& f) {
    // Among floats of one sign the bit pattern, read as an integer, grows with the magnitude. For
    // negative ranges this means the value nearer zero has the smaller pattern, so sorting the two
    // patterns lets callers pass the ends in either order. Ends of different sign would make the
    // walk cross infinities and NaNs.
    const uint32_t a = std::bit_cast<uint32_t>(from), b = std::bit_cast<uint32_t>(to);
    const uint32_t lo = std::min(a, b), hi = std::max(a, b);
    // The counter is 64 bits wide because `bits + step` can pass 2^32 for negative floats, where a
    // 32-bit counter would wrap and never end. The upper end itself is visited only if the step
    // divides the range evenly.
    for (uint64_t bits = lo; bits <= hi; bits += step) f(std::bit_cast<float>(static_cast<uint32_t>(bits)));
}

// One function and the range it is swept over. The range may straddle zero, as the test splits it
// by sign before walking it.
struct Sweep {
    const char* name;
    std::function<float(float)> ours;
    // Takes and returns long double, so that the reference is computed with the wider overload and
    // not rounded to float before the comparison.
    std::function<long double(long double)> truth;
    float from, to;
};

// GoogleTest finds this by argument-dependent lookup and prints it for the parameter, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const Sweep& s, std::ostream* os) { *os << s.name << " on [" << s.from << ", " << s.to << "]"; }

class DetMathSweepTest : public ::testing::TestWithParam<Sweep> {};

TEST_P(DetMathSweepTest, StaysWithinHalfAnUlpAndABit) {
    const Sweep& s = GetParam();
    double worst = 0.0;
    float worstAt = 0.0f;
    int checked = 0;
    auto check = [&](float x) {
        const double off = ulpsOff(s.ours(x), s.truth(x));
        ++checked;
        if (!(off <= worst)) {
            worst = off;
            worstAt = x;
        }
    };
    // Each sign's part of the range, from its smallest magnitude up: about 400,000 arguments.
    auto sweep = [&](float from, float to) {
        // Measured between absolute values, so the sign bit cancels out and both halves of a range
        // are spaced the same way. Dividing by 200,000 gives the step, and the lower limit of 1
        // keeps a narrow range from getting a step of 0, which would loop forever.
        const uint32_t span = std::bit_cast<uint32_t>(std::abs(to)) - std::bit_cast<uint32_t>(std::abs(from));
        forFloats(from, to, std::max<uint32_t>(1, span / 200000), check);
    };
    constexpr float kTiny = 1e-30f;
    // A walk by bit pattern cannot cross zero, so such a range becomes two walks outward from
    // 1e-30 and -1e-30; smaller magnitudes are not visited. A range of one sign, such as that of
    // log, is walked as given.
    if (s.from < 0.0f && s.to > 0.0f) {
        sweep(kTiny, s.to);
        sweep(-kTiny, s.from);
    } else {
        sweep(s.from, s.to);
    }
    // Keeps a sweep that visited almost nothing from passing with a worst error of 0. A
    // single-signed range still yields about 200,000 arguments, well above this floor.
    EXPECT_GT(checked, 100000);
    EXPECT_LE(worst, kMaxUlps) << s.name << "(" << worstAt << ") = " << s.ours(worstAt) << ", truly "
                               << static_cast<double>(s.truth(worstAt));
}

// The lambdas take long double, which selects the long double overload of each C library function.
// The ends of exp and exp2 stay just inside what a float can hold: e^88.7 is still finite and
// 2^-149 is the smallest subnormal, so overflow and underflow to zero are left to the exact cases.
// The extra sweeps of sin and cos over [-8, 8] take smaller steps than the wide ones.
INSTANTIATE_TEST_SUITE_P(
    Core, DetMathSweepTest,
    ::testing::Values(Sweep{"sin", dm::sin, [](long double x) { return std::sin(x); }, -823000.0f, 823000.0f},
                      Sweep{"sin near zero", dm::sin, [](long double x) { return std::sin(x); }, -8.0f, 8.0f},
                      Sweep{"cos", dm::cos, [](long double x) { return std::cos(x); }, -823000.0f, 823000.0f},
                      Sweep{"cos near zero", dm::cos, [](long double x) { return std::cos(x); }, -8.0f, 8.0f},
                      Sweep{"tan", dm::tan, [](long double x) { return std::tan(x); }, -10000.0f, 10000.0f},
                      Sweep{"asin", dm::asin, [](long double x) { return std::asin(x); }, -1.0f, 1.0f},
                      Sweep{"acos", dm::acos, [](long double x) { return std::acos(x); }, -1.0f, 1.0f},
                      Sweep{"atan", dm::atan, [](long double x) { return std::atan(x); }, -1e30f, 1e30f},
                      Sweep{"exp", dm::exp, [](long double x) { return std::exp(x); }, -103.0f, 88.7f},
                      Sweep{"exp2", dm::exp2, [](long double x) { return std::exp2(x); }, -149.0f, 127.9f},
                      Sweep{"log", dm::log, [](long double x) { return std::log(x); }, 0x1p-149f, 3e38f}));

// Two arguments: a grid of directions and lengths over all four quadrants.
TEST(DetMathTest, Atan2StaysWithinHalfAnUlpAndABitInEveryQuadrant) {
    double worst = 0.0;
    // The angles run from -3.2 in steps of 0.0016 to just below 3.2. That is slightly more than a
    // full turn, so both sides of the negative x axis, where the result jumps between -pi and pi,
    // are covered.
    for (int i = 0; i < 4000; ++i) {
        const float angle = -3.2f + 6.4f * static_cast<float>(i) / 4000.0f;
        // The outermost lengths would leave the normal float range if squared: 1e20 squared is
        // 1e40, above the largest float of about 3.4e38.
        for (float length : {1e-20f, 0.001f, 1.0f, 37.5f, 1e20f}) {
            // Rounding in these two products does no harm, because the truth below is computed
            // from the same rounded y and x and not from `angle`.
            const float y = length * std::sin(angle), x = length * std::cos(angle);
            worst = std::max(worst, ulpsOff(dm::atan2(y, x), std::atan2(static_cast<long double>(y), static_cast<long double>(x))));
        }
    }
    EXPECT_LE(worst, kMaxUlps);
}

// Bases from tiny to large (negative ones with whole powers) against powers of either sign,
// fractions to small powers among them, as scaling a per-frame fraction by the frame time needs.
TEST(DetMathTest, PowStaysWithinHalfAnUlpAndABit) {
    double worst = 0.0;
    float worstX = 0, worstY = 0;
    for (int i = 0; i < 600; ++i) {
        // Ten bases share each power of two, from 2^-30 to 2^29, while the fraction cycles through
        // 97 steps in [1, 2). For i = 599 this gives (1 + 17/97) * 2^29.
        const float x = std::ldexp(1.0f + static_cast<float>(i % 97) / 97.0f, i / 10 - 30);
        for (int j = -200; j <= 200; ++j) {
            // Powers from -34.6 to 34.6. The factor 0.173 makes most of them fractional.
            const float y = static_cast<float>(j) * 0.173f;
            // A negative base has a real result only for a whole power, so the second pair rounds
            // y; otherwise the truth would be NaN.
            for (const auto& [base, power] : {std::pair{x, y}, std::pair{-x, std::round(y)}}) {
                const long double truth = std::pow(static_cast<long double>(base), static_cast<long double>(power));
                if (std::abs(truth) > 3.4e38L || std::abs(truth) < 1.2e-38L) continue; // beyond the normal floats
                const double off = ulpsOff(dm::pow(base, power), truth);
                if (off > worst) {
                    worst = off;
                    worstX = base;
                    worstY = power;
                }
            }
        }
    }
    EXPECT_LE(worst, kMaxUlps) << "pow(" << worstX << ", " << worstY << ")";
}

// The double-precision version, as the clock uses it (1 - (1 - fraction)^frames) and beyond.
TEST(DetMathTest, PowInDoublesStaysWithinItsDocumentedError) {
    for (double x : {1e-300, 1e-9, 0.05, 0.5, 0.9, 0.999, 1.0000001, 1.5, 2.0, 77.0, 1e150}) {
        for (double y : {-3.25, -1.0, 0.2, 0.5, 1.0, 1.7, 2.0, 3.0, 11.5, 60.0}) {
            const long double truth = std::pow(static_cast<long double>(x), static_cast<long double>(y));
            if (!(truth < 1.7e308L && truth > 2.3e-308L)) continue; // beyond the normal doubles
            const double got = dm::pow(x, y);
            // The allowed relative error grows with |y ln x|, since an absolute error in that
            // exponent becomes a relative error of the power. For x = 0.5 and y = 2 it is (1.386 +
            // 4) * 2^-52, about 1.2e-15.
            const double bound = (std::abs(y * std::log(x)) + 4.0) * 0x1p-52;
            EXPECT_LE(static_cast<double>(std::abs((got - truth) / truth)), bound) << "pow(" << x << ", " << y << ")";
        }
    }
    // EXPECT_DOUBLE_EQ accepts up to 4 units in the last place, in line with the looser bound
    // above; the infinities and the zero below must match exactly.
    EXPECT_DOUBLE_EQ(dm::pow(-2.0, 3.0), -8.0);
    EXPECT_EQ(dm::pow(0.0, -1.0), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(dm::pow(-2.0, 0.5)));
    EXPECT_EQ(dm::pow(10.0, 400.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(dm::pow(10.0, -400.0), 0.0);
}

// Arguments with an exactly known answer, and the C library's special values.
struct Exact {
    const char* call;
    float got;
    float want;
};

void PrintTo(const Exact& c, std::ostream* os) { *os << c.call; }

class DetMathExactTest : public ::testing::TestWithParam<Exact> {};

TEST_P(DetMathExactTest, GivesTheExpectedFloat) {
    const Exact& c = GetParam();
    // NaN compares unequal even to itself and has many bit patterns, so any NaN is accepted.
    if (std::isnan(c.want)) {
        EXPECT_TRUE(std::isnan(c.got)) << c.call << " = " << c.got;
    } else {
        // Comparing bits tells -0 from 0, which == treats as equal; the cases for sin(-0) and
        // atan2(-0, 0) depend on it.
        EXPECT_EQ(std::bit_cast<uint32_t>(c.got), std::bit_cast<uint32_t>(c.want)) << c.call << " = " << c.got << ", want " << c.want;
    }
}

// Halving or quartering a float of this size is exact, so kPi / 2 and kPi / 4 are also the floats
// nearest to the true fractions of pi.
constexpr float kPi = std::numbers::pi_v<float>;

// Several limits sit right at an edge. e^89 is about 4.5e38 and exceeds the largest float, so it
// becomes infinity. 2^-150 is exactly half the smallest subnormal, and the tie goes to the even
// neighbour, 0. For pow, an odd whole power keeps the sign of a negative zero or infinity, so
// (-0)^-3 is -infinity while (-0)^-2 is +infinity.
INSTANTIATE_TEST_SUITE_P(
    Core, DetMathExactTest,
    ::testing::Values(
        Exact{"sin(0)", dm::sin(0.0f), 0.0f}, Exact{"sin(-0)", dm::sin(-0.0f), -0.0f}, Exact{"cos(0)", dm::cos(0.0f), 1.0f},
        Exact{"tan(-0)", dm::tan(-0.0f), -0.0f}, Exact{"sin(1e-30)", dm::sin(1e-30f), 1e-30f},
        Exact{"sin(inf)", dm::sin(kInf), kNaN}, Exact{"cos(-inf)", dm::cos(-kInf), kNaN}, Exact{"tan(nan)", dm::tan(kNaN), kNaN},
        Exact{"asin(1)", dm::asin(1.0f), kPi / 2}, Exact{"asin(-1)", dm::asin(-1.0f), -kPi / 2},
        Exact{"asin(-0)", dm::asin(-0.0f), -0.0f}, Exact{"asin(1.0000001)", dm::asin(1.0000001f), kNaN},
        Exact{"acos(1)", dm::acos(1.0f), 0.0f}, Exact{"acos(-1)", dm::acos(-1.0f), kPi}, Exact{"acos(0)", dm::acos(0.0f), kPi / 2},
        Exact{"acos(-2)", dm::acos(-2.0f), kNaN}, Exact{"atan(inf)", dm::atan(kInf), kPi / 2},
        Exact{"atan(-inf)", dm::atan(-kInf), -kPi / 2}, Exact{"atan(-0)", dm::atan(-0.0f), -0.0f},
        Exact{"atan2(0, 0)", dm::atan2(0.0f, 0.0f), 0.0f}, Exact{"atan2(-0, 0)", dm::atan2(-0.0f, 0.0f), -0.0f},
        Exact{"atan2(0, -0)", dm::atan2(0.0f, -0.0f), kPi}, Exact{"atan2(-0, -0)", dm::atan2(-0.0f, -0.0f), -kPi},
        Exact{"atan2(-0, -3)", dm::atan2(-0.0f, -3.0f), -kPi}, Exact{"atan2(2, 0)", dm::atan2(2.0f, 0.0f), kPi / 2},
        Exact{"atan2(-2, -0)", dm::atan2(-2.0f, -0.0f), -kPi / 2}, Exact{"atan2(1, 1)", dm::atan2(1.0f, 1.0f), kPi / 4},
        Exact{"atan2(inf, -inf)", dm::atan2(kInf, -kInf), 3 * kPi / 4},
        Exact{"atan2(-inf, inf)", dm::atan2(-kInf, kInf), -kPi / 4}, Exact{"atan2(5, -inf)", dm::atan2(5.0f, -kInf), kPi},
        Exact{"atan2(-5, inf)", dm::atan2(-5.0f, kInf), -0.0f}, Exact{"atan2(-inf, 5)", dm::atan2(-kInf, 5.0f), -kPi / 2},
        Exact{"atan2(nan, 1)", dm::atan2(kNaN, 1.0f), kNaN}, Exact{"exp(0)", dm::exp(0.0f), 1.0f},
        Exact{"exp(1)", dm::exp(1.0f), std::numbers::e_v<float>}, Exact{"exp(89)", dm::exp(89.0f), kInf},
        Exact{"exp(-inf)", dm::exp(-kInf), 0.0f}, Exact{"exp(-200)", dm::exp(-200.0f), 0.0f},
        Exact{"exp2(-10)", dm::exp2(-10.0f), 0.0009765625f}, Exact{"exp2(127)", dm::exp2(127.0f), 0x1p127f},
        Exact{"exp2(-149)", dm::exp2(-149.0f), 0x1p-149f}, Exact{"exp2(128)", dm::exp2(128.0f), kInf},
        Exact{"exp2(-150)", dm::exp2(-150.0f), 0.0f}, Exact{"log(1)", dm::log(1.0f), 0.0f},
        // The float nearest e lies below e: its logarithm rounds to the float below 1.
        Exact{"log(e)", dm::log(std::numbers::e_v<float>), 1.0f - 0x1p-24f}, Exact{"log(0)", dm::log(0.0f), -kInf},
        Exact{"log(-0)", dm::log(-0.0f), -kInf}, Exact{"log(-1)", dm::log(-1.0f), kNaN}, Exact{"log(inf)", dm::log(kInf), kInf},
        Exact{"log(smallest)", dm::log(0x1p-149f), -103.27893f}, Exact{"pow(nan, 0)", dm::pow(kNaN, 0.0f), 1.0f},
        Exact{"pow(1, nan)", dm::pow(1.0f, kNaN), 1.0f}, Exact{"pow(2, nan)", dm::pow(2.0f, kNaN), kNaN},
        Exact{"pow(2, 10)", dm::pow(2.0f, 10.0f), 1024.0f}, Exact{"pow(-2, 3)", dm::pow(-2.0f, 3.0f), -8.0f},
        Exact{"pow(-2, 0.5)", dm::pow(-2.0f, 0.5f), kNaN}, Exact{"pow(9, 0.5)", dm::pow(9.0f, 0.5f), 3.0f},
        Exact{"pow(-1, inf)", dm::pow(-1.0f, kInf), 1.0f}, Exact{"pow(0.5, -inf)", dm::pow(0.5f, -kInf), kInf},
        Exact{"pow(0.5, inf)", dm::pow(0.5f, kInf), 0.0f}, Exact{"pow(3, -inf)", dm::pow(3.0f, -kInf), 0.0f},
        Exact{"pow(-0, -3)", dm::pow(-0.0f, -3.0f), -kInf}, Exact{"pow(-0, -2)", dm::pow(-0.0f, -2.0f), kInf},
        Exact{"pow(-0, 3)", dm::pow(-0.0f, 3.0f), -0.0f}, Exact{"pow(0, 0.5)", dm::pow(0.0f, 0.5f), 0.0f},
        Exact{"pow(-inf, 3)", dm::pow(-kInf, 3.0f), -kInf}, Exact{"pow(-inf, -3)", dm::pow(-kInf, -3.0f), -0.0f},
        Exact{"pow(-inf, 2)", dm::pow(-kInf, 2.0f), kInf}, Exact{"pow(inf, -0.5)", dm::pow(kInf, -0.5f), 0.0f},
        Exact{"pow(10, 39)", dm::pow(10.0f, 39.0f), kInf}, Exact{"pow(-10, 39)", dm::pow(-10.0f, 39.0f), -kInf},
        Exact{"pow(10, -50)", dm::pow(10.0f, -50.0f), 0.0f}));

// Far beyond the accurate range the functions still give a value of the right size.
TEST(DetMathTest, HugeArgumentsStayBounded) {
    for (float x : {1e6f, -3e7f, 1e20f, 3e38f}) {
        EXPECT_LE(std::abs(dm::sin(x)), 1.0f) << x;
        EXPECT_LE(std::abs(dm::cos(x)), 1.0f) << x;
        // The bounds alone would also accept a constant 0. The sum of squares ties the two
        // functions together: both must have reduced the huge argument to the same angle. The
        // tolerance is about eight float spacings at 1.
        EXPECT_NEAR(dm::sin(x) * dm::sin(x) + dm::cos(x) * dm::cos(x), 1.0f, 1e-6f) << x;
    }
}

} // namespace
} // namespace core_test
