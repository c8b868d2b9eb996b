/*
 * Swaps carried bottles for higher-grade ones as they pass a trigger. onStart stores the
 * PlayerScript and its run controller; onTriggerBegin then checks the bottle, finds its stack
 * index, instantiates the next grade's template at the same pose and puts it at that index before
 * the old bottle is destroyed. Two marks limit this: is_entered on the bottle, and is_Entered on
 * the player, which PerfumeScript::FalseAllEntered clears again.
 */
#include "game/level_up_script.h"

#include <string>

#include <glm/glm.hpp>

#include "game/game_manager.h"
#include "game/perfume_script.h"
#include "game/player_script.h"
#include "platform/audio/play_sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/services/haptics_service.h"
#include "platform/tween/tween_system.h"

SCENTSTACK_REGISTER(LevelUpScript, platform::core::Behaviour, "LevelUpScript")

void LevelUpScript::describe(platform::core::TypeBuilder<LevelUpScript>& t) { SCENTSTACK_FIELDS(t, gameMng, newPerfume); }

void LevelUpScript::onStart() {
    PlayerScript* player = PlayerScript::forStation(*this, "the gate upgrades nothing");
    // m_player then stays empty, and onTriggerBegin returns at its first check.
    if (!player) return;
    m_player = player;
    gameMng = player->gameMng;
}

void LevelUpScript::onTriggerBegin(platform::physics::Collider& other) {
    PlayerScript* player = m_player.get();
    if (!player) return;
    platform::core::SceneObject& otherObject = other.object();
    if (otherObject.compareTag("Perfume")) {
        PerfumeScript* bottle = otherObject.get<PerfumeScript>();
        if (!bottle || bottle->is_entered || !bottle->is_picked || player->is_Entered) return;
        engine().service<platform::services::HapticsService>().library().play(platform::services::HapticKind::MediumImpact);
        auto& tweens = engine().service<platform::tween::TweenSystem>();
        tweens.cancel(otherObject);
        // Marked before the checks that follow, so a bottle that cannot be upgraded is not tried
        // again while the mark stands.
        bottle->is_entered = true;
        const glm::vec3 p = otherObject.transform().position();
        const glm::quat r = otherObject.transform().rotation();
        const int i = player->stackIndexOf(otherObject);

        if (bottle->PerfumeLevel != 0 && bottle->PerfumeLevel != 1) return; // the top grade: marked entered only
        GameManager* gm = gameMng.get();
        if (!gm) {
            log().warning("LevelUpScript on \"" + object().path() + "\": no run controller; the bottle is not upgraded");
            return;
        }
        // Grade 0 takes perfume_level2 and grade 1 takes perfume_level3.
        const auto* grade = bottle->PerfumeLevel == 0 ? &gm->perfume_level2 : &gm->perfume_level3;
        if (i < 0) {
            // Its place in the stack is what the upgrade takes; without one it keeps its grade.
            log().warning("LevelUpScript on \"" + object().path() + "\": bottle \"" + otherObject.path() +
                          "\" is carried but not in the stack; it is not upgraded");
            return;
        }
        if (!*grade) {
            log().warning("LevelUpScript on \"" + object().path() + "\": the run controller has no " +
                          (bottle->PerfumeLevel == 0 ? "perfume_level2" : "perfume_level3") +
                          " template; the bottle is not upgraded");
            return;
        }

        platform::audio::playSound(engine(), platform::audio::SoundId::GateUpgrade);
        platform::core::SceneObject& upgraded = engine().instantiate(**grade, {p, r});
        newPerfume = upgraded;
        // Passed on here because PerfumeScript::onStart searches the scene by name, with a
        // warning, when the reference is empty.
        if (auto* script = upgraded.get<PerfumeScript>()) script->gameMng = gameMng;
        else
            log().warning("LevelUpScript on \"" + object().path() + "\": template \"" + grade->name() +
                          "\" has no PerfumeScript");
        auto& list = player->stack_list;
        // The new bottle goes in before the old one comes out. With i = 2 it takes index 2, the
        // old bottle moves to 3, and erasing i + 1 removes the old one. The bottles behind keep
        // their indexes, which their sideways following depends on.
        list.insert(list.begin() + i, platform::core::Ref<platform::core::SceneObject>(upgraded));
        tweens.scale(upgraded, glm::vec3(kPopScale), kPopSeconds).pingPong(1).ease(platform::tween::Ease::InBounce);
        list.erase(list.begin() + i + 1);
        engine().destroy(otherObject);
    } else if (otherObject.compareTag("Player")) {
        player->is_Entered = true;
    }
}
