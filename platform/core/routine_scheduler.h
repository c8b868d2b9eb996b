// Keeps the running timed routines of every behaviour and resumes those whose waits have passed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/liveness.h"
#include "platform/core/routine.h"

namespace platform::core {

class Component;
class Engine;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : m_engine(engine) {}

    // Runs the routine to its first wait and keeps it if it has not finished. Exceptions from
    // that first part reach the caller, which is itself inside a guarded call.
    uint64_t start(Component& owner, Routine routine);
    // Ends a routine; its frame is freed after the current resume pass.
    void stop(uint64_t id);
    void stopAll(const Component& owner);
    // Resumes every routine whose wait has passed; called once per frame.
    void resumeDue();
    size_t running() const;

private:
    struct Slot {
        Component* owner;
        std::shared_ptr<Liveness> ownerToken;
        Routine routine;
        uint64_t id;
        bool stopped = false;
    };
    void compact();

    Engine& m_engine;
    std::vector<Slot> m_slots;
    uint64_t m_nextId = 1;
    bool m_resuming = false;
};

} // namespace platform::core
