// One whole shipped level, named, headless at 60 frames per second of game time, with
// the autoplay driver on the pointer: wall time per simulated frame (mean and worst) and heap
// allocations per frame over the frames that create or start nothing (no new object, no new
// tween, no onStart due; the faucet's stream makes a drop on most frames once it runs), and apart
// from them the allocations of the level's first frame, which starts every behaviour and saves
// the stored settings. Heap allocations are counted.
#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/level_run.h"
#include "autoplayed_level.h"
#include "platform/tween/tween_system.h"

static void BM_AutoplayLevel(benchmark::State& state, const char* map) {
    double totalSeconds = 0, worst = 0;
    long frames = 0, quietFrames = 0, quietAllocs = 0, firstFrameAllocs = 0, won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto played = std::make_unique<bench::AutoplayedLevel>(map);
        auto& engine = played->engine;
        auto& tweens = engine->service<platform::tween::TweenSystem>();
        app::LevelRun level(1);
        state.ResumeTiming();
        bool going = true;
        bool firstFrame = true;
        while (going) {
            const bool startsDue = engine->scene().startsDue() > 0;
            const auto& objects = engine->scene().objects();
            const size_t objectsBefore = objects.size();
            const void* lastBefore = objects.empty() ? nullptr : objects.back().get();
            const size_t tweensBefore = tweens.liveCount();
            const long allocsBefore = bench::allocations();
            const auto t0 = std::chrono::steady_clock::now();
            engine->runFrame(1.0f / 60);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const long allocs = bench::allocations() - allocsBefore;
            going = level.afterFrame(*engine);
            totalSeconds += s;
            worst = std::max(worst, s);
            ++frames;
            // Objects are appended as they are made: an unchanged last object and no more live
            // tweens mean the frame made and started nothing.
            const auto& after = engine->scene().objects();
            const void* lastAfter = after.empty() ? nullptr : after.back().get();
            if (firstFrame) firstFrameAllocs += allocs;
            firstFrame = false;
            if (!startsDue && after.size() <= objectsBefore && lastAfter == lastBefore && tweens.liveCount() <= tweensBefore) {
                ++quietFrames;
                quietAllocs += allocs;
            }
        }
        if (!level.results().empty() && level.results().back().result == "won") ++won;
        state.PauseTiming();
        played.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_level"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frame_mean_us"] = 1e6 * totalSeconds / static_cast<double>(frames);
    state.counters["frame_worst_us"] = 1e6 * worst;
    state.counters["quiet_frames"] = static_cast<double>(quietFrames) / static_cast<double>(state.iterations());
    state.counters["allocs_per_quiet_frame"] = quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0.0;
    state.counters["allocs_first_frame"] = static_cast<double>(firstFrameAllocs) / static_cast<double>(state.iterations());
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
}
// The two levels this has measured since it was written, wherever the list of levels puts them.
BENCHMARK_CAPTURE(BM_AutoplayLevel, Level01, "Level01")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AutoplayLevel, Level05, "Level05")->Unit(benchmark::kMillisecond)->Iterations(3);
