// The tweening library's per-frame cost: 10,000 live tweens updated every frame, and the thief
// hands' pattern of one new 0.4 s tween per frame per object. Each reports the heap allocations
// per frame, counted by replacing the global allocation functions in this program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_system.h"

namespace {

// Counted by every allocation in this process; the benchmarks read it around the measured call.
std::atomic<std::size_t> allocationCount{0};

void* countedAlloc(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t align) { return countedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return countedAlignedAlloc(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace platform::core;
using namespace platform::tween;

constexpr float kStep = 1.0f / 60.0f;

struct World {
    World() {
        engine.log().setEcho(false);
        engine.loadEmptyScene("Bench");
    }
    std::vector<SceneObject*> objects(int count) {
        std::vector<SceneObject*> out;
        for (int i = 0; i < count; ++i) {
            SceneObject& o = engine.scene().createObject("Bottle");
            o.transform().setPosition({float(i % 100), 0.0f, float(i / 100)});
            out.push_back(&o);
        }
        return out;
    }
    Engine engine;
    TweenSystem& tweens = installTweenSystem(engine);
};

// 10,000 tweens of the kinds the game runs most, all live throughout (endless ping-pong), with
// the callbacks a game sets.
void BM_UpdateTenThousandLiveTweens(benchmark::State& state) {
    World w;
    float sink = 0.0f;
    auto objects = w.objects(10000);
    for (size_t i = 0; i < objects.size(); ++i) {
        SceneObject& o = *objects[i];
        switch (i % 4) {
        case 0: w.tweens.move(o, o.transform().position() + glm::vec3(0, 0.5f, 0), 0.45f).pingPong(-1); break;
        case 1: w.tweens.scale(o, glm::vec3(7.5f), 0.1f).ease(Ease::InBounce).pingPong(-1); break;
        case 2: w.tweens.rotateAround(o, {0, 1, 0}, 45.0f, 0.1f).ease(Ease::OutQuart).pingPong(-1); break;
        case 3: w.tweens.value(o, 0.0f, 1.0f, 0.5f).pingPong(-1).onUpdate([&sink](float v) { sink += v; }); break;
        }
    }
    for (int i = 0; i < 10; ++i) w.tweens.update(w.engine, kStep); // past every first update
    // Setting up allocated plenty: a zero here would mean the counter is not hooked in, and the
    // zeros below would prove nothing.
    if (allocationCount.load() == 0) state.SkipWithError("the allocation counter is not hooked in");

    std::size_t allocations = 0;
    for (auto _ : state) {
        std::size_t before = allocationCount.load(std::memory_order_relaxed);
        w.tweens.update(w.engine, kStep);
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
    }
    benchmark::DoNotOptimize(sink);
    if (w.tweens.liveCount() != objects.size()) state.SkipWithError("a live tween was lost");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UpdateTenThousandLiveTweens);

// Each of 100 objects starts a 0.4 s move every frame, as a hand pulling a stolen bottle away
// does; about 24 per object are live at 60 frames per second. The frame is the starts plus the
// update.
void BM_NewTweenPerFramePerObject(benchmark::State& state) {
    World w;
    auto objects = w.objects(100);
    auto frame = [&] {
        for (SceneObject* o : objects) w.tweens.move(*o, o->transform().position() + glm::vec3(10, 0, 0), 0.4f);
        w.tweens.update(w.engine, kStep);
    };
    for (int i = 0; i < 120; ++i) frame(); // the pool reaches its steady size

    std::size_t allocations = 0;
    for (auto _ : state) {
        std::size_t before = allocationCount.load(std::memory_order_relaxed);
        frame();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
    state.counters["live"] = static_cast<double>(w.tweens.liveCount());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NewTweenPerFramePerObject);

} // namespace
