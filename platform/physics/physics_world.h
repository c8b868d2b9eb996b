// The physics world: an engine service that runs the physics phase of the frame. It moves rigid
// bodies, makes every collider follow its object, finds the pairs that began to overlap during
// the step (swept over the motion since the previous step) and then reports each to both
// objects' components. See docs/physics.md for the rules.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_service.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/touch_pool.h"

namespace platform::core {
class Component;
class SceneObject;
}

namespace platform::physics {

class Collider;
class RigidBody;
class TriggerListener;
struct CollisionBody;
struct BulletWorld;

class PhysicsWorld : public core::EngineService, public core::StageRunner {
public:
    // Install with engine.addService<PhysicsWorld>() and engine.addStageRunner(FrameStage::Physics, world).
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The tunables in use.
    const PhysicsSettings& settings() const { return m_settings; }
    // Takes effect from the next step.
    void setSettings(const PhysicsSettings& settings) { m_settings = settings; }

    // One physics phase: rigid bodies, collider poses, overlap tests, then contact delivery.
    void runStage(core::Engine& engine) override;
    // Ends any delivery still running for the old scene (whose colliders left at its teardown).
    void onSceneLoaded(core::Scene& scene) override;
    // Adds "physics": the counts of colliders and rigid bodies, and the pairs touching now.
    void dumpState(nlohmann::json& dump) const override;

    // Game code calls this after setting an object's pose directly (a start position, a pick-up
    // that places a bottle further on, a re-parenting that moves it): the next step takes every
    // collider on the object and below it as placed there, so only the contacts where it lands
    // begin. Without it, motion between two steps is swept.
    void teleport(core::SceneObject& object);
    // As teleport, for one collider.
    void resetSweep(Collider& collider);

    // Colliders in the world now.
    size_t colliderCount() const { return m_bodies.size(); }
    // Whether the two colliders overlapped at the end of the last step (reported pairs only: one
    // of them a trigger, different objects).
    bool touching(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    friend class RigidBody;
    friend struct CollisionBody;

    struct Contact {
        Collider* first; // the one with the lower serial
        Collider* second;
        uint32_t firstSerial;
        uint32_t secondSerial;
    };

    // Called from the components' onEnable and onDisable (and their destructors, as a safety net).
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void shapeChanged(Collider& collider);
    void addRigidBody(RigidBody& body);
    void removeRigidBody(RigidBody& body);

    void adoptScene(core::Engine& engine);
    void moveRigidBodies(float seconds);
    void enterBroadphase();
    void syncBodies(core::Engine& engine);
    void visit(core::Engine& engine, CollisionBody& body);
    void moveLeaf(CollisionBody& body);
    void settleMovers();
    void findContacts();
    void findNeighbours(CollisionBody& body);
    void addNeighbour(CollisionBody& body, CollisionBody& other);
    void testPairsOf(CollisionBody& body);
    void testPair(CollisionBody& self, CollisionBody& other);
    void dropStaleTouches(CollisionBody& body);
    void deliverContacts(core::Engine& engine);
    bool deliverTo(core::Engine& engine, Collider& receiver, Collider& other);
    bool live(const Collider& collider) const;
    // The component as a trigger listener, or null.
    TriggerListener* listenerOf(core::Component* component);
    [[noreturn]] static void refuseDuringStep(const char* what);

    PhysicsSettings m_settings;
    std::unique_ptr<BulletWorld> m_bullet;
    std::vector<std::unique_ptr<CollisionBody>> m_bodies; // in the world; index = Collider::m_body
    std::vector<std::unique_ptr<CollisionBody>> m_spare;  // removed bodies, kept for reuse
    std::vector<RigidBody*> m_rigidBodies;
    std::vector<CollisionBody*> m_placed;    // new or teleported since the last step (spare ones kept alive)
    std::vector<CollisionBody*> m_placedNow; // ... taken as placed in this step
    std::vector<CollisionBody*> m_pending;   // not yet in the broadphase
    std::vector<CollisionBody*> m_posed;     // whose transform or fields told of a change since the last step
    std::vector<CollisionBody*> m_moving;    // in the moving tree
    std::vector<CollisionBody*> m_moved;     // bodies that changed in this step
    std::vector<CollisionBody*> m_lastMoved; // ... and in the last one
    // Per component class met in a delivery: where its TriggerListener lies, if it is one.
    struct ListenerOffset {
        const std::type_info* type;
        std::ptrdiff_t offset;
        bool listener;
    };
    std::vector<ListenerOffset> m_listenerOffsets;
    std::vector<Contact> m_contacts;      // pairs that began in this step, then sorted
    TouchPool m_touches;                  // every body's list of the bodies it overlaps
    TouchPool m_near;                     // every body's list of the bodies whose leaves overlap its leaf
    uint64_t m_step = 0;
    uint64_t m_sceneGeneration = 0;
    uint32_t m_nextSerial = 1;
    bool m_adopted = false;
    bool m_inStep = false;
};

} // namespace platform::physics
