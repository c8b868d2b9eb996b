// Haptics on a controller's rumble, through a fake device with its own clock: each kind's
// pattern, the later pulses sent on time, nothing without a controller, and the events recorded
// for the state dump either way.
#include <gtest/gtest.h>

#include <vector>

#include "platform/services/rumble_haptic_backend.h"

namespace {

using platform::services::RumbleDevice;
using platform::services::RumbleHapticBackend;
using platform::services::rumblePattern;
using platform::services::HapticEvent;
using platform::services::HapticKind;

// One pulse the fake device accepted, stamped with the clock reading at that moment.
struct Sent {
    double at;
    float low, high;
    uint32_t ms;
};

// Holds references to the fixture's variables, so a test can move the clock or unplug the
// controller after the backend has taken ownership of the device. Those variables must outlive it.
class FakeRumble : public RumbleDevice {
public:
    FakeRumble(std::vector<Sent>& sent, const double& clock, const bool& connected)
        : m_sent(sent), m_clock(clock), m_connected(connected) {}
    bool rumble(float low, float high, uint32_t ms) override {
        // Counted before the connection check, so refused calls show up here though they add
        // nothing to the sent list.
        ++attempts;
        if (!m_connected) return false;
        m_sent.push_back({m_clock, low, high, ms});
        return true;
    }
    double now() const override { return m_clock; }
    int attempts = 0;

private:
    std::vector<Sent>& m_sent;
    const double& m_clock;
    const bool& m_connected;
};

class ControllerRumble : public ::testing::Test {
protected:
    // The order of these members matters: backend's initialiser binds references to the first
    // three and sets device. Were device declared after backend, its nullptr initialiser would
    // wipe out the pointer.
    std::vector<Sent> sent;
    double clock = 100.0;
    bool connected = true;
    FakeRumble* device = nullptr;
    RumbleHapticBackend backend{[this] {
        auto d = std::make_unique<FakeRumble>(sent, clock, connected);
        device = d.get();
        return d;
    }()};

    void play(HapticKind kind) { backend.play(HapticEvent{kind, platform::services::HapticSource::Library, 0}); }
    // Steps the clock by frames of 1/60 s for `seconds`, updating as the input phase does.
    void run(double seconds) {
        // The clock moves before each update, so a pulse goes out on the first frame at or after
        // its due time.
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            clock += 1.0 / 60.0;
            backend.update();
        }
    }
};

TEST_F(ControllerRumble, TapsAreShortAndWeakImpactsStrongerAndLonger) {
    auto strength = [](HapticKind k) { return rumblePattern(k)[0].low + rumblePattern(k)[0].high; };
    auto length = [](HapticKind k) { return rumblePattern(k)[0].milliseconds; };
    for (HapticKind light : {HapticKind::LightImpact, HapticKind::SoftImpact})
        for (HapticKind strong : {HapticKind::MediumImpact, HapticKind::HeavyImpact}) {
            EXPECT_LT(strength(light), strength(strong));
            EXPECT_LT(length(light), length(strong));
        }
    EXPECT_LT(strength(HapticKind::MediumImpact), strength(HapticKind::HeavyImpact));
    for (HapticKind k : {HapticKind::LightImpact, HapticKind::SoftImpact, HapticKind::MediumImpact, HapticKind::HeavyImpact})
        EXPECT_EQ(rumblePattern(k).size(), 1u);
    for (HapticKind k : {HapticKind::Success, HapticKind::Warning, HapticKind::Failure}) {
        const auto p = rumblePattern(k);
        EXPECT_GE(p.size(), 2u) << "a pattern of pulses";
        // Delays count from the start of the event, so a pulse may not begin before the one ahead
        // of it ends. After a pulse at 0.1 s lasting 80 ms, for example, the next may start at
        // 0.18 s; the 1e-9 absorbs rounding.
        for (size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i].delay, p[i - 1].delay + p[i - 1].milliseconds / 1000.0 - 1e-9);
    }
}

TEST_F(ControllerRumble, APatternsLaterPulsesGoOutOnTimeAndANewEventReplacesIt) {
    play(HapticKind::Failure);
    ASSERT_EQ(sent.size(), 1u) << "the first pulse at once";
    run(1.0);
    const auto pattern = rumblePattern(HapticKind::Failure);
    ASSERT_EQ(sent.size(), pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // 100.0 is the clock's starting value. A pulse can be up to one frame late: one due at
        // 0.11 s would go out on the seventh frame, at about 0.117 s.
        EXPECT_NEAR(sent[i].at - 100.0, pattern[i].delay, 1.0 / 60.0 + 1e-9) << i;
        EXPECT_EQ(sent[i].ms, pattern[i].milliseconds);
        EXPECT_FLOAT_EQ(sent[i].low, pattern[i].low);
    }
    sent.clear();
    play(HapticKind::Success);
    play(HapticKind::LightImpact); // before Success's second pulse is due
    run(1.0);
    ASSERT_EQ(sent.size(), 2u) << "Success's first pulse, then the light tap instead of the rest";
    EXPECT_EQ(sent[1].ms, rumblePattern(HapticKind::LightImpact)[0].milliseconds);
}

TEST_F(ControllerRumble, WithNoControllerNothingRumblesButEveryEventIsRecorded) {
    connected = false;
    play(HapticKind::Warning);
    // A failure pattern has at least two pulses, so a backend that carried on after the refusal
    // would reach the device again during this second.
    run(1.0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(device->attempts, 1) << "the rest of the pattern is dropped, not retried";
    connected = true;
    play(HapticKind::HeavyImpact);
    // No run is needed, because the first pulse is sent inside play itself.
    EXPECT_EQ(sent.size(), 1u) << "a controller plugged in later rumbles";
    ASSERT_EQ(backend.recorded().size(), 2u);
    EXPECT_EQ(backend.recorded()[0].kind, HapticKind::Warning);
    EXPECT_EQ(backend.recorded()[1].kind, HapticKind::HeavyImpact);
}

} // namespace
