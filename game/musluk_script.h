// The faucet drop: every `Timer` seconds it makes a copy of itself that falls under gravity; a
// drop vanishes when it lands on a "Platform" or touches a bottle. Each copy starts with its
// countdown run out, so it copies itself on its first frame too: a chain that reads as a stream.
#pragma once

#include "platform/core/behaviour.h"

class MuslukScript : public platform::core::Behaviour {
    SCENTSTACK_TYPE(MuslukScript)

public:
    // The countdown after each copy.
    static constexpr float kInterval = 7.0f;

    // Seconds until this drop makes its next copy; a copy takes the value it has at that moment.
    float Timer = kInterval;

    // Counts down; at or below 0 makes the copy (at rest, gravity on) and restarts the countdown.
    // A drop whose destruction is pending makes none, so a chain ends with its last drop.
    void onUpdate() override;
    // "Perfume" or "Platform": the drop is destroyed.
    void onTriggerBegin(platform::physics::Collider& other) override;

    static void describe(platform::core::TypeBuilder<MuslukScript>& t);

private:
    // A missing rigid body is reported once per chain (the copies inherit the mark).
    bool m_reportedNoBody = false;
};
