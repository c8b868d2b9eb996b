/*
 * Counts the zones that bottles reach and ends the level at the first one lit. onStart finds the
 * controller's scene object; onTriggerBegin raises the shared endGameMultiplier once per zone,
 * then goes on for the leading bottle, or for any bottle when there is no stack to lead.
 * is_level_up lives on the controller, so the zones share it and a later zone sees that the win
 * has been claimed.
 */
#include "game/multiplier_script.h"

#include <string>

#include "game/game_manager.h"
#include "game/level_end.h"
#include "game/perfume_script.h"
#include "game/player_script.h"
#include "platform/audio/play_sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_system.h"

SCENTSTACK_REGISTER(MultiplierScript, platform::core::Behaviour, "MultiplierScript")

void MultiplierScript::describe(platform::core::TypeBuilder<MultiplierScript>& t) {
    SCENTSTACK_FIELDS(t, touched, gameMng, multiplier, same, is_completed);
}

void MultiplierScript::onStart() {
    gameMng = scene().find("GameManager");
    if (!gameMng || !gameMng->get<GameManager>())
        log().warning("MultiplierScript on \"" + object().path() +
                      "\": no active \"GameManager\" with a GameManager; the zone counts nothing");
}

void MultiplierScript::onTriggerBegin(platform::physics::Collider& other) {
    platform::core::SceneObject& otherObject = other.object();
    if (!otherObject.compareTag("Perfume") || touched) return;
    GameManager* gm = gameMng ? gameMng->get<GameManager>() : nullptr;
    if (!gm) return;
    // Set ahead of the leader test, so the zone is spent by whichever bottle arrives first.
    touched = true;
    gm->endGameMultiplier += 1;

    // The stack's first bottle wins; while the stack is empty (every bottle sold or lying) any
    // bottle that gets here stands for it, so the level still ends.
    platform::core::SceneObject* player = gm->Player.get();
    PlayerScript* stack = player ? player->get<PlayerScript>() : nullptr;
    if (stack && !stack->stack_list.empty() && !(stack->stack_list[0] == &otherObject)) return;

    auto& tweens = engine().service<platform::tween::TweenSystem>();
    // Stops the blinking of the zones lit earlier, which leaves the newest one blinking alone.
    for (const auto& zone : gm->multiplier_list)
        if (auto* z = zone.get()) tweens.cancel(*z);
    const platform::core::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    tweens.color(object(), white, kBlinkSeconds).pingPong(-1);
    platform::audio::playSound(engine(), platform::audio::SoundId::MultiplierLit);
    // A later zone overwrites this, so the bottle ends with the value of the last zone it lit.
    if (auto* bottle = otherObject.get<PerfumeScript>()) bottle->lastMultiplier = multiplier;
    if (!is_completed && !gm->is_level_up) {
        gm->is_level_up = true;
        is_completed = true;
        tweens.color(object(), white, kBlinkSeconds).pingPong(-1);
        raiseLevelCompletedOnce(*this);
    }
}
