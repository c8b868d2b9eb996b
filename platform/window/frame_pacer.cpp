#include "platform/window/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace platform::window {

FramePacer::FramePacer(int fps) { setRate(fps); }

void FramePacer::setRate(int fps) {
    m_fps = std::max(fps, 1);
    m_period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_fps));
}

double FramePacer::waitForNextFrame() {
    if (!m_started) {
        m_started = true;
        m_last = Clock::now();
        m_deadline = m_last + m_period;
        return 1.0 / m_fps;
    }
    std::this_thread::sleep_until(m_deadline);
    const Clock::time_point now = Clock::now();
    // More than a frame behind: start afresh from now instead of a burst of unpaced frames.
    m_deadline = now - m_deadline > m_period ? now + m_period : m_deadline + m_period;
    const double seconds = std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    return seconds;
}

} // namespace platform::window
