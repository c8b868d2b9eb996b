// A frame of the run as the game plays it: the whole engine assembly, the run demo scene, the
// finger held down while the player runs and the hands watch it. Heap allocations are counted.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/engine_setup.h"
#include "platform/input/input_service.h"
#include "platform/ui/ui_system.h"

static void BM_RunDemoFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "scentstack-bench-game-frame";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    auto engine = app::makeEngine({{}, data, 1});
    engine->log().setEcho(false);
    engine->loadScene(std::string(SCENTSTACK_SOURCE_DIR) + "/tests/data/game/run_demo.json");
    auto& input = engine->service<platform::input::InputService>().state();
    auto& ui = engine->service<platform::ui::UiSystem>();
    input.beginFrame();
    input.pointerDown({270, 480}, 0);
    ui.layout(input.screenSize());
    ui.pointerDown(input.pointerPosition());
    // Past the first frames and the hands' one-time slides, so the loop measures the steady run.
    for (int i = 0; i < 120; ++i) {
        input.beginFrame();
        engine->runFrame(1.0f / 60);
    }
    long frames = 0;
    const long before = bench::allocations();
    for (auto _ : state) {
        input.beginFrame();
        input.pointerMove({270.0f + static_cast<float>(frames % 2), 480});
        engine->runFrame(1.0f / 60);
        ++frames;
    }
    auto player = engine->scene().find("Player_Hand");
    state.counters["player_z"] = player ? player->transform().position().z : -1.0;
    state.counters["objects"] = static_cast<double>(engine->scene().objects().size());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
    engine.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_RunDemoFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
