// The faucet drop: every `Timer` seconds it makes a copy of itself that falls under gravity; a
// drop vanishes when it lands on a "Platform" or touches a bottle. Each copy makes the next link
// of its stream 1/60 s of game time after it was made, so a stream looks and costs the same at any
// frame rate; a stream grows for a bounded time and every copy lives a bounded time, so a faucet
// with nothing under it stays bounded too. Drops never begin contacts with one another.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/frame_timer.h"
#include "platform/physics/trigger_listener.h"

class MuslukScript : public platform::core::Behaviour, public platform::physics::TriggerListener {
    SCENTSTACK_TYPE(MuslukScript)

public:
    // The countdown after each copy.
    static constexpr float kInterval = 7.0f;
    // A stream adds one link per 1/60 s of game time (at most one a frame below 60 frames a second).
    static constexpr double kLinkInterval = 1.0 / 60.0;
    // How long a stream grows: about as long as one takes at 60 frames a second to creep down the
    // 0.5 from the tap to its platform, so the look is that of a stream that lands.
    static constexpr double kStreamSeconds = 3.0;
    // The contact layer of drops; they ignore it, so no two drops ever meet.
    static constexpr int kDropLayer = 1;

    // Seconds until this drop makes its next copy; a copy takes the value it has at that moment.
    float Timer = kInterval;
    // The longest a copy lives, in seconds: one that lands nowhere falls out of sight and goes.
    // The drop placed in the level is no copy and lives on.
    float Lifetime = 3.0f;

    // Puts the drop's colliders on the drop layer.
    void onCreate() override;
    // Counts down; at or below 0 makes the copy (at rest, gravity on) and restarts the countdown.
    // A copy past its lifetime, or one whose destruction is pending, makes none.
    void onUpdate() override;
    // "Perfume" or "Platform": the drop is destroyed.
    void onTriggerBegin(platform::physics::Collider& other) override;

    // Whether this drop is a copy (not the one placed in the level).
    bool isCopy() const { return m_copy; }

    static void describe(platform::core::TypeBuilder<MuslukScript>& t);

private:
    // Makes the copy, whose countdown starts at `timer`; it grows a stream that has run `streamAge`.
    void makeCopy(double timer, double streamAge);

    platform::core::FrameTimer m_countdown; // `Timer`, summed in double
    double m_age = 0.0;       // seconds since this copy was made
    double m_streamAge = 0.0; // how long its stream had grown when this copy was made
    bool m_copy = false;
    bool m_linkDue = false; // a copy's first copy is the next link of its stream
    // A missing rigid body is reported once per chain (the copies inherit the mark).
    bool m_reportedNoBody = false;
};
