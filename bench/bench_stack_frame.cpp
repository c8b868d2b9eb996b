// A frame of the run with a carried stack: the run demo scene with the finger dragging, and a
// stack of bottles that advance with the player, sway after one another and tilt. Heap
// allocations are counted over the frames that create or start nothing.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/engine_setup.h"
#include "game/game_manager.h"
#include "game/perfume_script.h"
#include "game/player_script.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/ui/ui_system.h"

static void BM_StackFrame(benchmark::State& state) {
    const int bottles = static_cast<int>(state.range(0));
    const auto data = std::filesystem::temp_directory_path() / "scentstack-bench-stack-frame";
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
    for (int i = 0; i < 120; ++i) {
        input.beginFrame();
        engine->runFrame(1.0f / 60);
    }
    auto player = engine->scene().find("Player_Hand");
    auto* gm = engine->scene().find("GameManager")->get<GameManager>();
    gm->perfume_level1 = {engine->assets().objectTemplate("perfume_level1"), "perfume_level1"};
    auto& stack = player->add<PlayerScript>();
    stack.gameMng = gm;
    const auto lying = engine->assets().objectTemplate("perfume");
    for (int i = 0; i < bottles; ++i) {
        auto& b = engine->instantiate(*lying, {glm::vec3(-50.0f, 0.0f, 0.0f), std::nullopt, nullptr});
        b.get<PerfumeScript>()->gameMng = gm;
        stack.PickUp(b, false);
    }
    // Past the pick-ups' waves and the pools' growth, so the loop measures the steady run.
    for (int i = 0; i < 120; ++i) {
        input.beginFrame();
        input.pointerMove({270.0f + static_cast<float>(i % 7), 480});
        engine->runFrame(1.0f / 60);
    }
    long frames = 0;
    const long before = bench::allocations();
    for (auto _ : state) {
        input.beginFrame();
        input.pointerMove({270.0f + static_cast<float>(frames % 7), 480});
        engine->runFrame(1.0f / 60);
        ++frames;
    }
    state.counters["stack"] = static_cast<double>(stack.stack_list.size());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
    engine.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StackFrame)->Arg(8)->Arg(40)->Unit(benchmark::kMicrosecond)->Iterations(2000);
