// The trigger tests' common ground: an engine with the physics world in its physics phase, a
// contact journal, a probe behaviour that writes each contact it receives as "Receiver:Other"
// and may act on it, a mover behaviour, and helpers that build small scenes in code.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/trigger_listener.h"

namespace physics_test {

using namespace platform::core;
using namespace platform::physics;

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr float kLongStep = 1.0f / 3.0f; // the longest frame the game ever sees

// Every contact of one engine, in delivery order; an engine service so probes need no globals.
class ContactJournal : public EngineService {
public:
    void record(std::string entry) { m_entries.push_back(std::move(entry)); }
    // The entries since the last take, and forgets them.
    std::vector<std::string> take() { return std::exchange(m_entries, {}); }

private:
    std::vector<std::string> m_entries;
};

class ContactProbe : public Behaviour, public platform::physics::TriggerListener {
    SCENTSTACK_TYPE(ContactProbe)

public:
    using Action = std::function<void(ContactProbe&, Collider& other)>;
    // Runs after the contact is recorded.
    Action action;

    void onTriggerBegin(Collider& other) override {
        if (auto* journal = engine().findService<ContactJournal>())
            journal->record(object().name() + ":" + other.object().name());
        // A copy: the action may destroy this probe's scene, and the member with it.
        if (Action act = action) act(*this, other);
    }
};

// Moves its object by `velocity` (world units per second) and turns it by `turnRate` (degrees per
// second about the world's y axis) in every onUpdate.
class PhysicsMover : public Behaviour {
    SCENTSTACK_TYPE(PhysicsMover)

public:
    glm::vec3 velocity{0.0f};
    float turnRate = 0.0f;
    static void describe(TypeBuilder<PhysicsMover>& t);
    void onUpdate() override {
        transform().translate(velocity * time().frameTime());
        if (turnRate != 0.0f) transform().rotateAround({0, 1, 0}, turnRate * time().frameTime());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine.log().setEcho(false);
        engine.addStageRunner(FrameStage::Physics, world);
        engine.loadEmptyScene("Physics");
    }

    Scene& scene() { return engine.scene(); }

    // An object at `position` carrying a contact probe.
    SceneObject& object(const std::string& name, glm::vec3 position = glm::vec3(0.0f), SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.transform().setPosition(position);
        o.add<ContactProbe>();
        return o;
    }
    // An object with a box collider of `size`.
    BoxCollider& box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger,
                     SceneObject* parent = nullptr) {
        BoxCollider& c = object(name, position, parent).add<BoxCollider>();
        c.setSize(size);
        c.setIsTrigger(trigger);
        return c;
    }
    // An object with a sphere collider of `radius`.
    SphereCollider& ball(const std::string& name, glm::vec3 position, float radius = 0.25f, bool trigger = false,
                         SceneObject* parent = nullptr) {
        SphereCollider& c = object(name, position, parent).add<SphereCollider>();
        c.setRadius(radius);
        c.setIsTrigger(trigger);
        return c;
    }

    void step(int frames = 1, float seconds = kStep) {
        for (int i = 0; i < frames; ++i) engine.runFrame(seconds);
    }
    // Runs `frames` frames and returns every contact delivered in them.
    std::vector<std::string> contactsOfSteps(int frames, float seconds = kStep) {
        journal.take();
        step(frames, seconds);
        return journal.take();
    }
    // Runs one frame and returns the contacts delivered in it.
    std::vector<std::string> contactsOfStep(float seconds = kStep) {
        journal.take();
        engine.runFrame(seconds);
        return journal.take();
    }
    std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const auto& line : engine.log().lines())
            if (line.level == LogLevel::Warning) out.push_back(line.text);
        return out;
    }

    Engine engine;
    PhysicsWorld& world = engine.addService<PhysicsWorld>();
    ContactJournal& journal = engine.addService<ContactJournal>();
};

} // namespace physics_test
