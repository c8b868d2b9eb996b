/*
 * Trigger contacts and the frame update work together through perfume_count and the timer. A
 * bottle entering the trigger is counted once and sent either to one fixed point by the platform
 * or to the next level of the tower. The first hand bottle sets the countdown going and a tower
 * bottle stops it, while onUpdate turns the timer, the count and the player's z into a win or a
 * loss. onStart must run before both, because it works out the points the flights aim at.
 */
#include "game/finish_script.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/camera_follow.h"
#include "game/game_manager.h"
#include "game/level_end.h"
#include "game/perfume_script.h"
#include "game/player_script.h"
#include "platform/audio/play_sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/rotation.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/services/haptics_service.h"
#include "platform/tween/tween_system.h"

SCENTSTACK_REGISTER(FinishScript, platform::core::Behaviour, "FinishScript")

namespace {

constexpr glm::vec3 kHandOffset{-0.72f, 1.4f, -3.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr platform::core::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Null when the Player is unset or carries no PlayerScript; the callers then treat the stack as
// empty.
PlayerScript* stackOf(GameManager& gm) {
    platform::core::SceneObject* player = gm.Player.get();
    return player ? player->get<PlayerScript>() : nullptr;
}

} // namespace

void FinishScript::describe(platform::core::TypeBuilder<FinishScript>& t) {
    SCENTSTACK_FIELDS(t, hand_1, hand_platform, perfume_count, gameMng, hand_offset, hand_pos, stack_Finish_Cube,
                      finish_stack_pos, timer_Has_Started, timer, is_completed, timer_adjusted, level_failed);
}

void FinishScript::onStart() {
    hand_offset = kHandOffset;
    timer = kCountdownSeconds;
    if (auto* base = stack_Finish_Cube.get()) finish_stack_pos = base->transform().position();
    else log().warning("FinishScript on \"" + object().path() + "\": stack_Finish_Cube is not set; the tower stands at " +
                       "the origin");
    // Read once, so the target stays where the hand was on the first frame even though the
    // platform turns later.
    if (auto* hand = hand_1.get()) hand_pos = hand->transform().position() + hand_offset;
    else {
        log().warning("FinishScript on \"" + object().path() + "\": hand_1 is not set; bottles fly to hand_offset");
        hand_pos = hand_offset;
    }
}

bool FinishScript::playerZ(float& z) const {
    GameManager* gm = gameMng.get();
    platform::core::SceneObject* player = gm ? gm->Player.get() : nullptr;
    if (!player) {
        if (!m_reportedNoPlayer)
            engine().log().warning("FinishScript on \"" + object().path() +
                                   "\": no run controller with a Player; the finish does nothing");
        m_reportedNoPlayer = true;
        return false;
    }
    z = player->transform().position().z;
    return true;
}

void FinishScript::onUpdate() {
    float z = 0.0f;
    if (!playerZ(z)) return;
    // playerZ returned true, so gameMng is known to be set and can be dereferenced.
    GameManager& gm = *gameMng;
    const float dt = time().frameTime();

    // The cut below is an alternative to counting down, so past kWinZ it is considered only while
    // the timer is not running.
    if (timer_Has_Started && z > kCountdownZ) {
        m_countdown.add(timer, -time().frameSeconds());
    } else if (!timer_adjusted && z > kWinZ) {
        PlayerScript* stack = stackOf(gm);
        const int carried = stack ? static_cast<int>(stack->stack_list.size()) : 0;
        // Bottles already sent to the deposit road count too: 5 carried and 3 deposited make 8 and
        // shorten the wait, while 6 and 3 make 9 and leave it alone.
        if (carried + gm.deposited_perfume <= kHands) {
            // An untouched timer drops from 4 s to 1 s. This does not start the countdown; that
            // still takes a bottle reaching a hand.
            m_countdown.add(timer, -kCountdownCut);
            timer_adjusted = true;
        }
    }

    // The timer can run out while the player is still between z 450 and 480. The win then waits
    // for 480, and a ninth bottle arriving in the meantime rules it out.
    if (m_countdown.atOrBelow(timer, 0.0) && perfume_count <= kHands && z > kWinZ && !is_completed) {
        if (!gm.multiplier_list.empty() && gm.multiplier_list[0]) {
            engine()
                .service<platform::tween::TweenSystem>()
                .color(*gm.multiplier_list[0], kWhite, kBlinkSeconds)
                .pingPong(-1);
        } else if (!m_reportedNoZones) {
            m_reportedNoZones = true;
            log().warning("FinishScript on \"" + object().path() +
                          "\": the run controller's multiplier_list has no zone 0 to light for the win by time");
        }
        is_completed = true;
        timer_Has_Started = false;
        raiseLevelCompletedOnce(*this);
    }

    if (gm.hands_completed) {
        if (auto* platform = hand_platform.get()) {
            auto& t = platform->transform();
            // With endGameMultiplier at 3 this is 75 degrees per second, or 1.25 degrees in a
            // frame of 1/60 s; at 0 the platform stands still.
            const float degrees = kSpinPerZone * static_cast<float>(gm.endGameMultiplier) * dt;
            t.setLocalRotation(t.localRotation() * platform::core::quatFromAxisAngle(kUp, degrees));
        }
    }

    // One counted bottle, on a hand or on the tower, is enough to prevent the loss. The player has
    // 13 units between the win line and this one for a bottle to arrive.
    if (perfume_count == 0 && z > kLossZ && !level_failed) {
        level_failed = true;
        raiseLevelFailedOnce(*this);
    }
}

void FinishScript::onTriggerBegin(platform::physics::Collider& other) {
    platform::core::SceneObject& otherObject = other.object();
    if (!otherObject.compareTag("Perfume")) return;
    PerfumeScript* bottle = otherObject.get<PerfumeScript>();
    // A bottle handed over already (flying to a hand, on the platform, on the tower) stays counted once.
    if (!bottle || bottle->is_finished) return;
    GameManager* gm = gameMng.get();
    PlayerScript* stack = gm ? stackOf(*gm) : nullptr;
    auto& haptics = engine().service<platform::services::HapticsService>().library();

    // perfume_count is the number before this bottle, so 0 to 7 lead to the hands and 8, the ninth
    // bottle, is the first for the tower.
    if (perfume_count <= kHands - 1) {
        haptics.play(platform::services::HapticKind::MediumImpact);
        platform::audio::playSound(engine(), platform::audio::SoundId::HandedOver);
        timer_Has_Started = true;
        if (bottle->is_picked) {
            if (stack) {
                auto& list = stack->stack_list;
                const int i = stack->stackIndexOf(otherObject);
                // Taken off the stack so that it is no longer counted as carried in onUpdate,
                // where deposited and carried bottles are added up.
                if (i >= 0) list.erase(list.begin() + i);
            }
            bottle->is_picked = false;
            perfume_count += 1;
            // Set before the flight starts, so a further contact on the way is turned away at the
            // top of this method.
            bottle->is_finished = true;
            toHand(*bottle, 0.05f);
        } else {
            bottle->is_finished = true;
            perfume_count += 1;
            toHand(*bottle, 0.1f);
        }
        return;
    }

    haptics.play(platform::services::HapticKind::MediumImpact);
    // The ninth bottle passes 8 - 8 + 1 = 1, the tenth 2, and so on; this has to be worked out
    // before perfume_count goes up.
    platform::audio::playSound(engine(), platform::audio::SoundId::TowerBottle,
                               platform::audio::pitchForHeight(static_cast<std::size_t>(perfume_count - kHands + 1)));
    // More bottles than hands: the countdown halts, and the count above kHands keeps the win by
    // time from firing even if the timer had already run out.
    timer_Has_Started = false;
    bottle->is_picked = false;
    perfume_count += 1;
    bottle->is_finished = true;
    // Only the stack's first bottle keeps touching things (the multiplier zones). With the stack
    // empty every tower bottle counts as that first bottle, so the level can still be won.
    const bool first = !stack || stack->stack_list.empty() || stack->stack_list[0] == &otherObject;
    if (!first) {
        // The capsule is preferred where a bottle has one; otherwise whichever collider the lookup
        // gives is switched off.
        platform::physics::Collider* collider = otherObject.get<platform::physics::CapsuleCollider>();
        if (!collider) collider = otherObject.get<platform::physics::Collider>();
        if (collider) collider->setEnabled(false);
    }
    toTower(*bottle);
}

void FinishScript::toHand(PerfumeScript& bottle, float turnSeconds) {
    // The callback runs after the flight, when the bottle may be gone, so it holds a Ref and
    // checks it instead of keeping the reference.
    platform::core::Ref<platform::core::SceneObject> target(bottle.object());
    auto& tweens = engine().service<platform::tween::TweenSystem>();
    tweens.move(bottle.object(), hand_pos, kFlySeconds).owner(*this).onComplete([this, target, turnSeconds] {
        platform::core::SceneObject* platform = hand_platform.get();
        platform::core::SceneObject* held = target.get();
        if (!platform) {
            log().warning("FinishScript on \"" + object().path() + "\": hand_platform is not set; the bottle stays put");
            return;
        }
        // Parented before the turn below begins, so the bottle is carried round with the platform.
        if (held) held->transform().setParent(&platform->transform(), true);
        // Every hand bottle flies to the same point, and this turn moves it on to make room for
        // the next. Eight turns of 45 degrees make one full circle. The platform turns even if the
        // bottle no longer exists.
        engine().service<platform::tween::TweenSystem>().rotateAround(*platform, kUp, kHandTurnDegrees, turnSeconds);
    });
}

void FinishScript::toTower(PerfumeScript& bottle) {
    // perfume_count already includes this bottle: the ninth gives 9 - 9 = 0 and lands on the base,
    // the tenth stands 4.15 higher, the eleventh 8.3.
    const glm::vec3 place = finish_stack_pos + glm::vec3(0.0f, static_cast<float>(perfume_count - (kHands + 1)) * kTowerStep, 0.0f);
    auto& tweens = engine().service<platform::tween::TweenSystem>();
    tweens.move(bottle.object(), place, kFlySeconds).owner(*this).onComplete([this] {
        float z = 0.0f;
        // Tested on landing, not at the trigger, so a bottle that lands while the player is still
        // short of kWinZ leaves the camera following.
        if (!playerZ(z) || z <= kWinZ) return;
        platform::core::SceneObject* camera = gameMng->gameCamera.get();
        if (!camera) {
            log().warning("FinishScript on \"" + object().path() + "\": the run controller has no gameCamera to lift");
            return;
        }
        // Must stop before the lift, since the follow sets the camera's x and z on each update.
        if (auto* follow = camera->get<CameraFollow>()) follow->isFollowing = false;
        const glm::vec3 at = camera->transform().position();
        engine()
            .service<platform::tween::TweenSystem>()
            .move(*camera, {kCameraX, at.y + kCameraRise, kCameraZ}, kCameraSeconds)
            .owner(*this);
    });
}
