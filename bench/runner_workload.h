// The runner's physics workload, built from the engine's own components: a stack of trigger
// capsules (the bottles) swaying after a steering player along a track of static trigger boxes,
// each contact starting two scale tweens on its bottle. Shared by the runner benchmark and the
// test that checks its contact count against a brute-force overlap count. Include in one source
// file per program: it registers its two behaviours.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/trigger_listener.h"
#include "platform/tween/tween_system.h"

namespace runner_workload {

using namespace platform::core;
using namespace platform::physics;

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr float kLane = 6.82f; // the height of bottles and boxes alike
inline constexpr float kRunSpeed = 28.0f;
inline constexpr float kCapsuleRadius = 0.3f;
inline constexpr float kCapsuleStraight = 1.0f;
inline constexpr glm::vec3 kBoxSize{1.0f, 1.0f, 1.5f};

struct Config {
    int bottles;
    int boxes;
    float trackLength;
    int frames;
};

// What the workload saw; an engine service so the behaviours need no globals.
class Stats : public EngineService {
public:
    long contacts = 0;      // bottle-box contacts delivered
    long tweens = 0;        // tweens started by them
    long sweptOnly = 0;     // delivered contacts whose pair no longer overlapped at the step's end
    long bruteBegins = 0;   // pairs found to begin overlapping between two step ends, by brute force
    bool checking = false;  // count bruteBegins and sweptOnly (costs a pairwise test per step)
};

// On each bottle: a contact with a box starts the pulse 1 -> 1.5 -> 1.
class BottlePulse : public Behaviour, public TriggerListener {
    SCENTSTACK_TYPE(BottlePulse)

public:
    void onTriggerBegin(Collider& other) override {
        if (!dynamic_cast<BoxCollider*>(&other)) return;
        Stats& stats = engine().service<Stats>();
        ++stats.contacts;
        if (stats.checking) {
            auto* self = object().get<CapsuleCollider>();
            if (!engine().service<PhysicsWorld>().touching(*self, other)) ++stats.sweptOnly;
        }
        auto& tweens = engine().service<platform::tween::TweenSystem>();
        tweens.scale(object(), glm::vec3(1.5f), 0.1f);
        tweens.scale(object(), glm::vec3(1.0f), 0.1f).delay(0.1f);
        stats.tweens += 2;
    }
};

// The exact overlap of a capsule (segment a-b rounded by r) and an axis-aligned box: the distance
// from a point of the segment to the box is convex along it, so a ternary search finds its least.
inline bool capsuleTouchesBox(const glm::vec3& a, const glm::vec3& b, float r, const glm::vec3& lo,
                              const glm::vec3& hi) {
    auto distance2 = [&](float t) {
        const glm::vec3 p = a + (b - a) * t;
        const glm::vec3 d = glm::max(glm::max(lo - p, p - hi), glm::vec3(0.0f));
        return glm::dot(d, d);
    };
    float l = 0.0f, h = 1.0f;
    for (int i = 0; i < 60; ++i) {
        const float m1 = l + (h - l) / 3.0f, m2 = h - (h - l) / 3.0f;
        if (distance2(m1) <= distance2(m2)) h = m2;
        else l = m1;
    }
    const float best = std::min({distance2(0.0f), distance2(1.0f), distance2((l + h) * 0.5f)});
    return best <= r * r;
}

// Runs the player and the stack; first thing in its update, at the end of the physics step, the
// brute-force count when checking.
class StackDriver : public Behaviour {
    SCENTSTACK_TYPE(StackDriver)

public:
    std::vector<SceneObject*> bottles;
    std::vector<glm::vec3> boxCentres;
    float trackLength = 500.0f;
    double clock = 0.0;
    float playerX = 5.0f;
    std::vector<uint8_t> overlapping; // bottles x boxes, at the last step's end

    void onUpdate() override {
        Stats& stats = engine().service<Stats>();
        if (stats.checking) countBegins(stats);
        const float dt = time().frameTime();
        clock += dt;
        const float x = 5.0f + 8.0f * static_cast<float>(std::sin(1.3 * clock));
        const float speedX = x - playerX;
        playerX = x;
        const glm::quat tilt = glm::angleAxis(glm::radians(-9.0f * speedX), glm::vec3(0, 0, 1));
        float previous = 0.0f;
        for (size_t i = 0; i < bottles.size(); ++i) {
            Transform& t = bottles[i]->transform();
            glm::vec3 p = t.position();
            p.z += kRunSpeed * dt;
            if (i == 0) p.x = x + 1.54f;
            else p.x += (previous - p.x) * std::clamp(1.0f - 0.2f * static_cast<float>(i), 0.25f, 1.0f);
            previous = p.x;
            t.setPosition(p);
            t.setLocalRotation(tilt);
        }
        if (!bottles.empty() && bottles.back()->transform().position().z > trackLength + 20.0f) {
            auto& world = engine().service<PhysicsWorld>();
            for (SceneObject* b : bottles) {
                Transform& t = b->transform();
                t.setPosition(t.position() - glm::vec3(0, 0, trackLength + 40.0f));
                world.teleport(*b);
            }
        }
    }

private:
    void countBegins(Stats& stats) {
        const glm::vec3 half = kBoxSize * 0.5f;
        overlapping.resize(bottles.size() * boxCentres.size(), 0);
        for (size_t i = 0; i < bottles.size(); ++i) {
            const Transform& t = bottles[i]->transform();
            const glm::vec3 s = glm::abs(t.lossyScale());
            const float r = kCapsuleRadius * std::max(s.x, s.y);
            const float halfSegment = std::max(0.0f, (kCapsuleStraight + 2 * kCapsuleRadius) * s.z * 0.5f - r);
            const glm::vec3 axis = t.rotation() * glm::vec3(0, 0, halfSegment);
            const glm::vec3 c = t.position();
            for (size_t k = 0; k < boxCentres.size(); ++k) {
                const glm::vec3& bc = boxCentres[k];
                const bool now = std::abs(bc.z - c.z) <= half.z + halfSegment + r &&
                                 capsuleTouchesBox(c - axis, c + axis, r, bc - half, bc + half);
                uint8_t& was = overlapping[i * boxCentres.size() + k];
                if (now && !was) ++stats.bruteBegins;
                was = now;
            }
        }
    }
};

// The whole workload in one engine.
struct Workload {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    PhysicsWorld& world = engine->addService<PhysicsWorld>();
    Stats& stats = engine->addService<Stats>();
    StackDriver* driver = nullptr;

    explicit Workload(const Config& config, bool checking = false) {
        engine->log().setEcho(false);
        engine->addStageRunner(FrameStage::Physics, world);
        platform::tween::installTweenSystem(*engine);
        stats.checking = checking;
        Scene& scene = engine->loadEmptyScene("Runner");
        SceneObject& runner = scene.createObject("Runner");
        driver = &runner.add<StackDriver>();
        driver->trackLength = config.trackLength;
        for (int k = 0; k < config.boxes; ++k) {
            SceneObject& o = scene.createObject("Box");
            const glm::vec3 p(-3.0f + static_cast<float>((7 * k) % 17), kLane,
                              static_cast<float>(k) * config.trackLength / static_cast<float>(config.boxes));
            o.transform().setPosition(p);
            auto& box = o.add<BoxCollider>();
            box.setSize(kBoxSize);
            box.setIsTrigger(true);
            driver->boxCentres.push_back(p);
        }
        for (int i = 0; i < config.bottles; ++i) {
            SceneObject& o = scene.createObject("Bottle");
            o.transform().setPosition({driver->playerX + 1.54f, kLane, 3.07f + 4.0f * static_cast<float>(i)});
            auto& capsule = o.add<CapsuleCollider>();
            capsule.setRadius(kCapsuleRadius);
            capsule.setHeight(kCapsuleStraight + 2 * kCapsuleRadius);
            capsule.setDirection(2);
            capsule.setIsTrigger(true);
            o.add<BottlePulse>();
            driver->bottles.push_back(&o);
        }
    }

    void frame() { engine->runFrame(kStep); }
};

} // namespace runner_workload

SCENTSTACK_REGISTER(runner_workload::BottlePulse, platform::core::Behaviour, "RunnerBottlePulse")
SCENTSTACK_REGISTER(runner_workload::StackDriver, platform::core::Behaviour, "RunnerStackDriver")
