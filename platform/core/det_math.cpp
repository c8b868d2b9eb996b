#include "platform/core/det_math.h"

#include <array>
#include <cmath>
#include <limits>

namespace platform::core::detmath {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kQuarterPi = 7.85398163397448278999e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kTanEighthPi = 4.14213562373095034011e-01;
constexpr double kSqrtHalf = 7.07106781186547572737e-01;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kLn2 = 6.93147180559945286227e-01;
// ln 2 and pi/2 in parts whose leading ones end in zero bits, so that a small whole number times
// them is exact and the reduced argument keeps its precision.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi2Tail = 2.02226624879595063154e-21;
// Beyond this the two-part reduction loses its exactness; arguments are first taken modulo 2 pi.
constexpr double kReduceLimit = 823549.6;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The double nearest to v as a float, rounding to nearest: infinity from half a unit above the
// largest float on (a plain conversion of a double beyond the float range is undefined).
float toFloat(double v) {
    constexpr double kOverflow = 0x1.ffffffp127; // the largest float plus half its last unit
    if (v >= kOverflow) return kInf;
    if (v <= -kOverflow) return -kInf;
    return static_cast<float>(v);
}

// Coefficients (-1)^k / (2k + 1) of atan's series and 1 / (2k + 1) of atanh's, k from 0.
template <bool kAlternating, size_t N>
constexpr std::array<double, N> oddReciprocals() {
    std::array<double, N> c{};
    for (size_t k = 0; k < N; ++k) c[k] = (kAlternating && k % 2 ? -1.0 : 1.0) / static_cast<double>(2 * k + 1);
    return c;
}
constexpr auto kAtanCoefficients = oddReciprocals<true, 23>();
constexpr auto kAtanhCoefficients = oddReciprocals<false, 13>();

// Whole-number nearest to t (halves away from minus infinity); exact.
double nearest(double t) { return std::floor(t + 0.5); }

// Taylor series of sin and cos on |r| <= pi/4: the first omitted terms are below 1e-18 of the
// result, far under double's own rounding.
double sinPoly(double r) {
    const double z = r * r;
    const double p =
        -1.0 / 6.0 +
        z * (1.0 / 120.0 +
             z * (-1.0 / 5040.0 +
                  z * (1.0 / 362880.0 +
                       z * (-1.0 / 39916800.0 +
                            z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0 + z * (1.0 / 355687428096000.0)))))));
    return r + r * z * p;
}

double cosPoly(double r) {
    const double z = r * r;
    const double p =
        -0.5 +
        z * (1.0 / 24.0 +
             z * (-1.0 / 720.0 +
                  z * (1.0 / 40320.0 +
                       z * (-1.0 / 3628800.0 +
                            z * (1.0 / 479001600.0 + z * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0 +
                                                                                        z * (-1.0 / 6402373705728000.0))))))));
    return 1.0 + z * p;
}

// x = r + n pi/2 with |r| <= pi/4 (a hair more from rounding); returns n mod 4.
int reduce(double x, double& r) {
    if (std::abs(x) > kReduceLimit) x = std::fmod(x, 2.0 * kPi); // fmod is exact
    const double n = nearest(x * kTwoOverPi);
    r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi2Tail;
    return static_cast<int>(n - 4.0 * std::floor(n / 4.0));
}

// atan on [-tan(pi/8), tan(pi/8)]: the series' omitted terms are below 1e-19 of the result.
double atanSeries(double t) {
    const double z = t * t;
    double p = 0.0;
    for (size_t k = kAtanCoefficients.size() - 1; k >= 1; --k) p = kAtanCoefficients[k] + z * p;
    return t + t * z * p;
}

// atan of t in [0, 1].
double atanUnit(double t) {
    if (t > kTanEighthPi) return kQuarterPi + atanSeries((t - 1.0) / (t + 1.0));
    return atanSeries(t);
}

// atan of t >= 0 (infinity included).
double atanPositive(double t) { return t <= 1.0 ? atanUnit(t) : kHalfPi - atanUnit(1.0 / t); }

// 1 / k! for k from 0 (each a rounded quotient of the one before: the later coefficients carry
// a few units of rounding in terms far below the result's last bit).
constexpr std::array<double, 15> kInverseFactorials = [] {
    std::array<double, 15> c{};
    c[0] = 1.0;
    for (size_t k = 1; k < c.size(); ++k) c[k] = c[k - 1] / static_cast<double>(k);
    return c;
}();

// e^r on |r| <= ln(2) / 2: Taylor to r^14, the rest below 1e-17 of the result.
double expPoly(double r) {
    double p = kInverseFactorials.back();
    for (size_t k = kInverseFactorials.size() - 1; k-- > 0;) p = kInverseFactorials[k] + r * p;
    return p;
}

// e^x for x (in double) whose result is within float's range or a little outside it.
double expNear(double x) {
    const double k = nearest(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    return std::ldexp(expPoly(r), static_cast<int>(k));
}

// log x for a finite x > 0, in double precision.
double logPositive(double x) {
    int e = 0;
    double m = std::frexp(x, &e); // exact: m in [0.5, 1)
    if (m < kSqrtHalf) {
        m *= 2.0;
        --e;
    }
    // log m = 2 atanh(f) with |f| <= 0.1716: the series to f^25 leaves less than 1e-19.
    const double f = (m - 1.0) / (m + 1.0);
    const double z = f * f;
    double p = 0.0;
    for (size_t k = kAtanhCoefficients.size() - 1; k >= 1; --k) p = kAtanhCoefficients[k] + z * p;
    const double logM = 2.0 * (f + f * z * p);
    return e * kLn2Hi + (e * kLn2Lo + logM);
}

} // namespace

float sin(float x) {
    if (!std::isfinite(x)) return x - x;
    if (x == 0.0f) return x; // keeps the sign of zero
    double r;
    switch (reduce(x, r)) {
    case 0: return static_cast<float>(sinPoly(r));
    case 1: return static_cast<float>(cosPoly(r));
    case 2: return static_cast<float>(-sinPoly(r));
    default: return static_cast<float>(-cosPoly(r));
    }
}

float cos(float x) {
    if (!std::isfinite(x)) return x - x;
    double r;
    switch (reduce(x, r)) {
    case 0: return static_cast<float>(cosPoly(r));
    case 1: return static_cast<float>(-sinPoly(r));
    case 2: return static_cast<float>(-cosPoly(r));
    default: return static_cast<float>(sinPoly(r));
    }
}

float tan(float x) {
    if (!std::isfinite(x)) return x - x;
    if (x == 0.0f) return x;
    double r;
    const int n = reduce(x, r);
    const double s = sinPoly(r), c = cosPoly(r);
    return static_cast<float>(n % 2 == 0 ? s / c : -c / s);
}

float atan(float x) {
    if (std::isnan(x)) return x;
    return std::copysign(static_cast<float>(atanPositive(std::abs(static_cast<double>(x)))), x);
}

float asin(float x) {
    if (!(std::abs(x) <= 1.0f)) return kNaN;
    const double d = x;
    const double c = std::sqrt((1.0 - d) * (1.0 + d));
    const double a = c == 0.0 ? kHalfPi : atanPositive(std::abs(d) / c);
    return std::copysign(static_cast<float>(a), x);
}

float acos(float x) {
    if (!(std::abs(x) <= 1.0f)) return kNaN;
    const double d = x;
    const double s = std::sqrt((1.0 - d) * (1.0 + d));
    if (d == 0.0) return static_cast<float>(kHalfPi);
    const double a = atanPositive(s / std::abs(d));
    return static_cast<float>(d > 0.0 ? a : kPi - a);
}

float atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    double a;
    if (std::isinf(x) || std::isinf(y)) {
        if (std::isinf(x) && std::isinf(y)) a = x > 0 ? kQuarterPi : 3.0 * kQuarterPi;
        else if (std::isinf(y)) a = kHalfPi;
        else a = x > 0 ? 0.0 : kPi;
    } else if (y == 0.0f) {
        a = std::signbit(x) ? kPi : 0.0;
    } else if (x == 0.0f) {
        a = kHalfPi;
    } else {
        const double ax = std::abs(static_cast<double>(x)), ay = std::abs(static_cast<double>(y));
        a = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
        if (x < 0.0f) a = kPi - a;
    }
    return std::copysign(static_cast<float>(a), y);
}

float exp(float x) {
    if (std::isnan(x)) return x;
    if (x > 88.8f) return kInf;
    if (x < -104.0f) return 0.0f;
    return toFloat(expNear(x));
}

float exp2(float x) {
    if (std::isnan(x)) return x;
    if (x >= 128.0f) return kInf;
    if (x < -152.0f) return 0.0f;
    const double k = nearest(x);
    const double r = static_cast<double>(x) - k; // exact
    return toFloat(std::ldexp(expPoly(r * kLn2), static_cast<int>(k)));
}

float log(float x) {
    if (std::isnan(x)) return x;
    if (x < 0.0f) return kNaN;
    if (x == 0.0f) return -kInf;
    if (std::isinf(x)) return x;
    return static_cast<float>(logPositive(x));
}

namespace {

// x^y for float or double with the C library's special cases, in its order of precedence;
// `magnitudeOf(t)` gives e^t, t = y log |x|, rounded to T.
template <typename T, typename Magnitude>
T powWith(T x, T y, Magnitude magnitudeOf) {
    constexpr T inf = std::numeric_limits<T>::infinity();
    if (y == T(0) || x == T(1)) return T(1);
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool yInteger = std::isfinite(y) && std::floor(y) == y;
    const bool yOdd = yInteger && std::fmod(y, T(2)) != T(0);
    if (std::isinf(y)) {
        const T ax = std::abs(x);
        if (ax == T(1)) return T(1);
        return (ax < T(1)) == (y < T(0)) ? inf : T(0);
    }
    if (x == T(0) || std::isinf(x)) {
        // 0^y and inf^y: zero or infinity, negative only for a negative base and an odd power.
        const bool large = (x == T(0)) == (y < T(0));
        const T magnitude = large ? inf : T(0);
        return std::signbit(x) && yOdd ? -magnitude : magnitude;
    }
    if (x < T(0) && !yInteger) return std::numeric_limits<T>::quiet_NaN();
    const T magnitude = magnitudeOf(static_cast<double>(y) * logPositive(std::abs(static_cast<double>(x))));
    return x < T(0) && yOdd ? -magnitude : magnitude;
}

} // namespace

float pow(float x, float y) {
    return powWith(x, y, [](double t) { return t > 88.8 ? kInf : t < -104.0 ? 0.0f : toFloat(expNear(t)); });
}

double pow(double x, double y) {
    return powWith(x, y, [](double t) {
        return t > 709.8 ? std::numeric_limits<double>::infinity() : t < -745.2 ? 0.0 : expNear(t);
    });
}

} // namespace platform::core::detmath
