// A perfume bottle: its flags, its every-frame motion (carried with the stack and swaying after
// the bottle before it, sliding to the deposit road, running along it, trailing a thief hand),
// the fill and pour animations, and what it does when it touches something.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/physics/trigger_listener.h"
#include "platform/core/ref.h"

class GameManager;
class PlayerScript;

class PerfumeScript : public platform::core::Behaviour, public platform::physics::TriggerListener {
    SCENTSTACK_TYPE(PerfumeScript)

public:
    // Sideways distance of the first carried bottle from the player.
    static constexpr float kFirstBottleX = 1.54f;
    // Speeds of a deposited bottle sliding to the road (+x) and of a sold one running on it (+z).
    static constexpr float kDepositSlideSpeed = 35.0f;
    static constexpr float kSoldRunSpeed = 40.0f;
    // Where a stolen bottle rides beside its hand.
    static constexpr float kStolenSide = 4.95f;
    static constexpr float kStolenBack = 1.9f;
    static constexpr float kFillSpeed = 20.0f;
    static constexpr float kRunSpeed = 28.0f;
    // Degrees of tilt about z per unit of the player's sideways speed per 1/60 s.
    static constexpr float kTiltPerSpeed = -9.0f;

    // The share of its sideways gap to the bottle a place nearer the player that the bottle at
    // stack index `index` (1 or more) closes each 1/60 s: 0.8, 0.6, 0.4, then 0.25 from the fifth on.
    static constexpr float followShare(int index) {
        const float share = 1.0f - 0.2f * static_cast<float>(index);
        return share < 0.25f ? 0.25f : (share > 1.0f ? 1.0f : share);
    }

    bool is_picked = false;
    bool is_full = false;
    bool is_rotated = false;
    bool is_deposited = false;
    bool is_sold = false;
    bool is_stolen = false;
    bool is_entered = false;
    bool is_finished = false;
    // The perfume inside the bottle; its first child tilts with the player's sideways speed.
    platform::core::Ref<platform::core::SceneObject> PerfumeObject;
    platform::core::Ref<GameManager> gameMng;
    // 0 first grade, 1 second grade, 2 third.
    int PerfumeLevel = 0;
    int lastMultiplier = 0;
    platform::core::Ref<platform::core::SceneObject> thiefHand;

    void onStart() override;
    void onUpdate() override;
    void onTriggerBegin(platform::physics::Collider& other) override;

    // The fill animation; does nothing to a full bottle.
    void isFilling();
    // Clears the gate marks of every carried bottle and the player's is_Entered.
    void FalseAllEntered();
    // The pour animation (bound in the editor): empties the bottle and hides its perfume.
    void isPouring();

    static void describe(platform::core::TypeBuilder<PerfumeScript>& t);

private:
    // The player's stack, or null (with one warning) when the run controller or player lacks one.
    PlayerScript* player();
    // The first child of PerfumeObject, or null.
    platform::core::SceneObject* tiltPart() const;
    void carriedMotion(PlayerScript& stack);
    // The contact rules, one per kind of thing touched; each returns whether it handled the contact.
    bool pickUpRule(platform::core::SceneObject& other);
    bool lossRule(platform::core::SceneObject& other);
    void stationRule();
    void waitingCustomerRule(platform::core::SceneObject& customer);
    // The waiting customer is replaced by a served one who walks off; she takes `bottle` only if it
    // is still in the stack. Runs from a tween callback, when the bottle may already be gone.
    static void convertCustomer(platform::core::Engine& engine, platform::core::Ref<GameManager> gameMng,
                                platform::core::Ref<platform::core::SceneObject> customer,
                                platform::core::Ref<platform::core::SceneObject> bottle);
    void warnOnce(bool& reported, const char* message);

    bool m_reportedNoPlayer = false;
    bool m_reportedNoTilt = false;
    bool m_reportedNoHand = false;
    bool m_reportedNoPerfume = false;
};
