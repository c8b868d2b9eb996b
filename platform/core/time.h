// Game time: the capped frame time and the clock that waits and delayed calls run on.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/det_math.h"

namespace platform::core {

class Time {
public:
    // Longest frame the game ever sees: a stall never turns into a jump of more than this.
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    // The step the headless runner uses unless told otherwise.
    static constexpr float kDefaultFixedStep = 1.0f / 60.0f;

    // Two times closer than this are the same moment (waits, delays and tweens compare with it).
    static constexpr double kEpsilon = 1e-6;
    // The frame rate the game's per-frame values are given for: a share of a gap closed, or an
    // amount moved, "each frame" means each 1/60 s, whatever the rate the game runs at.
    static constexpr double kReferenceRate = 60.0;

    // Seconds since the previous frame, capped at kMaxFrameTime.
    float frameTime() const { return static_cast<float>(m_frameSeconds); }
    // The same in double precision: what clocks that add frame times up use.
    double frameSeconds() const { return m_frameSeconds; }
    // Seconds of real time this frame stands for (capped as frameTime()): the same as
    // frameSeconds() except while paused, when game time stands still and this goes on. What the
    // UI's own animations run on.
    double realFrameSeconds() const { return m_realFrameSeconds; }
    // Game time stands still: frames still begin and count, frameSeconds() is 0 and now() keeps
    // its value. A fixed-step run resumes on the step it left.
    bool paused() const { return m_paused; }
    // Takes effect from the next frame begun.
    void setPaused(bool paused) { m_paused = paused; }
    // Seconds of game time since the engine started.
    double now() const { return m_now; }
    // Frames begun so far; the first frame is number 1.
    uint64_t frameCount() const { return m_frameCount; }
    // Number of the frame under way, from 0, as input scripts and the records of haptics and
    // analytics number frames; the scene load before the first frame counts as frame 0, and the
    // time after the last frame as that frame.
    uint64_t frameIndex() const { return m_frameCount == 0 ? 0 : m_frameCount - 1; }

    // How many frames of kReferenceRate this frame lasted: exactly 1 at that rate (within
    // rounding of the clock), 0.2 at 300 frames a second, 0 in a paused frame.
    double referenceFrames() const {
        const double frames = m_frameSeconds * kReferenceRate;
        return std::abs(frames - 1.0) < 1e-6 ? 1.0 : frames;
    }
    // The share of a gap closed in this frame by closing `fraction` of it every reference frame:
    // 1 - (1 - fraction)^frames, so `fraction` itself at the reference rate.
    float referenceFraction(float fraction) const {
        const double frames = referenceFrames();
        if (frames == 1.0) return fraction;
        return 1.0f - detmath::pow(1.0f - fraction, static_cast<float>(frames));
    }

    // Whether game time has reached `seconds` (to within kEpsilon).
    bool reached(double seconds) const { return m_now + kEpsilon >= seconds; }

    // Starts a frame that lasted `seconds` of real time.
    void beginFrame(float seconds) {
        const double s = seconds > 0 ? seconds : 0.0; // NaN counts as 0
        m_realFrameSeconds = s > kMaxFrameTime ? static_cast<double>(kMaxFrameTime) : s;
        m_frameSeconds = m_paused ? 0.0 : m_realFrameSeconds;
        m_now += m_frameSeconds;
        m_fixedRate = 0.0;
        ++m_frameCount;
    }
    // Starts a frame of a fixed-step run at `rate` frames a second. The clock counts the frames of
    // the run and divides (time = start + frames / rate), so no rounding adds up however long it runs.
    void beginFixedFrame(double rate) {
        if (!(rate > 0.0)) return beginFrame(0.0f);
        if (m_paused) {
            // The run's step count stands still too, so the clock resumes exactly where it stopped.
            m_realFrameSeconds = 1.0 / rate;
            m_frameSeconds = 0.0;
            ++m_frameCount;
            return;
        }
        if (rate != m_fixedRate) {
            m_fixedRate = rate;
            m_fixedStart = m_now;
            m_fixedFrames = 0;
        }
        ++m_fixedFrames;
        const double now = m_fixedStart + static_cast<double>(m_fixedFrames) / rate;
        m_frameSeconds = now - m_now;
        m_realFrameSeconds = m_frameSeconds;
        m_now = now;
        ++m_frameCount;
    }

private:
    double m_frameSeconds = 0.0;
    double m_realFrameSeconds = 0.0;
    double m_now = 0.0;
    uint64_t m_frameCount = 0;
    double m_fixedRate = 0.0; // of the fixed-step run in progress, or 0
    double m_fixedStart = 0.0;
    uint64_t m_fixedFrames = 0;
    bool m_paused = false;
};

} // namespace platform::core
