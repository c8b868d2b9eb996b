/*
 * Moves a bottle each frame according to its flags, and changes those flags when the bottle
 * touches something. A contact goes to the pick-up rule, then to the loss rule, and what neither
 * handles is sorted by the other object's tag. onUpdate reads the flags on later frames, so a
 * touch can switch the bottle from following the stack to running on the road or trailing a hand.
 * The order of the carried bottles lives in PlayerScript, reached through gameMng, which also
 * holds the shared run speed. A customer is replaced later, in a tween callback that checks its
 * references again.
 */
#include "game/perfume_script.h"

#include <algorithm>

#include "game/camera_shake.h"
#include "game/game_manager.h"
#include "game/obstacle_hand_script.h"
#include "game/player_script.h"
#include "game/woman_script.h"
#include "platform/audio/play_sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/services/haptics_service.h"
#include "platform/tween/tween_system.h"

SCENTSTACK_REGISTER(PerfumeScript, platform::core::Behaviour, "PerfumeScript")

using platform::core::Ref;
using platform::core::SceneObject;
using platform::services::HapticKind;
using platform::tween::Ease;

void PerfumeScript::describe(platform::core::TypeBuilder<PerfumeScript>& t) {
    SCENTSTACK_FIELDS(t, is_picked, is_full, is_rotated, is_deposited, is_sold, is_stolen, is_entered, is_finished,
                      PerfumeObject, gameMng, PerfumeLevel, lastMultiplier, thiefHand);
    // The registered names are strings apart from the C++ names, so renaming a method does not
    // rename its operation.
    t.op("isFilling", &PerfumeScript::isFilling)
        .op("FalseAllEntered", &PerfumeScript::FalseAllEntered)
        .op("isPouring", &PerfumeScript::isPouring);
}

namespace {

platform::tween::TweenSystem& tweens(platform::core::Engine& engine) {
    return engine.service<platform::tween::TweenSystem>();
}

// Haptics are optional: without the service the call does nothing, whereas the tween service above
// is used with no null check.
void playHaptic(platform::core::Engine& engine, HapticKind kind) {
    if (auto* haptics = engine.findService<platform::services::HapticsService>()) haptics->library().play(kind);
}

// The identity rotation; glm's constructor takes w first.
constexpr glm::quat kUpright{1.0f, 0.0f, 0.0f, 0.0f};

} // namespace

// The flag is a member passed by reference, so each bottle reports each kind of problem once,
// however many frames repeat it. Fill and pour share one flag, so whichever fails first is the one
// logged.
void PerfumeScript::warnOnce(bool& reported, const char* message) {
    if (reported) return;
    reported = true;
    log().warning("PerfumeScript on \"" + object().path() + "\": " + message);
}

void PerfumeScript::onStart() {
    if (gameMng) return;
    // Bottles placed by hand in a level may come without the reference; the run controller is the
    // one on "GameManager".
    Ref<SceneObject> hub = scene().findIncludingInactive("GameManager");
    if (GameManager* gm = hub ? hub->get<GameManager>() : nullptr) {
        gameMng = gm;
        log().warning("PerfumeScript on \"" + object().path() + "\": gameMng is not set; using the one on \"" +
                      hub->path() + "\"");
    }
}

// Looked up afresh on each call, so callers must handle null every time. A non-null result also
// proves that gameMng is set, which lossRule relies on when it reaches for the camera shake.
PlayerScript* PerfumeScript::player() {
    SceneObject* p = gameMng ? gameMng->Player.get() : nullptr;
    PlayerScript* stack = p ? p->get<PlayerScript>() : nullptr;
    if (!stack)
        warnOnce(m_reportedNoPlayer, gameMng ? "the run controller's Player has no PlayerScript; the bottle cannot reach the stack"
                                             : "gameMng is not set; the bottle cannot reach the stack");
    return stack;
}

SceneObject* PerfumeScript::tiltPart() const {
    SceneObject* perfume = PerfumeObject.get();
    if (!perfume || perfume->transform().childCount() == 0) return nullptr;
    return &perfume->transform().child(0).object();
}

// The caller must have checked gameMng, which is used here without a test. Forward motion comes
// from the run speed, while sideways motion is copied from the player or eased towards the bottle
// one place nearer the player.
void PerfumeScript::carriedMotion(PlayerScript& stack) {
    // The tilt follows the player's sideways speed per 1/60 s (the change of x over a frame at 60
    // frames a second), so the perfume leans as far at any frame rate; a frame of no time leaves it.
    const double frames = time().referenceFrames();
    if (SceneObject* tilt = tiltPart()) {
        if (frames > 0.0) {
            // Example: a sideways change of 0.4 over a frame worth two reference frames gives 0.2,
            // and so a tilt of -1.8 degrees. A frame of exactly one reference frame skips the
            // division.
            const float perReferenceFrame = frames == 1.0 ? stack.current_speed_on_x
                                                          : static_cast<float>(stack.current_speed_on_x / frames);
            tilt->transform().setLocalEulerAngles({0.0f, 0.0f, kTiltPerSpeed * perReferenceFrame});
        }
    } else {
        warnOnce(m_reportedNoTilt, "PerfumeObject is not set or has no child; the perfume does not tilt");
    }

    auto& t = transform();
    t.translate(glm::vec3(0.0f, 0.0f, 1.0f) * gameMng->PlayerSpeed * time().frameTime());

    // Read after the forward step, so that writing the position back below keeps the new z and
    // alters x alone.
    glm::vec3 p = t.position();
    const int i = stack.stackIndexOf(object());
    // Index 0 is locked to the player's x with no lag. A bottle marked as picked but absent from
    // the stack has index -1 and takes the same place.
    if (i <= 0) {
        p.x = stack.transform().position().x + kFirstBottleX;
    } else {
        // At index 1 the share is 0.8, so in a 1/60 s frame a gap of 1 shrinks to 0.2. Later
        // bottles close less of their gap, which makes the tail of the stack swing wider. If the
        // neighbour is gone, x stays as it was but the forward step above still counts.
        SceneObject* ahead = stack.stack_list[static_cast<size_t>(i - 1)].get();
        if (!ahead) return;
        // The share of the gap closed each 1/60 s, carried to this frame's length.
        const float follow = time().referenceFraction(followShare(i));
        p.x += (ahead->transform().position().x - p.x) * follow;
    }
    t.setPosition(p);
}

void PerfumeScript::onUpdate() {
    const float dt = time().frameTime();
    // The branches below are exclusive and their order matters: being carried wins over the rest,
    // and is_deposited is tested before is_sold. A carried bottle stands still until game_Started
    // is set.
    const bool carried = is_picked && !is_deposited && !is_stolen;
    if (carried && gameMng && gameMng->game_Started) {
        if (PlayerScript* stack = player()) carriedMotion(*stack);
    } else if (carried && !gameMng) {
        player(); // names the missing set-up once
    } else if (is_deposited && !is_finished) {
        transform().translate(glm::vec3(1.0f, 0.0f, 0.0f) * kDepositSlideSpeed * dt);
    } else if (is_sold && !is_finished) {
        transform().translate(glm::vec3(0.0f, 0.0f, 1.0f) * kSoldRunSpeed * dt);
    } else if (is_stolen && !is_finished) {
        SceneObject* hand = thiefHand.get();
        auto* script = hand ? hand->get<ObstacleHandScript>() : nullptr;
        if (!script) {
            warnOnce(m_reportedNoHand, "the thief hand that took this bottle is gone or has no ObstacleHandScript; "
                                       "the bottle stays where it is");
        } else {
            const glm::vec3 h = hand->transform().position();
            // The bottle is placed from the hand's position every frame, on the side towards the
            // track's middle. For a right-hand thief at x 20 it sits at x 15.05, and 1.9 behind in
            // z.
            transform().setPosition({h.x + (script->onRight ? -kStolenSide : kStolenSide), h.y, h.z - kStolenBack});
        }
    }
    // Undoes the lean left over from being carried, since carriedMotion no longer updates the tilt
    // once the bottle is dropped.
    if (!is_picked)
        if (SceneObject* tilt = tiltPart()) tilt->transform().setLocalRotation(kUpright);
}

void PerfumeScript::isFilling() {
    if (is_full) return;
    playHaptic(engine(), HapticKind::SoftImpact);
    platform::audio::playSound(engine(), platform::audio::SoundId::BottleFilled);
    if (SceneObject* perfume = PerfumeObject.get())
        tweens(engine()).scale(*perfume, {0.23f, 0.37f, 0.2f}, 0.25f).owner(*this);
    else
        warnOnce(m_reportedNoPerfume, "PerfumeObject is not set; the fill is not shown");
    // Set at once rather than when the tween ends, so a second call during the 0.25 s animation is
    // turned away at the top. It is set even when there is no perfume object to show the fill.
    is_full = true;
}

void PerfumeScript::isPouring() {
    if (SceneObject* perfume = PerfumeObject.get()) {
        // The callback holds a reference instead of the raw pointer, because the perfume may be
        // destroyed during the 0.3 s shrink.
        Ref<SceneObject> inside(perfume);
        tweens(engine()).scale(*perfume, {1.1541f, 0.1f, 1.1541f}, 0.3f).owner(*this).onComplete([inside] {
            if (SceneObject* o = inside.get()) o->setActive(false);
        });
    } else {
        warnOnce(m_reportedNoPerfume, "PerfumeObject is not set; the pour is not shown");
    }
    is_full = false;
}

void PerfumeScript::FalseAllEntered() {
    PlayerScript* stack = player();
    if (!stack) return;
    for (const auto& entry : stack->stack_list)
        if (SceneObject* bottle = entry.get())
            if (auto* script = bottle->get<PerfumeScript>()) script->is_entered = false;
    stack->is_Entered = false;
}

// ---- contacts ---------------------------------------------------------------------------------

bool PerfumeScript::pickUpRule(SceneObject& other) {
    // Returns true to end the contact and false to let the later rules see it. An uncarried bottle
    // touching another uncarried one must not start a pick-up, so the other bottle's is_picked is
    // checked as well as its tag.
    const bool byPlayer = other.compareTag("Player");
    if (!byPlayer && !other.compareTag("Perfume")) return false;
    const PerfumeScript* otherBottle = byPlayer ? nullptr : other.get<PerfumeScript>();
    const bool otherCarried = otherBottle && otherBottle->is_picked;
    // A bottle already handed over at the finish belongs to the hands or the tower.
    if (is_picked || is_finished) return !is_picked && is_rotated;
    if (!is_rotated) {
        // Bottles that are on their way to the road, running on it or stolen cannot rejoin the
        // stack. Returning false here still lets the tag checks in onTriggerBegin run.
        if (!(byPlayer || otherCarried) || is_deposited || is_stolen || is_sold) return false;
        // With an empty stack PickUp may destroy this object and put a fresh copy in its place, so
        // nothing here touches the bottle afterwards.
        if (PlayerScript* stack = player()) stack->PickUp(object(), false);
        return true;
    }
    // A tilted bottle is straightened only by the player or a carried bottle still on the stack;
    // any other touch ends here.
    if (byPlayer || (otherCarried && !otherBottle->is_sold && !otherBottle->is_deposited)) {
        PlayerScript* stack = player();
        if (!stack) return true;
        tweens(engine()).rotate(object(), glm::vec3(0.0f), 0.0f).ease(Ease::InOutBounce).owner(*this);
        // Cleared before PickUp because lossRule ignores tilted bottles; a carried bottle left
        // with the flag set could not be stolen or knocked off.
        is_rotated = false;
        stack->PickUp(object(), true);
    }
    return true;
}

// Applies to carried, upright bottles. The stack is fetched before any flag changes, so without a
// player the contact is used up and the bottle stays as it was.
bool PerfumeScript::lossRule(SceneObject& other) {
    const bool hand = other.compareTag("Hand");
    if (!hand && !other.compareTag("Obstacle")) return false;
    if (!is_picked || is_rotated) return false;
    PlayerScript* stack = player();
    if (!stack) return true;
    // Cleared before the stack is told, so a second hand or obstacle touched in the meantime fails
    // the test above and the bottle is not lost twice.
    is_picked = false;
    playHaptic(engine(), HapticKind::MediumImpact);
    if (hand) {
        thiefHand = other;
        platform::audio::playSound(engine(), platform::audio::SoundId::Theft);
        if (auto* thief = other.get<ObstacleHandScript>())
            thief->i_stole_it = true;
        else
            log().warning("PerfumeScript on \"" + object().path() + "\": the hand \"" + other.path() +
                          "\" has no ObstacleHandScript; it cannot carry the bottle off");
        // is_stolen makes onUpdate trail thiefHand from the next frame on, so both are set
        // together. The false passed to AfterStealing below keeps the bottle alive and counts it
        // as lost.
        is_stolen = true;
        transform().setParent(other.transform().parent(), true);
        stack->AfterStealing(object(), false);
    } else {
        platform::audio::playSound(engine(), platform::audio::SoundId::KnockOff);
        if (CameraShake* shake = gameMng->camShake.get()) shake->Shake(3.0f, 3.0f, 0.2f);
        stack->SonicDestroyPart(object());
    }
    return true;
}

// Needs gameMng, which onTriggerBegin has checked. An empty bottle slows the run to 20 and is
// filled; a full one, such as the same bottle touching a station again, sets the speed back to 28.
void PerfumeScript::stationRule() {
    if (is_full) {
        gameMng->PlayerSpeed = kRunSpeed;
        return;
    }
    gameMng->PlayerSpeed = kFillSpeed;
    auto& tw = tweens(engine());
    // Must come before the new scale tweens, since it cancels by object and would take them away
    // too. It ends leftovers such as a stack wave that would fight over the same scale.
    tw.cancel(object());
    tw.scale(object(), glm::vec3(5.0f), 0.0f).owner(*this);
    isFilling();
    tw.scale(object(), glm::vec3(7.0f), 0.25f).pingPong(1).owner(*this);
}

void PerfumeScript::waitingCustomerRule(SceneObject& customer) {
    playHaptic(engine(), HapticKind::HeavyImpact);
    platform::audio::playSound(engine(), platform::audio::SoundId::Sale);
    // Retagging her at once keeps the next bottle in the stack from matching "BadWoman" and
    // serving the same customer twice.
    customer.setTag("badwomanrotated");
    // The conversion waits for the tween library's next update; it is tied to the customer, not to
    // this bottle, so that she is served even if the bottle is lost meanwhile.
    Ref<SceneObject> her(customer);
    Ref<SceneObject> bottle(object());
    Ref<GameManager> gm = gameMng;
    platform::core::Engine* eng = &engine();
    tweens(engine()).move(customer, customer.transform().position(), 0.0f).ease(Ease::OutQuart).onComplete([eng, gm, her, bottle] {
        convertCustomer(*eng, gm, her, bottle);
    });
    gameMng->PlayerSpeed = kRunSpeed;
}

void PerfumeScript::onTriggerBegin(platform::physics::Collider& collider) {
    SceneObject& other = collider.object();
    // The two rules run in this order and stop at the first that returns true. A carried bottle
    // passes through pickUpRule with false, so it can still be lost or reach the tag checks below.
    if (pickUpRule(other) || lossRule(other)) return;

    const bool needsHub = other.compareTag("Station") || other.compareTag("faster") || other.compareTag("BadWoman") ||
                          other.compareTag("Finish_Line");
    if (needsHub && !gameMng) {
        player(); // names the missing set-up once
        return;
    }
    if (other.compareTag("Station")) {
        if (is_picked) stationRule();
    } else if (other.compareTag("DepositRoad")) {
        // Swapping the two flags turns the slide along x into the run along z in onUpdate. Bottles
        // that were not deposited cross the road trigger without effect.
        if (!is_picked && is_deposited) {
            is_deposited = false;
            is_sold = true;
            platform::audio::playSound(engine(), platform::audio::SoundId::Sale);
            tweens(engine()).scale(object(), glm::vec3(5.0f), 0.2f).owner(*this);
        }
    } else if (other.compareTag("falser")) {
        FalseAllEntered();
        // Removing the trigger keeps the bottles behind this one from repeating the reset.
        engine().destroy(other);
    } else if (other.compareTag("faster")) {
        gameMng->PlayerSpeed = kRunSpeed;
    } else if (other.compareTag("BadWoman")) {
        waitingCustomerRule(other);
    } else if (other.compareTag("Finish_Line")) {
        engine().destroy(other);
        gameMng->drag_stopper = true;
    }
    // "slower", "Woman" and every other tag: nothing.
}

// Static and given references, because the bottle that started the sale may no longer exist when
// it runs. A missing customer or run controller ends it before anything changes.
void PerfumeScript::convertCustomer(platform::core::Engine& engine, Ref<GameManager> gameMng, Ref<SceneObject> customer,
                                    Ref<SceneObject> bottle) {
    SceneObject* waiting = customer.get();
    GameManager* gm = gameMng.get();
    if (!waiting || !gm) return;
    // Position and rotation are copied before the destroy, as the served customer is placed from
    // them.
    const glm::vec3 p = waiting->transform().position();
    const glm::quat r = waiting->transform().rotation();
    engine.destroy(*waiting);

    // She takes the bottle only if it is still carried in the stack; otherwise (lost or sold
    // meanwhile, or a bottle that was never carried) it keeps its own fate.
    SceneObject* given = bottle.get();
    PlayerScript* stack = gm->Player ? gm->Player->get<PlayerScript>() : nullptr;
    // AfterStealing with true also destroys the bottle and scatters those further from the player.
    if (given && stack && stack->stackIndexOf(*given) >= 0) stack->AfterStealing(*given, true);
    gm->PlayerSpeed = kRunSpeed;

    const auto* source = gm->good_woman.get();
    if (!source) {
        engine.log().warning("PerfumeScript: the run controller on \"" + gm->object().path() +
                             "\" has no good_woman template; the customer at \"" + waiting->path() +
                             "\" is not replaced");
        return;
    }
    // The new customer stands offset from the old one: x 6, z 100 becomes x 7.35, z 96.14. Her
    // walking direction is decided below from the old x, not the shifted one.
    SceneObject& served = engine.instantiate(*source, {glm::vec3(p.x + 1.35f, p.y, p.z - 3.86f), r, nullptr});
    const bool towardsPlusX = p.x > 4.7f;
    gm->PlayerSpeed = kRunSpeed;

    auto* woman = served.get<WomanScript>();
    if (!woman) {
        engine.log().warning("PerfumeScript: the good_woman template has no WomanScript; the served customer \"" +
                             served.path() + "\" is not sprayed");
        return;
    }
    // A template that already has isSprayed set gets neither the pulse nor the walk.
    if (woman->isSprayed) return;
    woman->isSprayed = true;
    Ref<SceneObject> her(served);
    platform::core::Engine* eng = &engine;
    tweens(engine)
        .scale(served, served.transform().localScale() * 1.3f, 0.4f)
        .pingPong(1)
        .owner(*woman)
        .onComplete([eng, gameMng, her, towardsPlusX] {
            SceneObject* o = her.get();
            if (!o) return;
            // From x 6 the side is 1: she turns to -90 degrees and walks 30 towards +x. From x 3,
            // or exactly 4.7, she turns to +90 and walks towards -x. Turn and walk start together,
            // the turn taking 0.1 s of the 2 s.
            const float side = towardsPlusX ? 1.0f : -1.0f;
            auto& tw = tweens(*eng);
            tw.rotate(*o, {0.0f, -90.0f * side, 0.0f}, 0.1f).ease(Ease::OutQuart);
            tw.move(*o, o->transform().position() + glm::vec3(30.0f * side, 0.0f, 0.0f), 2.0f).ease(Ease::OutQuart);
            if (GameManager* g = gameMng.get()) g->PlayerSpeed = kRunSpeed;
        });
}
