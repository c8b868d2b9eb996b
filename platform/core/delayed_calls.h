// Calls of named operations scheduled for a later time (`invoke("StopNoise", 0.2f)`).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/liveness.h"

namespace platform::core {

class Component;
class Engine;
struct OperationInfo;

class DelayedCalls {
public:
    explicit DelayedCalls(Engine& engine) : m_engine(engine) {}

    // Unknown operation names are logged as a warning and dropped.
    void schedule(Component& target, std::string_view operation, float delaySeconds);
    void cancel(const Component& target, std::string_view operation);
    void cancelAll(const Component& target);
    bool pending(const Component& target, std::string_view operation) const;
    // Runs every call whose time has come, earliest first; called once per frame.
    void runDue();

private:
    struct Call {
        Component* target;
        std::shared_ptr<Liveness> token;
        const OperationInfo* op;
        double at;
        uint64_t frame;
        uint64_t seq;
        bool cancelled = false;
    };

    Engine& m_engine;
    std::vector<Call> m_calls;
    uint64_t m_seq = 0;
};

} // namespace platform::core
