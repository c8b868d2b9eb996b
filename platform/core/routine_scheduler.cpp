/*
 * Holds waiting routines in slots and resumes those that are due. start runs the first part at
 * once and makes a slot only if the routine is still waiting; resumeDue carries it on from there.
 * A slot that is stopped, finished or left with a dead owner is skipped, and compact frees it once
 * no resume pass is running.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace platform::core {

uint64_t RoutineScheduler::start(Component& owner, Routine routine) {
    if (routine.done()) return 0;
    auto h = routine.handle();
    // Bound before the first resume, since the first wait reads the clock to work out its wake
    // time.
    h.promise().time = &m_engine.time();
    h.promise().suspendedFrame = m_engine.time().frameCount();
    const uint64_t id = m_nextId++;
    h.resume();
    if (h.promise().exception) std::rethrow_exception(std::exchange(h.promise().exception, nullptr));
    if (h.done()) return id;
    m_slots.push_back(Slot{&owner, owner.liveness(), std::move(routine), id});
    return id;
}

void RoutineScheduler::stop(uint64_t id) {
    for (auto& s : m_slots)
        if (s.id == id) s.stopped = true;
    // During a pass the slot stays: erasing would shift the indices resumeDue walks and could
    // destroy the frame now running.
    if (!m_resuming) compact();
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& s : m_slots)
        if (s.owner == &owner) s.stopped = true;
    if (!m_resuming) compact();
}

void RoutineScheduler::resumeDue() {
    const Time& time = m_engine.time();
    m_resuming = true;
    // Routines started while resuming are appended and wait for the next frame.
    const size_t count = m_slots.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = m_slots[i];
        if (s.stopped || !s.ownerToken->alive) continue;
        auto h = s.routine.handle();
        auto& p = h.promise();
        if (p.suspendedFrame >= time.frameCount() || p.resumeAt > time.now() + Time::kEpsilon) continue;
        // Copied out because the body may start routines, which can reallocate m_slots and leave s
        // dangling; p lives in the coroutine frame and stays valid.
        Component* owner = s.owner;
        m_engine.guarded(owner, "routine", [&] {
            h.resume();
            if (p.exception) std::rethrow_exception(std::exchange(p.exception, nullptr));
        });
        if (m_slots[i].routine.done()) m_slots[i].stopped = true;
    }
    m_resuming = false;
    compact();
}

void RoutineScheduler::compact() {
    std::erase_if(m_slots, [](const Slot& s) { return s.stopped || !s.ownerToken->alive; });
}

size_t RoutineScheduler::running() const {
    return static_cast<size_t>(std::count_if(m_slots.begin(), m_slots.end(),
                                             [](const Slot& s) { return !s.stopped && s.ownerToken->alive; }));
}

} // namespace platform::core
