// Common ground of the station tests: the stack fixture's run plus the stations built in code
// (level-up gates, deposit triggers, the finish with its hands, tower base and multiplier zones),
// and a recorder of the level-end events that the finish and the zones raise.
#pragma once

#include "game/stack_fixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/camera_follow.h"
#include "game/deposit_script.h"
#include "game/finish_script.h"
#include "game/level_up_script.h"
#include "game/multiplier_script.h"
#include "kit/actions/game_flow_actions.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/mesh_renderer.h"

namespace game_test {

// Counts the completions and failures the game-flow hub raises (registered in level_end_test.cpp).
class LevelEndRecorder : public platform::core::Behaviour {
    SCENTSTACK_TYPE(LevelEndRecorder)

public:
    int completed = 0;
    int failed = 0;
    void onCreate() override {
        auto hub = Reusable::Actions::GameFlowActions::Instance();
        hub->onLevelCompleted.add(*this, &LevelEndRecorder::Completed);
        hub->onLevelFailed.add(*this, &LevelEndRecorder::Failed);
    }
    void Completed(Reusable::Enumeration::LevelType type) {
        ++completed;
        EXPECT_EQ(type, Reusable::Enumeration::LevelType::LevelType_1);
    }
    void Failed() { ++failed; }
};

class StationTest : public StackTest {
protected:
    // The stack fixture's run with the level-end recorder listening.
    void makeStationRun(glm::vec3 playerStart = {5.0f, kPlayerY, 0.0f}) {
        makeRun(playerStart);
        ends = &engine().scene().createObject("Recorder").add<LevelEndRecorder>();
    }

    // A trigger box across the lane at world z `z` with behaviour T on it; its first frame not run.
    template <class T>
    T& station(const std::string& name, float z, glm::vec3 size = {40.0f, 20.0f, 1.0f}, float x = 5.0f) {
        auto& o = engine().scene().createObject(name);
        o.transform().setPosition({x, kBottleY, z});
        auto& box = o.add<platform::physics::BoxCollider>();
        box.setIsTrigger(true);
        box.setSize(size);
        return o.add<T>();
    }

    static platform::physics::Collider& colliderOf(const platform::core::SceneObject& o) {
        return *o.get<platform::physics::Collider>();
    }

    // A multiplier zone: a trigger box with a renderer (its colour blinks) and the behaviour.
    MultiplierScript& zone(int multiplier, glm::vec3 at, glm::vec3 size = {6.0f, 4.15f, 6.0f}) {
        auto& o = engine().scene().createObject("Zone x" + std::to_string(multiplier));
        o.transform().setPosition(at);
        o.add<platform::scene::MeshRenderer>();
        auto& box = o.add<platform::physics::BoxCollider>();
        box.setIsTrigger(true);
        box.setSize(size);
        auto& z = o.add<MultiplierScript>();
        z.multiplier = multiplier;
        run.gm->multiplier_list.emplace_back(&o);
        return z;
    }

    // The finish: its trigger (near face at z 486, across lane and deposit road), the hands'
    // platform at `platformAt` with hand_1 on it, the tower base at `baseAt`, the game camera.
    FinishScript& finish(glm::vec3 platformAt = {-20.0f, kPlayerY, 500.0f}, glm::vec3 baseAt = {5.86f, kBottleY, 505.0f}) {
        auto& platform = engine().scene().createObject("HandPlatform");
        platform.transform().setPosition(platformAt);
        auto& hand = engine().scene().createObject("Hand1", &platform);
        hand.transform().setLocalPosition({0.0f, 0.0f, 4.0f});
        auto& base = engine().scene().createObject("TowerBase");
        base.transform().setPosition(baseAt);
        auto& camera = engine().scene().createObject("GameCamera");
        camera.transform().setPosition({5.0f, 30.0f, 400.0f});
        follow = &camera.add<CameraFollow>();
        follow->FollowObject = run.player;
        run.gm->gameCamera = camera;

        FinishScript& f = station<FinishScript>("Finish", 490.0f, {60.0f, 20.0f, 8.0f}, 10.0f);
        f.hand_1 = hand;
        f.hand_platform = platform;
        f.stack_Finish_Cube = base;
        f.gameMng = run.gm;
        return f;
    }

    // Puts the player at world z `z` (the run not started, it stays there).
    void playerTo(float z) {
        glm::vec3 p = pos(*run.player);
        run.player->transform().setPosition({p.x, p.y, z});
        engine().service<platform::physics::PhysicsWorld>().teleport(*run.player);
    }

    // A bottle in the given free state: "lying", "sold" or "deposited".
    platform::core::SceneObject& freeBottle(glm::vec3 at, const std::string& state = "lying") {
        auto& o = makeBottle(at);
        if (state == "sold") script(o).is_sold = true;
        if (state == "deposited") {
            script(o).is_deposited = true;
            script(o).is_entered = true;
        }
        return o;
    }

    float yawOf(const platform::core::SceneObject& o) const {
        const glm::vec3 f = o.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        return glm::degrees(std::atan2(f.x, f.z));
    }

    LevelEndRecorder* ends = nullptr;
    CameraFollow* follow = nullptr;
};

} // namespace game_test
