// Common ground of the stack and bottle tests: a run scene whose player carries a PlayerScript and
// a trigger body, the bottle templates from assets/templates, bottles made from them, and readers
// for the haptics played and the tweens running.
#pragma once

#include "game/game_fixture.h"

#include <string>
#include <vector>

#include "game/perfume_script.h"
#include "game/player_script.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/services/haptics_service.h"

namespace game_test {

// The player's height on the track, and where bottles lie.
inline constexpr float kPlayerY = 6.42f;
inline constexpr float kBottleY = 6.82f;

class StackTest : public GameTest {
protected:
    // The run scene with its player at `playerStart` (x 5 by default), the three grade templates on
    // the run controller, and one frame run so that every first-frame step is done. The run has
    // not started (no finger yet).
    void makeRun(glm::vec3 playerStart = {5.0f, kPlayerY, 0.0f}) {
        RunSetup setup;
        setup.playerStart = playerStart;
        setup.perfumeStart = {5.0f, kBottleY, -500.0f};
        run = buildRun(setup);
        auto& body = run.player->add<platform::physics::BoxCollider>();
        body.setIsTrigger(true);
        body.setSize({1.0f, 1.0f, 1.0f});
        stack = &run.player->add<PlayerScript>();
        stack->gameMng = run.gm;
        run.gm->perfume_level1 = templateRef("perfume_level1");
        run.gm->perfume_level2 = templateRef("perfume_level2");
        run.gm->perfume_level3 = templateRef("perfume_level3");
        frames(1);
    }

    platform::core::AssetRef<platform::core::ObjectTemplate> templateRef(const std::string& name) {
        return {engine().assets().objectTemplate(name), name};
    }

    // A bottle made from template `name` at `at`, its gameMng set as a level's bottles have it.
    platform::core::SceneObject& makeBottle(glm::vec3 at, const std::string& name = "perfume") {
        auto& o = engine().instantiate(*engine().assets().objectTemplate(name), {at, std::nullopt, nullptr});
        o.get<PerfumeScript>()->gameMng = run.gm;
        return o;
    }
    static PerfumeScript& script(const platform::core::SceneObject& bottle) { return *bottle.get<PerfumeScript>(); }

    // Picks up `count` lying bottles, one after the other, and returns the stack's entries.
    std::vector<platform::core::SceneObject*> stackOf(int count) {
        for (int i = 0; i < count; ++i) stack->PickUp(makeBottle({0.0f, kBottleY, 100.0f + i}), false);
        return entries();
    }
    std::vector<platform::core::SceneObject*> entries() const {
        std::vector<platform::core::SceneObject*> out;
        for (const auto& e : stack->stack_list) out.push_back(e.get());
        return out;
    }

    // A tagged trigger object with a box collider, for handing to a contact handler.
    platform::physics::BoxCollider& marker(const std::string& tag, glm::vec3 at = {0.0f, -100.0f, 0.0f},
                                           platform::core::SceneObject* parent = nullptr) {
        auto& o = engine().scene().createObject(tag, parent);
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& c = o.add<platform::physics::BoxCollider>();
        c.setIsTrigger(true);
        return c;
    }

    std::vector<platform::services::HapticKind> haptics() {
        std::vector<platform::services::HapticKind> out;
        for (const auto& e : engine().service<platform::services::HapticsService>().backend().recorded())
            out.push_back(e.kind);
        return out;
    }
    void clearHaptics() { haptics0 = haptics().size(); }
    // Haptics played since clearHaptics().
    std::vector<platform::services::HapticKind> newHaptics() {
        auto all = haptics();
        return {all.begin() + static_cast<long>(haptics0), all.end()};
    }

    bool tweening(const platform::core::SceneObject& o) {
        return engine().service<platform::tween::TweenSystem>().isTweening(o);
    }
    glm::vec3 pos(const platform::core::SceneObject& o) const { return o.transform().position(); }

    RunScene run;
    PlayerScript* stack = nullptr;
    size_t haptics0 = 0;
};

} // namespace game_test
