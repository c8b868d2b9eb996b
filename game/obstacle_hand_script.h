// A thief hand beside the track: once the player comes within reach it slides sideways onto the
// track (or off it); once a bottle has been stolen into it, it keeps pulling out to its own side
// and plays its stolen animation.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class GameManager;

class ObstacleHandScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(ObstacleHandScript)

public:
    // The player makes the hand move when nearer than this (straight-line world distance).
    static constexpr float kReach = 60.0f;
    // Sideways travel of one move or retreat step (world x), and the durations.
    static constexpr float kShift = 10.0f;
    static constexpr float kSlideInSeconds = 0.4f;
    static constexpr float kSlideOutSeconds = 0.6f;
    static constexpr float kRetreatSeconds = 0.4f;
    static constexpr const char* kStolenParameter = "isStolen";

    // Move latch: -1 from the first frame until the move, 3 after it. Nothing counts it down.
    float Timer = 1.0f;
    // The hand stands on the track.
    bool onPlatform = false;
    // Set by a bottle that this hand took; never cleared.
    bool i_stole_it = false;
    platform::core::Ref<GameManager> gameMng;
    // The hand belongs to the right side of the track (world x > 0 on the first frame).
    bool onRight = false;

    void onStart() override;
    void onUpdate() override;

    static void describe(platform::core::TypeBuilder<ObstacleHandScript>& t);

private:
    // Slides by `shift` on world x over `seconds`, linear.
    void slide(float shift, float seconds);

    bool m_reportedNoAnimator = false;
};
