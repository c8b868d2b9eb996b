/*
 * Keeps a list of operations to call later on components. Scheduling resolves the name to an
 * operation at once and stores the target with its liveness token, which is checked before the
 * target is used. Cancelling only marks an entry; runDue skips marked and dead entries and erases
 * them at its end.
 */
#include "platform/core/delayed_calls.h"

#include <algorithm>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform::core {

void DelayedCalls::schedule(Component& target, std::string_view operation, float delaySeconds) {
    const OperationInfo* op = target.type().findOperation(operation);
    if (!op) {
        m_engine.log().warning(target.object().name() + "/" + target.typeName() + ": no operation named \"" +
                               std::string(operation) + "\" to call later");
        return;
    }
    const Time& t = m_engine.time();
    // A negative delay counts as 0. The frame number is stored too, so a call scheduled in frame
    // 10 with no delay runs in frame 11 at the earliest.
    m_calls.push_back(Call{&target, target.liveness(), op, t.now() + std::max(0.0f, delaySeconds), t.frameCount(), m_seq++});
}

void DelayedCalls::cancel(const Component& target, std::string_view operation) {
    for (auto& c : m_calls)
        if (c.target == &target && operation == c.op->name) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& target) {
    for (auto& c : m_calls)
        if (c.target == &target) c.cancelled = true;
}

bool DelayedCalls::pending(const Component& target, std::string_view operation) const {
    for (const auto& c : m_calls)
        if (c.target == &target && !c.cancelled && c.token->alive && operation == c.op->name) return true;
    return false;
}

void DelayedCalls::runDue() {
    const Time& t = m_engine.time();
    // Calls scheduled by the calls below get their turn on a later frame.
    const uint64_t seqLimit = m_seq;
    // Searches the list again after each call, since an operation may cancel other calls or end
    // their targets. Equal times run in scheduling order.
    for (;;) {
        Call* next = nullptr;
        for (auto& c : m_calls) {
            if (c.cancelled || !c.token->alive || c.seq >= seqLimit) continue;
            if (c.frame >= t.frameCount() || c.at > t.now() + Time::kEpsilon) continue;
            if (!next || c.at < next->at || (c.at == next->at && c.seq < next->seq)) next = &c;
        }
        if (!next) break;
        // Marked before the call so the next search passes it over. The target and operation are
        // copied out because scheduling from inside the call may reallocate m_calls and leave next
        // dangling.
        next->cancelled = true;
        Component* target = next->target;
        const OperationInfo* op = next->op;
        m_engine.guarded(target, op->name, [&] { op->call(*target, OpArg{}); });
    }
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled || !c.token->alive; });
}

} // namespace platform::core
