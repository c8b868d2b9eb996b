// The level-up gate: every carried bottle that passes through it is replaced, in its place in the
// stack, by a bottle of the next grade. The player's own body passing it closes every gate and
// deposit trigger until a "falser" marker re-opens them.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class GameManager;
class PlayerScript;

class LevelUpScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(LevelUpScript)

public:
    static constexpr float kPopScale = 10.0f;
    static constexpr float kPopSeconds = 0.15f;

    // Taken on the first frame from the PlayerScript of "Player_Hand".
    platform::core::Ref<GameManager> gameMng;

    // Finds "Player_Hand" and takes gameMng from its PlayerScript.
    void onStart() override;
    // A carried bottle not yet entered, while the gates are open: upgraded in place (grades 0
    // and 1; any other grade is only marked entered). The player: closes the gates.
    void onTriggerBegin(platform::physics::Collider& other) override;

    static void describe(platform::core::TypeBuilder<LevelUpScript>& t);

private:
    // The bottle most recently made by this gate.
    platform::core::Ref<platform::core::SceneObject> newPerfume;
    // The player's stack, found with gameMng.
    platform::core::Ref<PlayerScript> m_player;
};
