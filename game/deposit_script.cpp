/*
 * Takes carried bottles off the player's stack as they touch the trigger. onStart looks up the
 * player once and takes the run controller from it; without a player every contact is ignored.
 * onTriggerBegin then sorts contacts by tag: a bottle is counted, pulsed and passed on through the
 * flags of its PerfumeScript, while the player's body sets the shared is_Entered flag that turns
 * later bottles away.
 */
#include "game/deposit_script.h"

#include <string>

#include <glm/glm.hpp>

#include "game/game_manager.h"
#include "game/perfume_script.h"
#include "game/player_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/services/haptics_service.h"
#include "platform/tween/tween_system.h"

SCENTSTACK_REGISTER(DepositScript, platform::core::Behaviour, "DepositScript")

void DepositScript::describe(platform::core::TypeBuilder<DepositScript>& t) {
    SCENTSTACK_FIELDS(t, LevelOfPerfume, gameMng);
}

void DepositScript::onStart() {
    PlayerScript* player = PlayerScript::forStation(*this, "the trigger deposits nothing");
    if (!player) return;
    m_player = player;
    gameMng = player->gameMng;
}

void DepositScript::onTriggerBegin(platform::physics::Collider& other) {
    PlayerScript* player = m_player.get();
    if (!player) return;
    platform::core::SceneObject& otherObject = other.object();
    if (otherObject.compareTag("Perfume")) {
        PerfumeScript* bottle = otherObject.get<PerfumeScript>();
        // is_entered is set further down, so a bottle that touches the trigger again is not
        // counted twice.
        if (!bottle || bottle->is_entered || !bottle->is_picked || player->is_Entered) return;
        if (GameManager* gm = gameMng.get()) gm->deposited_perfume += 1;
        else log().warning("DepositScript on \"" + object().path() + "\": no run controller; the bottle is not counted");
        engine().service<platform::services::HapticsService>().library().play(platform::services::HapticKind::MediumImpact);
        auto& tweens = engine().service<platform::tween::TweenSystem>();
        // Tweens already running on the bottle end first, so that they do not write to it
        // alongside the pulse.
        tweens.cancel(otherObject);
        tweens.scale(otherObject, otherObject.transform().localScale() * kPulseFactor, kPulseSeconds).pingPong(1);
        bottle->is_entered = true;

        auto& list = player->stack_list;
        const int i = player->stackIndexOf(otherObject);
        // Stays null for the last bottle and for one not in the list: with five bottles, index 2
        // gives entry 3, index 4 gives nothing to move.
        platform::core::SceneObject* next =
            i >= 0 && static_cast<size_t>(i) + 1 < list.size() ? list[static_cast<size_t>(i) + 1].get() : nullptr;
        if (next) {
            // The bottles ahead step back into the gap at once: a placement, so they begin no
            // contact with what lies between (a station they have just passed).
            const glm::vec3 d = otherObject.transform().position() - next->transform().position();
            auto* physics = engine().findService<platform::physics::PhysicsWorld>();
            for (size_t k = static_cast<size_t>(i) + 1; k < list.size(); ++k) {
                platform::core::SceneObject* ahead = list[k].get();
                if (!ahead) continue;
                // One shared offset keeps the spacing: with the bottle at z 10 and those ahead at
                // 13 and 16, d is -3 and they go to 10 and 13.
                ahead->transform().translate(d);
                if (physics) physics->teleport(*ahead);
            }
        }
        LevelOfPerfume = bottle->PerfumeLevel;
        bottle->is_deposited = true;
        bottle->is_picked = false;
        // Erased only now, because the loop above counts from the bottle's place in the list.
        if (i >= 0) list.erase(list.begin() + i);
    } else if (otherObject.compareTag("Player")) {
        player->is_Entered = true;
    }
}
