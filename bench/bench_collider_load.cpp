// Building a scene of N objects with one trigger box each, laid along a track, up to the end of
// its first physics step (when the world has taken every collider in): the cost should grow
// linearly with N. The first step is also reported alone; the rest of the first frame and
// tearing the scene down are not timed (teardown is reported apart).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace platform::core;
using namespace platform::physics;

void BM_ColliderSceneLoad(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double teardown = 0.0, firstStep = 0.0;
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        engine->log().setEcho(false);
        auto& world = engine->addService<PhysicsWorld>();
        engine->addStageRunner(FrameStage::Physics, world);
        Scene& scene = engine->loadEmptyScene("Load");
        const float length = 10.0f * static_cast<float>(count);
        for (int k = 0; k < count; ++k) {
            SceneObject& o = scene.createObject("Box");
            o.transform().setPosition({-3.0f + static_cast<float>((7 * k) % 17), 6.82f,
                                       static_cast<float>(k) * length / static_cast<float>(count)});
            auto& box = o.add<BoxCollider>();
            box.setSize({1.0f, 1.0f, 1.5f});
            box.setIsTrigger(true);
        }
        const auto stepStart = std::chrono::steady_clock::now();
        world.runStage(*engine); // the world takes them in
        firstStep += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
        state.PauseTiming();
        engine->runFrame(1.0f / 60.0f); // the rest of a first frame, outside physics

        const auto start = std::chrono::steady_clock::now();
        engine.reset();
        teardown += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["first_step_s"] = firstStep / static_cast<double>(state.iterations());
    state.counters["teardown_s"] = teardown / static_cast<double>(state.iterations());
    state.SetComplexityN(count);
}
BENCHMARK(BM_ColliderSceneLoad)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
