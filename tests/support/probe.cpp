/*
 * Turns a component's lifecycle callbacks into text entries in a journal shared through the
 * engine, and searches that journal. Each callback writes its entry first and then runs the action
 * attached to it, so an action that reads the journal already finds the hook it runs in. The
 * searches compare text exactly, so an entry must be spelled as it was recorded.
 */
#include "support/probe.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace scentstack_test {

std::vector<std::string> HookLog::only(std::string_view hook) const {
    std::vector<std::string> out;
    // The dot makes the whole hook name match: "Op" finds "Gate.Op" but not "Gate.StopOp".
    const std::string suffix = "." + std::string(hook);
    for (const auto& e : m_entries)
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
    return out;
}

std::ptrdiff_t HookLog::count(std::string_view entry) const {
    return std::count(m_entries.begin(), m_entries.end(), entry);
}

std::ptrdiff_t HookLog::indexOf(std::string_view entry) const {
    auto it = std::find(m_entries.begin(), m_entries.end(), entry);
    return it == m_entries.end() ? -1 : it - m_entries.begin();
}

const char* hookName(Hook hook) {
    switch (hook) {
    case Hook::Create: return "onCreate";
    case Hook::Enable: return "onEnable";
    case Hook::Start: return "onStart";
    case Hook::Update: return "onUpdate";
    case Hook::Disable: return "onDisable";
    case Hook::Destroy: return "onDestroy";
    case Hook::Quit: return "onQuit";
    case Hook::Edited: return "onEdited";
    case Hook::Count: break;
    }
    // Reached for Count, which is the number of hooks and not a hook itself.
    return "?";
}

void HookProbe::describe(platform::core::TypeBuilder<HookProbe>& t) {
    SCENTSTACK_FIELDS(t, target, targets, peer, value);
    t.op("Op", &HookProbe::Op);
}

void HookProbe::Op() { record("Op"); }

void HookProbe::fire(Hook hook) {
    record(hookName(hook));
    // Copy first: the action may replace itself.
    if (Action action = m_actions[static_cast<size_t>(hook)]) action(*this);
}

void HookProbe::record(const char* what) {
    // An engine without the journal records nothing, yet fire() still runs the action.
    if (auto* journal = engine().findService<HookLog>()) journal->record(object().name() + "." + what);
}

} // namespace scentstack_test

SCENTSTACK_REGISTER(scentstack_test::HookProbe, platform::core::Behaviour, "HookProbe")
