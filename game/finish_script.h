// The finish: receives the bottles that reach the finish area, carried, sold or lying. The first
// eight fly to the hands of a turning platform, every further one onto a growing tower. It wins
// the level by time when the bottles fit on the hands, and loses it when none arrived.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/frame_timer.h"
#include "platform/physics/trigger_listener.h"
#include "platform/core/ref.h"

class GameManager;
class PerfumeScript;

class FinishScript : public platform::core::Behaviour, public platform::physics::TriggerListener {
    SCENTSTACK_TYPE(FinishScript)

public:
    // Where the finish area's rules take effect (world z of the player).
    static constexpr float kCountdownZ = 450.0f;
    static constexpr float kWinZ = 480.0f;
    static constexpr float kLossZ = 493.0f;
    static constexpr float kCountdownSeconds = 4.0f;
    static constexpr float kCountdownCut = 3.0f;
    static constexpr int kHands = 8;
    static constexpr float kTowerStep = 4.15f;
    static constexpr float kFlySeconds = 0.3f;
    static constexpr float kHandTurnDegrees = 45.0f;
    static constexpr float kSpinPerZone = 25.0f; // degrees per second per zone reached
    static constexpr float kBlinkSeconds = 0.35f;
    // Where the camera goes as the tower grows: x and z fixed, 9 higher per tower bottle.
    static constexpr float kCameraX = 5.86f;
    static constexpr float kCameraZ = 480.0f;
    static constexpr float kCameraRise = 9.0f;
    static constexpr float kCameraSeconds = 0.5f;

    platform::core::Ref<platform::core::SceneObject> hand_1;
    platform::core::Ref<platform::core::SceneObject> hand_platform;
    int perfume_count = 0;
    platform::core::Ref<GameManager> gameMng;
    glm::vec3 hand_offset{0.0f};
    glm::vec3 hand_pos{0.0f};
    platform::core::Ref<platform::core::SceneObject> stack_Finish_Cube;
    glm::vec3 finish_stack_pos{0.0f};
    bool timer_Has_Started = false;
    float timer = kCountdownSeconds;
    bool is_completed = false;
    bool timer_adjusted = false;
    bool level_failed = false;

    // Fixes hand_offset, timer, finish_stack_pos and hand_pos.
    void onStart() override;
    // Countdown, win by time, platform spin, loss: in that order.
    void onUpdate() override;
    // A bottle not yet handed over: to a hand, or onto the tower from the ninth on.
    void onTriggerBegin(platform::physics::Collider& other) override;

    static void describe(platform::core::TypeBuilder<FinishScript>& t);

private:
    // `timer`, summed in double so that the countdown ends on the frame its length names.
    platform::core::FrameTimer m_countdown;
    // The player's world z into `z`; false (reported once) when the run controller or its player is missing.
    bool playerZ(float& z) const;
    // Flies the bottle to hand_pos; it then joins the platform, which turns on by 45°.
    void toHand(PerfumeScript& bottle, float turnSeconds);
    void toTower(PerfumeScript& bottle);

    mutable bool m_reportedNoPlayer = false;
    bool m_reportedNoZones = false;
};
