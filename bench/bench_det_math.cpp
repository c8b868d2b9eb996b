// The engine's own transcendental functions against the C library's: what the same result on
// every platform costs per call (the game makes a few thousand such calls a frame at most).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "platform/core/det_math.h"
#include "platform/core/rotation.h"

namespace {

namespace dm = platform::core::detmath;

// Arguments of the sizes the game uses: angles of a few turns, ratios, small exponents.
std::array<float, 1024> arguments(float lo, float hi) {
    std::array<float, 1024> a{};
    for (size_t i = 0; i < a.size(); ++i) a[i] = lo + (hi - lo) * static_cast<float>((i * 617) % a.size()) / a.size();
    return a;
}

// Both through a function pointer, so that neither is inlined into the loop.
void BM_Unary(benchmark::State& state, float (*f)(float), float lo, float hi) {
    const auto args = arguments(lo, hi);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(args[i]));
        i = (i + 1) & (args.size() - 1);
    }
}

float stdSin(float x) { return std::sin(x); }
float stdAtan(float x) { return std::atan(x); }
float stdExp(float x) { return std::exp(x); }
float stdLog(float x) { return std::log(x); }

BENCHMARK_CAPTURE(BM_Unary, ours_sin, dm::sin, -20.0f, 20.0f);
BENCHMARK_CAPTURE(BM_Unary, libc_sin, stdSin, -20.0f, 20.0f);
BENCHMARK_CAPTURE(BM_Unary, ours_atan, dm::atan, -5.0f, 5.0f);
BENCHMARK_CAPTURE(BM_Unary, libc_atan, stdAtan, -5.0f, 5.0f);
BENCHMARK_CAPTURE(BM_Unary, ours_exp, dm::exp, -10.0f, 10.0f);
BENCHMARK_CAPTURE(BM_Unary, libc_exp, stdExp, -10.0f, 10.0f);
BENCHMARK_CAPTURE(BM_Unary, ours_log, dm::log, 0.01f, 100.0f);
BENCHMARK_CAPTURE(BM_Unary, libc_log, stdLog, 0.01f, 100.0f);

void BM_EulerRoundTrip(benchmark::State& state) {
    const auto args = arguments(0.0f, 360.0f);
    size_t i = 0;
    for (auto _ : state) {
        const glm::vec3 e(args[i], args[(i + 7) & 1023], args[(i + 13) & 1023]);
        benchmark::DoNotOptimize(platform::core::eulerFromQuat(platform::core::quatFromEuler(e)));
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_EulerRoundTrip);

} // namespace
