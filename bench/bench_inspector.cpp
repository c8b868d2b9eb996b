// What the open inspector costs a frame: its model reading the Runner scene's tree and the
// selected object's fields again, as the overlay does before each drawn frame. The overlay is
// off the frame when hidden; this is the price of keeping it open.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/engine_setup.h"
#include "tools/inspector/inspector_model.h"

static void BM_InspectorRefresh(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "scentstack-bench-inspector";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    auto engine = app::makeEngine({{}, data, 1});
    engine->log().setEcho(false);
    engine->loadScene("Runner");
    for (int i = 0; i < 10; ++i) engine->runFrame(1.0f / 60);
    tools::inspector::InspectorModel model(*engine);
    model.selectPath("#GameManager");
    long frames = 0;
    const long before = bench::allocations();
    for (auto _ : state) {
        model.refresh();
        ++frames;
    }
    state.counters["rows"] = static_cast<double>(model.tree().size());
    state.counters["allocs_per_refresh"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
    engine.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_InspectorRefresh)->Unit(benchmark::kMicrosecond);
