/*
 * Moves a hand sideways in answer to the player's distance. onStart arms the latch and picks the
 * side; onUpdate makes one slide when the player is near, after which the positive Timer blocks
 * further distance checks. Once PerfumeScript::lossRule has set i_stole_it, each update starts a
 * retreat slide instead.
 */
#include "game/obstacle_hand_script.h"

#include <glm/glm.hpp>

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween_system.h"

SCENTSTACK_REGISTER(ObstacleHandScript, platform::core::Behaviour, "ObstacleHandScript")

void ObstacleHandScript::describe(platform::core::TypeBuilder<ObstacleHandScript>& t) {
    SCENTSTACK_FIELDS(t, Timer, onPlatform, i_stole_it, gameMng, onRight);
}

void ObstacleHandScript::onStart() {
    Timer = -1.0f;
    // At x = 0 or below, onRight keeps the value it already had.
    if (transform().position().x > 0.0f) onRight = true;
}

void ObstacleHandScript::slide(float shift, float seconds) {
    // Measured from where the hand is at the call, so repeated retreat calls keep carrying it
    // outwards.
    glm::vec3 target = transform().position();
    target.x += shift;
    engine().service<platform::tween::TweenSystem>().move(object(), target, seconds).owner(*this);
}

void ObstacleHandScript::onUpdate() {
    if (Timer <= 0.0f) {
        const float distance = glm::distance(gameMng->Player->transform().position(), transform().position());
        if (distance < kReach && !i_stole_it) {
            Timer = 3.0f;
            // On the track the hand slides out to its own side, off it in towards the centre line.
            const float outwards = onRight ? kShift : -kShift;
            // Off the track, a hand at x = 12 slides by -10 to x = 2.
            if (onPlatform) slide(outwards, kSlideOutSeconds);
            else slide(-outwards, kSlideInSeconds);
            onPlatform = !onPlatform;
            return;
        }
    }
    if (!i_stole_it) return;
    slide(onRight ? kShift : -kShift, kRetreatSeconds);
    onPlatform = false;
    if (auto* animator = object().get<platform::scene::Animator>()) {
        animator->setBool(kStolenParameter, true);
    } else if (!m_reportedNoAnimator) {
        m_reportedNoAnimator = true;
        log().warning("ObstacleHandScript on \"" + object().path() + "\": no Animator on the hand; \"" +
                      kStolenParameter + "\" cannot be set");
    }
}
