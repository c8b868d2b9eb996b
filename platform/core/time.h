// Game time: the capped frame time and the clock that waits and delayed calls run on.
#pragma once

#include <cstdint>

namespace platform::core {

class Time {
public:
    // Longest frame the game ever sees: a stall never turns into a jump of more than this.
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    // The step the headless runner uses unless told otherwise.
    static constexpr float kDefaultFixedStep = 1.0f / 60.0f;

    // Seconds since the previous frame, capped at kMaxFrameTime.
    float frameTime() const { return m_frameTime; }
    // Seconds of game time since the engine started.
    double now() const { return m_now; }
    // Frames begun so far; the first frame is number 1.
    uint64_t frameCount() const { return m_frameCount; }
    // Number of the frame under way, from 0, as input scripts and the records of haptics and
    // analytics number frames; the scene load before the first frame counts as frame 0, and the
    // time after the last frame as that frame.
    uint64_t frameIndex() const { return m_frameCount == 0 ? 0 : m_frameCount - 1; }

    // Starts a frame that lasted `seconds` of real time.
    void beginFrame(float seconds) {
        m_frameTime = seconds < 0 ? 0 : (seconds > kMaxFrameTime ? kMaxFrameTime : seconds);
        m_now += m_frameTime;
        ++m_frameCount;
    }

private:
    float m_frameTime = 0.0f;
    double m_now = 0.0;
    uint64_t m_frameCount = 0;
};

} // namespace platform::core
