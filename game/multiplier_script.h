// A multiplier zone above the tower: the first bottle to reach it raises the run's
// endGameMultiplier; the stack's first bottle also lights it, records the zone's multiplier and,
// in the first zone it reaches, wins the level.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

class MultiplierScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(MultiplierScript)

public:
    static constexpr float kBlinkSeconds = 0.35f;

    // A bottle has reached this zone; it counts only once.
    bool touched = false;
    // The scene object "GameManager", found on the first frame.
    platform::core::Ref<platform::core::SceneObject> gameMng;
    int multiplier = 0;
    // Not used.
    bool same = false;
    bool is_completed = false;

    // Finds "GameManager".
    void onStart() override;
    // The first bottle counts; the stack's first bottle (any bottle while the stack is empty)
    // lights the zone, records the multiplier and wins the level in the first zone it reaches.
    void onTriggerBegin(platform::physics::Collider& other) override;

    static void describe(platform::core::TypeBuilder<MultiplierScript>& t);
};
