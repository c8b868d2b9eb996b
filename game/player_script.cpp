/*
 * Keeps the ordered stack of carried bottles, with entry 0 nearest the player, and animates it as
 * bottles join and leave. PickUp appends a bottle and sends a wave down the stack.
 * SonicDestroyPart and AfterStealing take one out: they scatter everything beyond it, erase it,
 * update the loss count and knock the rest back, in that order. Bottles call these methods from
 * their own contacts and look up their index here each frame to find whom to follow. The player's
 * own contacts change the shared run state in gameMng.
 */
#include "game/player_script.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/game_manager.h"
#include "game/perfume_script.h"
#include "platform/audio/play_sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/services/haptics_service.h"
#include "platform/tween/tween_system.h"

SCENTSTACK_REGISTER(PlayerScript, platform::core::Behaviour, "PlayerScript")

using platform::core::Ref;
using platform::core::SceneObject;
using platform::tween::Ease;

// Looks the player up by object name, so renaming "Player_Hand" breaks every caller. On failure it
// returns null and logs a warning that ends with the caller's text in `without`.
PlayerScript* PlayerScript::forStation(const platform::core::Behaviour& station, const char* without) {
    platform::core::Ref<platform::core::SceneObject> hand = station.scene().find("Player_Hand");
    PlayerScript* player = hand ? hand->get<PlayerScript>() : nullptr;
    if (!player)
        station.log().warning(station.typeName() + " on \"" + station.object().path() +
                              "\": no active \"Player_Hand\" with a PlayerScript; " + without);
    return player;
}

void PlayerScript::describe(platform::core::TypeBuilder<PlayerScript>& t) {
    SCENTSTACK_FIELDS(t, gameMng, stack_list, location_x, current_speed_on_x, is_Entered);
    t.op("CancelTweens", &PlayerScript::CancelTweens).op("WaveMoveUp", &PlayerScript::WaveMoveUp);
}

namespace {

platform::tween::TweenSystem& tweens(platform::core::Engine& engine) {
    return engine.service<platform::tween::TweenSystem>();
}

void playHaptic(platform::core::Engine& engine, platform::services::HapticKind kind) {
    if (auto* haptics = engine.findService<platform::services::HapticsService>()) haptics->library().play(kind);
}

// Uniform over the closed range [min, max].
float closedRange(platform::core::Random& random, float min, float max) {
    // Raising the upper bound by one representable float lets max itself come up from a range that
    // leaves out its upper end.
    return random.range(min, std::nextafter(max, std::numeric_limits<float>::infinity()));
}

} // namespace

void PlayerScript::onStart() { offset = {0.0f, 0.4f, 2.0f}; }

void PlayerScript::onUpdate() {
    const float x = transform().position().x;
    // This is the change of x over one frame, not a speed per second: from 2.0 to 2.3 it is 0.3.
    // Readers must allow for the frame's length, as the bottles do for their tilt. location_x must
    // be updated after the subtraction.
    current_speed_on_x = x - location_x;
    location_x = x;
}

// Compares object addresses, so entries whose bottle is gone do not match. Callers treat -1 as
// "not carried".
int PlayerScript::stackIndexOf(const SceneObject& bottle) const {
    for (size_t i = 0; i < stack_list.size(); ++i)
        if (stack_list[i].get() == &bottle) return static_cast<int>(i);
    return -1;
}

// An empty stack and a filled one are handled differently: the first bottle is normally replaced
// by a fresh copy of the level 1 template, while later ones join as they are. picked_rotated says
// that the bottle lay tilted.
void PlayerScript::PickUp(SceneObject& pickedObject, bool picked_rotated) {
    auto* picked = pickedObject.get<PerfumeScript>();
    if (!picked) {
        log().warning("PlayerScript on \"" + object().path() + "\": \"" + pickedObject.path() +
                      "\" has no PerfumeScript; it is not picked up");
        return;
    }
    if (stackIndexOf(pickedObject) >= 0) return; // already carried: a second entry would corrupt the stack
    // Entries whose bottle is gone would hide the stack's real front.
    std::erase_if(stack_list, [](const auto& entry) { return entry.empty(); });

    playHaptic(engine(), platform::services::HapticKind::MediumImpact);
    // Counted after the clean-up above, so the pitch matches the height the stack will have: with
    // three bottles carried, the fourth sounds at height 4.
    platform::audio::playSound(engine(), platform::audio::SoundId::PickUp, platform::audio::pitchForHeight(stack_list.size() + 1));
    picked->is_picked = true;
    auto* physics = engine().findService<platform::physics::PhysicsWorld>();

    if (stack_list.empty()) {
        const glm::vec3 at = transform().position() + kFirstOffset;
        pickedObject.transform().setPosition(at);
        // The transform is set first and the physics body then brought along; without a physics
        // world this step is skipped.
        if (physics) physics->teleport(pickedObject);
        // A bottle that lay tilted is straightened by its zero-length turn only on the tween
        // library's next update, too late for the copy made here: the new first bottle stands upright.
        const glm::quat rotation = picked_rotated ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : pickedObject.transform().rotation();
        const auto* source = gameMng ? gameMng->perfume_level1.get() : nullptr;
        if (!source) {
            log().warning("PlayerScript on \"" + object().path() +
                          "\": the run controller has no perfume_level1 template; the touched bottle \"" +
                          pickedObject.path() + "\" becomes the first bottle itself");
            pickedObject.transform().setRotation(rotation);
            stack_list.emplace_back(pickedObject);
        } else {
            engine().destroy(pickedObject);
            SceneObject& fresh = engine().instantiate(*source, {at, rotation, nullptr});
            if (auto* script = fresh.get<PerfumeScript>()) {
                script->gameMng = gameMng;
                // The mark set on the touched bottle goes away with it, so the copy needs its own,
                // or it would not move with the stack and could be picked up again. The run
                // controller is handed over for the same reason.
                script->is_picked = true;
            } else {
                log().warning("PlayerScript on \"" + object().path() +
                              "\": the perfume_level1 template has no PerfumeScript; its bottle cannot move with the stack");
            }
            stack_list.emplace_back(fresh);
        }
        // Works on the entry just added, whether that is the copy or, without a template, the
        // touched bottle.
        tweens(engine())
            .scale(*stack_list.back(), glm::vec3(10.0f), 0.15f)
            .ease(Ease::InBounce)
            .pingPong(1)
            .owner(*this);
    } else {
        // Placed relative to the last bottle, so this must come before the append, after which
        // back() would be the new bottle itself. The clean-up above ensures that back() still has
        // an object.
        pickedObject.transform().setPosition(stack_list.back()->transform().position() + kNextOffset);
        if (physics) physics->teleport(pickedObject);
        stack_list.emplace_back(pickedObject);
        if (picked_rotated)
            tweens(engine()).rotate(pickedObject, glm::vec3(0.0f), 0.25f).ease(Ease::InOutBounce).owner(*this);
    }

    // A bottle that lay tilted sends a slightly quicker wave, 0.08 s per step instead of 0.1.
    const float d = picked_rotated ? 0.08f : 0.1f;
    Wave(static_cast<int>(stack_list.size()) - 1, d);
    picked_total += 1;
}

// Runs from lastIndex down to entry 0, nearest the player. An index past the end is refused with a
// warning, while a negative one simply makes no wave.
void PlayerScript::Wave(int lastIndex, float WaveDuration) {
    if (lastIndex >= static_cast<int>(stack_list.size())) {
        log().warning("PlayerScript on \"" + object().path() + "\": wave from entry " + std::to_string(lastIndex) +
                      " of a stack of " + std::to_string(stack_list.size()) + "; no wave");
        return;
    }
    const float d = WaveDuration;
    auto& tw = tweens(engine());
    for (int i = lastIndex; i >= 0; --i) {
        SceneObject* bottle = stack_list[static_cast<size_t>(i)].get();
        if (!bottle) continue;
        // Each bottle starts 0.7 of a step after the one before it, so the swellings overlap. With
        // lastIndex 3 and d 0.1, entry 3 starts at 0, entry 2 at 0.07 and entry 0 at 0.21 s. The
        // shrink back waits a further d.
        const float delay = (static_cast<float>(lastIndex) * d - static_cast<float>(i) * d) * 0.7f;
        tw.scale(*bottle, glm::vec3(7.5f), d).delay(delay).owner(*this);
        tw.scale(*bottle, glm::vec3(kRestScale), d).delay(delay + d).owner(*this);
    }
}

// Restores the resting scale as well as cancelling, since a wave cut short would otherwise leave
// bottles at an in-between size.
void PlayerScript::CancelTweens() {
    auto& tw = tweens(engine());
    for (const auto& entry : stack_list) {
        SceneObject* bottle = entry.get();
        if (!bottle) continue;
        bottle->transform().setLocalScale(glm::vec3(kRestScale));
        tw.cancel(*bottle);
    }
}

// Hops one bottle, then calls itself for the next lower index when that hop completes. The range
// is checked on each call because the stack may have shrunk in the meantime; the chain then ends
// with a warning.
void PlayerScript::WaveMoveUp(int lastIndex) {
    if (lastIndex < 0 || lastIndex >= static_cast<int>(stack_list.size())) {
        log().warning("PlayerScript on \"" + object().path() + "\": WaveMoveUp from entry " + std::to_string(lastIndex) +
                      " of a stack of " + std::to_string(stack_list.size()) + "; no hop");
        return;
    }
    SceneObject* bottle = stack_list[static_cast<size_t>(lastIndex)].get();
    if (!bottle) return;
    tweens(engine())
        .move(*bottle, bottle->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f), 0.045f)
        .pingPong(1)
        .owner(*this)
        .onComplete([this, lastIndex] {
            // Stops quietly after entry 0; calling on with -1 would log a warning at the end of
            // every normal run.
            if (lastIndex - 1 >= 0) WaveMoveUp(lastIndex - 1);
        });
}

void PlayerScript::scatter(SceneObject& bottle, bool easeOutCubic) {
    auto& random = engine().random();
    // x is drawn first, then z, so that a seed gives the same landing places run after run.
    const float x = closedRange(random, kScatterMinX, kScatterMaxX);
    const float zb = bottle.transform().position().z;
    // The landing range moves with the bottle's current z, whereas the x range is fixed to the
    // track.
    const float z = closedRange(random, zb + kScatterMinAhead, zb + kScatterMaxAhead);
    tweens(engine())
        .move(bottle, {x, kScatterY, z}, 0.5f)
        .ease(easeOutCubic ? Ease::OutCubic : Ease::Linear)
        .owner(*this);
}

// Pops from the far end until the entry at `index` is last: with five bottles and index 1, entries
// 4, 3 and 2 go. The bottle at `index` stays for the caller to erase.
void PlayerScript::scatterAhead(size_t index, bool easeOutCubic) {
    while (stack_list.size() > index + 1) {
        // Copied out before pop_back, which destroys the entry itself.
        Ref<SceneObject> front = stack_list.back();
        stack_list.pop_back();
        SceneObject* bottle = front.get();
        if (!bottle) continue;
        // Stops the bottle following the stack and lets it be picked up again after it lands.
        if (auto* script = bottle->get<PerfumeScript>()) script->is_picked = false;
        scatter(*bottle, easeOutCubic);
    }
}

// Call it after the lost bottles have left stack_list, or they would be pulled back too. The
// player and the bottles get the same distance, time and easing, so their spacing holds.
void PlayerScript::knockBack(float seconds, bool quart) {
    const Ease ease = quart ? Ease::OutQuart : Ease::OutExpo;
    const glm::vec3 back{0.0f, 0.0f, -kKnockBack};
    auto& tw = tweens(engine());
    tw.move(object(), transform().position() + back, seconds).ease(ease).owner(*this);
    for (const auto& entry : stack_list)
        if (SceneObject* bottle = entry.get()) tw.move(*bottle, bottle->transform().position() + back, seconds).ease(ease).owner(*this);
}

void PlayerScript::SonicDestroyPart(SceneObject& touchedObject) {
    auto& tw = tweens(engine());
    // Comes first so that an old tween on the bottle cannot compete with the shrink started below.
    tw.cancel(touchedObject);
    const int index = stackIndexOf(touchedObject);
    // Taken before scattering, so that the loss count covers the scattered bottles as well as the
    // touched one. With five carried and index 1, one remains and lost_total grows by 4.
    const int carriedBefore = static_cast<int>(stack_list.size());
    if (index >= 0) scatterAhead(static_cast<size_t>(index), true);
    auto* script = touchedObject.get<PerfumeScript>();
    if (script) script->is_picked = false;
    // A stolen bottle is spared the shrink because it goes on beside its hand. Anything else is
    // destroyed once the shrink ends, with the reference checked in case it is already gone.
    if (!script || !script->is_stolen) {
        Ref<SceneObject> lost(touchedObject);
        tw.scale(touchedObject, glm::vec3(0.0f), 0.1f).ease(Ease::InOutSine).owner(*this).onComplete([this, lost] {
            if (SceneObject* o = lost.get()) engine().destroy(*o);
        });
    }
    if (index < 0) return; // not carried: there is no stack place to give up and nothing to knock back
    // The index is still valid because scatterAhead leaves the touched bottle as the last entry.
    stack_list.erase(stack_list.begin() + index);
    lost_total += carriedBefore - static_cast<int>(stack_list.size());
    knockBack(0.6f, true);
}

// Takes a bottle out for a thief or, with isWoman, for a customer. A bottle that is not in the
// stack has its tweens and mark cleared but knocks nothing back.
void PlayerScript::AfterStealing(SceneObject& touchedObject, bool isWoman) {
    tweens(engine()).cancel(touchedObject);
    if (auto* script = touchedObject.get<PerfumeScript>()) script->is_picked = false;
    const int index = stackIndexOf(touchedObject);
    if (index >= 0) {
        const int carriedBefore = static_cast<int>(stack_list.size());
        scatterAhead(static_cast<size_t>(index), false);
        stack_list.erase(stack_list.begin() + index);
        // A bottle given to a customer is not a loss, but those scattered by the sale are. With
        // five carried and index 1, a theft adds 4 and a sale adds 3.
        lost_total += carriedBefore - static_cast<int>(stack_list.size()) - (isWoman ? 1 : 0);
        knockBack(0.4f, false);
    }
    // Last, because the steps above still use the bottle. A stolen one is left alive.
    if (isWoman) engine().destroy(touchedObject);
}

void PlayerScript::onTriggerBegin(platform::physics::Collider& other) {
    SceneObject& o = other.object();
    const bool faster1 = o.compareTag("faster1");
    if (faster1 || o.compareTag("faster2")) {
        // Tested in each branch rather than at the top, so that contacts with unrelated tags log
        // no warning.
        if (!gameMng) return warnNoRunController(o);
        gameMng->PlayerSpeed = GameManager::kRunSpeed;
        if (faster1) {
            // "faster1" switches off its parent object as well as the station, while "faster2"
            // switches off the station alone.
            if (auto* parent = o.transform().parent()) parent->object().setActive(false);
            if (SceneObject* station = gameMng->station_1.get()) station->setActive(false);
        } else if (SceneObject* station = gameMng->station_2.get()) {
            station->setActive(false);
        }
    } else if (o.compareTag("Finish")) {
        if (!gameMng) return warnNoRunController(o);
        // Clearing game_Started also halts the carried bottles, whose motion depends on it.
        gameMng->game_Started = false;
        gameMng->game_Finished = true;
        gameMng->hands_completed = true;
    } else if (o.compareTag("Finish_Line")) {
        if (!gameMng) return warnNoRunController(o);
        gameMng->drag_stopper = true;
    }
}

void PlayerScript::warnNoRunController(const SceneObject& other) {
    log().warning("PlayerScript on \"" + object().path() + "\": gameMng is not set; the contact with \"" +
                  other.path() + "\" (" + other.tag() + ") does nothing");
}
