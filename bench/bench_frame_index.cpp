// The frame without physics when most objects have nothing to update: 40 behaviours with an
// update among 5,000 objects whose components have none, against the frame of the 40 alone.
// The two should cost about the same: the frame walks only the components that update.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

using namespace platform::core;

namespace {

class Mover : public Behaviour {
    SCENTSTACK_TYPE(Mover)
public:
    void onUpdate() override { transform().translate(glm::vec3(0, 0, time().frameTime())); }
};

// A component with no update of its own, like a collider or a mesh renderer.
class Inert : public Component {
    SCENTSTACK_TYPE(Inert)
public:
    int value = 0;
};

void frameWith(benchmark::State& state, int inertObjects) {
    Engine engine;
    engine.log().setEcho(false);
    Scene& scene = engine.loadEmptyScene();
    constexpr int kMovers = 40;
    // The movers spread among the others, as behaviours are among the scenery of a level.
    const int inertPerMover = inertObjects / kMovers;
    for (int m = 0; m < kMovers; ++m) {
        scene.createObject("Mover" + std::to_string(m)).add<Mover>();
        for (int i = 0; i < inertPerMover; ++i) scene.createObject("Scenery").add<Inert>();
    }
    for (int i = 0; i < 3; ++i) engine.runFrame(1.0f / 60); // past the first-frame hooks
    long frames = 0;
    const long before = bench::allocations();
    for (auto _ : state) {
        engine.runFrame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
}

} // namespace

SCENTSTACK_REGISTER(Mover, Behaviour, "BenchMover")
SCENTSTACK_REGISTER(Inert, Component, "BenchInert")

static void BM_FrameOf40Behaviours(benchmark::State& state) { frameWith(state, 0); }
BENCHMARK(BM_FrameOf40Behaviours)->Unit(benchmark::kMicrosecond);

static void BM_FrameOf40BehavioursAmong5000Inert(benchmark::State& state) { frameWith(state, 5000); }
BENCHMARK(BM_FrameOf40BehavioursAmong5000Inert)->Unit(benchmark::kMicrosecond);
