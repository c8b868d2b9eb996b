// The engine core's frame and instantiation costs, with heap allocations counted.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

using namespace platform::core;

namespace {

class Drifter : public Behaviour {
    SCENTSTACK_TYPE(Drifter)
public:
    float speed = 1.0f;
    // Templates fill this by name through describe(); code assigns an object pointer. It may be
    // empty, so onUpdate tests it before use.
    Ref<SceneObject> partner;
    static void describe(TypeBuilder<Drifter>& t) { t.field("speed", &Drifter::speed).field("partner", &Drifter::partner); }
    void onUpdate() override {
        transform().setPosition(transform().position() + glm::vec3(0, 0, speed * time().frameTime()));
        // The position read is discarded: the line only adds a reference check and a transform
        // read to each update.
        if (partner) partner->transform().localPosition();
    }
};

} // namespace

// The string is the name by which a ComponentDesc asks for this type, so it must match c.type in
// the template benchmark below.
SCENTSTACK_REGISTER(Drifter, Behaviour, "BenchDrifter")

static void BM_FrameOf1000Behaviours(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    Scene& scene = engine.loadEmptyScene();
    SceneObject* previous = nullptr;
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = scene.createObject("Object" + std::to_string(i));
        auto& d = o.add<Drifter>();
        // Each object points at the one made before it. The first gets null and skips the partner
        // read, so a frame makes 999 such reads.
        d.partner = previous;
        previous = &o;
    }
    for (int i = 0; i < 3; ++i) engine.runFrame(1.0f / 60); // past the first-frame hooks
    long frames = 0;
    // Taken after the scene is built and warmed up, so those allocations stay out of the per-frame
    // figure.
    const long before = bench::allocations();
    for (auto _ : state) {
        engine.runFrame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameOf1000Behaviours)->Unit(benchmark::kMicrosecond);

static void BM_InstantiateTenObjectTemplate(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    engine.loadEmptyScene();
    ObjectTemplate t;
    t.name = "Ten";
    t.root.name = "Root";
    t.root.id = "root";
    // Nine parts and the root make ten objects; the root carries no component, so each instance
    // has nine drifters.
    for (int i = 0; i < 9; ++i) {
        ObjectDesc child;
        child.name = "Part" + std::to_string(i);
        ComponentDesc c;
        c.type = "BenchDrifter";
        // "#root" refers to the id given to the root above; speed 2.0 replaces the default 1.0.
        c.fields = {{"speed", 2.0}, {"partner", "#root"}};
        child.components.push_back(c);
        t.root.children.push_back(child);
    }
    engine.assets().addTemplate(t);
    // Looked up once, outside the loop, so the timing covers instantiation alone.
    auto tmpl = engine.assets().objectTemplate("Ten");
    int made = 0;
    for (auto _ : state) {
        SceneObject& o = engine.instantiate(*tmpl);
        benchmark::DoNotOptimize(&o);
        if (++made % 100 == 0) {
            // Keep the scene from growing without bound: destroy and flush every hundred.
            state.PauseTiming();
            // Only parentless objects are destroyed directly. The loop walks the scene's own list
            // meanwhile, so it relies on removal waiting for the frame below.
            for (const auto& obj : engine.scene().objects())
                if (!obj->transform().parent()) engine.destroy(*obj);
            engine.runFrame(1.0f / 60);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_InstantiateTenObjectTemplate)->Unit(benchmark::kMicrosecond);
