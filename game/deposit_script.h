// The deposit trigger: each carried bottle that passes through it leaves the stack (the bottles
// ahead of it close the gap) and slides off sideways to the deposit road; the run controller
// counts it in deposited_perfume. The player's own body closes every gate and deposit trigger.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class GameManager;
class PlayerScript;

class DepositScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(DepositScript)

public:
    static constexpr float kPulseFactor = 1.5f;
    static constexpr float kPulseSeconds = 0.3f;

    // Taken on the first frame from the PlayerScript of "Player_Hand".
    platform::core::Ref<GameManager> gameMng;

    // Finds "Player_Hand" and takes gameMng from its PlayerScript.
    void onStart() override;
    // A carried bottle not yet entered, while the triggers are open: counted, pulsed, taken off
    // the stack and sent to the road. The player: closes the triggers.
    void onTriggerBegin(platform::physics::Collider& other) override;

    static void describe(platform::core::TypeBuilder<DepositScript>& t);

private:
    // The grade of the last bottle deposited here; nothing reads it.
    int LevelOfPerfume = 0;
    platform::core::Ref<PlayerScript> m_player;
};
