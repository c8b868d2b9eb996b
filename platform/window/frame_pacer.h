// Caps the frame rate by sleeping until each frame's deadline, so a fast machine does not burn a
// core drawing frames nobody sees. A frame that runs late moves the deadlines on rather than
// rushing the next frames to catch up.
#pragma once

#include <chrono>

namespace platform::window {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // `fps` frames per second at most (values below 1 count as 1).
    explicit FramePacer(int fps);
    // Changes the cap from the next frame on.
    void setRate(int fps);
    int rate() const { return m_fps; }

    // Sleeps until this frame's deadline and returns the seconds since the previous call (the
    // real frame time). The first call returns one frame at the cap.
    double waitForNextFrame();

private:
    int m_fps = 60;
    Clock::duration m_period{};
    Clock::time_point m_deadline{};
    Clock::time_point m_last{};
    bool m_started = false;
};

} // namespace platform::window
