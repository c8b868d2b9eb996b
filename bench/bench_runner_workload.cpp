// The runner workload (bench/runner_workload.h) in its five configurations: bottles x trigger
// boxes x frames, each frame the full engine frame at 1/60 s. Reports the time per frame, the
// contacts and tweens, and the heap allocations per frame (ours through operator new, Bullet's
// through its allocator hook) over the second half of the run, when every pool has grown. The
// first frame, in which the world takes the whole scene in (the scene-load benchmark's subject),
// is run before the timed frames and reported apart as first_frame_ms. Under callgrind the count of
// instructions starts after it too.
// SCENTSTACK_RUNNER_CHECK=1 in the environment also counts, by a brute-force pairwise test at
// each step's end, the pairs that begin to overlap, and reports how far the engine's count less
// its swept-only contacts lies from it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <LinearMath/btAlignedAllocator.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SCENTSTACK_COUNT_FROM_HERE() CALLGRIND_ZERO_STATS
#else
#define SCENTSTACK_COUNT_FROM_HERE()
#endif

#include "alloc_counter.h"
#include "runner_workload.h"

namespace {

size_t g_bulletAllocations = 0;
void* bulletAlloc(size_t size) {
    ++g_bulletAllocations;
    return std::malloc(size);
}
void bulletFree(void* p) { std::free(p); }

bool checking() {
    const char* flag = std::getenv("SCENTSTACK_RUNNER_CHECK");
    return flag && std::string(flag) == "1";
}

void BM_RunnerWorkload(benchmark::State& state, runner_workload::Config config) {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    runner_workload::Workload w(config, checking());
    const auto firstStart = std::chrono::steady_clock::now();
    w.frame();
    const double firstFrame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart).count();
    // Under callgrind, the instruction count starts here: the timed frames alone (a measure that
    // a loaded machine does not disturb; run with --benchmark_filter on one configuration).
    SCENTSTACK_COUNT_FROM_HERE();
    const int half = (config.frames - 1) / 2;
    int frame = 0;
    long newAtHalf = 0;
    size_t bulletAtHalf = 0;
    for (auto _ : state) {
        if (frame == half) {
            newAtHalf = bench::allocations();
            bulletAtHalf = g_bulletAllocations;
        }
        w.frame();
        ++frame;
    }
    const double steady = static_cast<double>(frame - half);
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["contacts"] = static_cast<double>(w.stats.contacts);
    state.counters["tweens"] = static_cast<double>(w.stats.tweens);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - newAtHalf) / steady;
    state.counters["bullet_allocs_per_frame"] = static_cast<double>(g_bulletAllocations - bulletAtHalf) / steady;
    if (w.stats.checking) {
        const long engine = w.stats.contacts - w.stats.sweptOnly;
        state.counters["swept_only"] = static_cast<double>(w.stats.sweptOnly);
        state.counters["brute_begins"] = static_cast<double>(w.stats.bruteBegins);
        state.counters["count_error_pct"] =
            100.0 * static_cast<double>(engine - w.stats.bruteBegins) / static_cast<double>(std::max(1L, w.stats.bruteBegins));
    }
}

const bool registered = [] {
    const runner_workload::Config configs[] = {
        {40, 500, 500.0f, 10710}, {160, 500, 500.0f, 3000},      {10, 5000, 500.0f, 3000},
        {160, 5000, 500.0f, 3000}, {40, 50000, 50000.0f, 3000},
    };
    for (const auto& c : configs) {
        const std::string name = "BM_RunnerWorkload/" + std::to_string(c.bottles) + "x" + std::to_string(c.boxes) +
                                 "/track:" + std::to_string(static_cast<int>(c.trackLength)) + "/frames:" +
                                 std::to_string(c.frames);
        benchmark::RegisterBenchmark(name.c_str(), BM_RunnerWorkload, c)
            ->Iterations(c.frames - 1) // the first frame runs before the timed ones
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
