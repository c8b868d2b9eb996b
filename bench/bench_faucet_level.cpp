// What a level with a faucet costs per second of game time at 60 and at 300 frames a second: the
// shipped level Level01, which has one, headless, the autoplay driver on the pointer, played to
// its end. The faucet's stream adds a drop per 1/60 s of game time and its drops never meet one
// another, so five times the frames should cost about five times as much per game second, not
// the hundreds of times that a drop a frame with drop-on-drop contacts cost. Counters: wall
// milliseconds per game second, frames, game seconds, the most drops alive at once and the most
// pairs touching at once (every kind), and the level's result.
#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/level_run.h"
#include "autoplayed_level.h"
#include "game/musluk_script.h"
#include "platform/physics/physics_world.h"

static void BM_FaucetLevel(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    double wall = 0, gameSeconds = 0;
    long frames = 0, won = 0;
    size_t peakDrops = 0;
    long peakPairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto played = std::make_unique<bench::AutoplayedLevel>("Level01");
        auto& engine = played->engine;
        auto& physics = engine->service<platform::physics::PhysicsWorld>();
        app::LevelRun level(1);
        const double start = engine->time().now();
        state.ResumeTiming();
        for (bool going = true; going;) {
            const auto t0 = std::chrono::steady_clock::now();
            engine->runFixedFrame(fps);
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            going = level.afterFrame(*engine);
            ++frames;
            // Counted outside the timed frame, every 1/60 s of game time.
            if (frames % std::max(1, fps / 60) == 0) {
                size_t drops = 0;
                for (const auto& o : engine->scene().objects())
                    if (o->get<MuslukScript>() && !o->destroyRequested()) ++drops;
                peakDrops = std::max(peakDrops, drops);
                nlohmann::json dump;
                physics.dumpState(dump);
                peakPairs = std::max(peakPairs, static_cast<long>(dump["physics"]["touching"].size()));
            }
        }
        gameSeconds += engine->time().now() - start;
        if (!level.results().empty() && level.results().back().result == "won") ++won;
        state.PauseTiming();
        played.reset();
        state.ResumeTiming();
    }
    state.counters["wall_ms_per_game_second"] = 1e3 * wall / gameSeconds;
    state.counters["frames_per_level"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["game_seconds_per_level"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["drops_peak"] = static_cast<double>(peakDrops);
    state.counters["touching_pairs_peak"] = static_cast<double>(peakPairs);
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FaucetLevel)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(2);
