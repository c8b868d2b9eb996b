/*
 * Suspending stamps the promise with a wake time and the current frame, which
 * RoutineScheduler::resumeDue checks; the promise's clock must be bound first.
 */
#include "platform/core/routine.h"

#include "platform/core/time.h"

namespace platform::core {

void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.time->now() + static_cast<double>(m_seconds);
    p.suspendedFrame = p.time->frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.time->now();
    p.suspendedFrame = p.time->frameCount();
}

} // namespace platform::core
