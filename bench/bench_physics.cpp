// The physics phase on a track of 500 units: N colliders lying along it (boxes, spheres and
// capsules, a third of them triggers), 40 trigger bottles running up and down it at run speed
// and beyond. Reports the time per physics step, how it grows with N, the heap allocations per
// step in the steady state (ours through operator new, Bullet's through its allocator hook; the
// aim is 0 for both) and the contacts delivered per step.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include <LinearMath/btAlignedAllocator.h>

#include "alloc_counter.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/trigger_listener.h"

namespace {
// Bullet allocates through its own hook, not operator new: counted beside it.
size_t g_bulletAllocations = 0;

void* bulletAlloc(size_t size) {
    ++g_bulletAllocations;
    return std::malloc(size);
}
void bulletFree(void* p) { std::free(p); }

using namespace platform::core;
using namespace platform::physics;

// Counts the contacts its object hears of; a stand-in for the game's contact rules.
class ContactCounter : public Behaviour, public platform::physics::TriggerListener {
    SCENTSTACK_TYPE(ContactCounter)

public:
    static inline size_t contacts = 0;
    void onTriggerBegin(Collider&) override { ++contacts; }
};

constexpr int kMoving = 40;
constexpr float kTrackLength = 500.0f;
constexpr float kStep = 1.0f / 60.0f;

struct Track {
    Engine engine;
    PhysicsWorld& world = engine.addService<PhysicsWorld>();
    std::vector<SceneObject*> runners;
    std::vector<float> speeds;

    explicit Track(int colliders) {
        engine.log().setEcho(false);
        engine.addStageRunner(FrameStage::Physics, world);
        Scene& scene = engine.loadEmptyScene("Track");
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-3.0f, 13.0f), along(0.0f, kTrackLength), size(0.3f, 1.5f);
        for (int i = 0; i < colliders - kMoving; ++i) {
            SceneObject& o = scene.createObject("Thing");
            o.transform().setPosition({across(random), 0.5f, along(random)});
            Collider* c = nullptr;
            switch (i % 3) {
            case 0:
                c = &o.add<BoxCollider>();
                static_cast<BoxCollider*>(c)->setSize(glm::vec3(size(random)));
                break;
            case 1:
                c = &o.add<SphereCollider>();
                static_cast<SphereCollider*>(c)->setRadius(size(random) * 0.5f);
                break;
            default:
                c = &o.add<CapsuleCollider>();
                static_cast<CapsuleCollider*>(c)->setRadius(size(random) * 0.3f);
                break;
            }
            c->setIsTrigger(i % 3 == 0);
            o.add<ContactCounter>();
        }
        for (int i = 0; i < kMoving; ++i) {
            SceneObject& bottle = scene.createObject("Bottle");
            bottle.transform().setPosition({across(random), 0.5f, along(random)});
            bottle.transform().setLocalScale(glm::vec3(5.0f));
            auto& c = bottle.add<SphereCollider>();
            c.setRadius(0.06f);
            c.setIsTrigger(true);
            bottle.add<ContactCounter>();
            runners.push_back(&bottle);
            speeds.push_back(i % 2 ? 28.0f : -40.0f);
        }
    }

    // One frame of motion (the run's, done by game code) and one physics phase.
    void frame() {
        for (size_t i = 0; i < runners.size(); ++i) {
            Transform& t = runners[i]->transform();
            glm::vec3 p = t.position();
            p.z += speeds[i] * kStep;
            // Turn round at the ends of the track: they keep moving every frame, never jump.
            if (p.z > kTrackLength || p.z < 0.0f) speeds[i] = -speeds[i];
            t.setPosition(p);
        }
        world.runStage(engine);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    Track track(static_cast<int>(state.range(0)));
    // By now every runner has covered the track and turned round: the pairs they meet have been
    // met before, so every buffer has reached its steady size.
    for (int i = 0; i < 3000; ++i) track.frame();
    const long newBefore = bench::allocations();
    const size_t bulletBefore = g_bulletAllocations, contactsBefore = ContactCounter::contacts;
    for (auto _ : state) track.frame();
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(bench::allocations() - newBefore) / steps;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(g_bulletAllocations - bulletBefore) / steps;
    state.counters["contacts_per_step"] = static_cast<double>(ContactCounter::contacts - contactsBefore) / steps;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// The same track with nothing moving: the cost of following every collider's transform.
void BM_PhysicsStepAtRest(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    track.runners.clear();
    for (int i = 0; i < 10; ++i) track.frame();
    const long newBefore = bench::allocations();
    for (auto _ : state) track.frame();
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::allocations() - newBefore) / static_cast<double>(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PhysicsStepAtRest)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

} // namespace

SCENTSTACK_REGISTER(ContactCounter, platform::core::Behaviour, "BenchContactCounter")
