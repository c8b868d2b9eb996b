// A behaviour that records every lifecycle hook it receives ("Name.onCreate", ...) into a shared
// journal, so tests can assert the exact order of hooks across objects and frames.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine_service.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace scentstack_test {

// The journal every probe of one engine writes into; installed as an engine service so that
// probes built by the scene builder find it without any global state.
class HookLog : public platform::core::EngineService {
public:
    void record(std::string entry) { m_entries.push_back(std::move(entry)); }
    // A marker a test writes between steps ("frame 2"), to show which frame a hook ran in.
    void note(std::string marker) { record("-- " + std::move(marker)); }

    const std::vector<std::string>& entries() const { return m_entries; }
    // The entries of one hook only ("onCreate"), in order.
    std::vector<std::string> only(std::string_view hook) const;
    // How often `entry` was recorded.
    std::ptrdiff_t count(std::string_view entry) const;
    // Index of the first occurrence of `entry`, or -1.
    std::ptrdiff_t indexOf(std::string_view entry) const;
    void clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
};

enum class Hook { Create, Enable, Start, Update, Disable, Destroy, Quit, Edited, Count };

const char* hookName(Hook hook);

// Records "ObjectName.hookName" for each hook, then runs the action a test attached to that hook.
// Actions are not reflected, so copies and template instances start without them.
class HookProbe : public platform::core::Behaviour {
    SCENTSTACK_TYPE(HookProbe)

public:
    using Action = std::function<void(HookProbe&)>;

    static void describe(platform::core::TypeBuilder<HookProbe>& t);

    // Handles and a plain value for reflection, copy and remapping tests.
    platform::core::Ref<platform::core::SceneObject> target;
    std::vector<platform::core::Ref<platform::core::SceneObject>> targets;
    platform::core::Ref<HookProbe> peer;
    int value = 0;

    // Runs `action` (after recording) each time `hook` fires.
    HookProbe& on(Hook hook, Action action) {
        m_actions[static_cast<size_t>(hook)] = std::move(action);
        return *this;
    }

    // A named operation for delayed calls and bindings; records "ObjectName.Op".
    void Op();

    void onCreate() override { fire(Hook::Create); }
    void onEnable() override { fire(Hook::Enable); }
    void onStart() override { fire(Hook::Start); }
    void onUpdate() override { fire(Hook::Update); }
    void onDisable() override { fire(Hook::Disable); }
    void onDestroy() override { fire(Hook::Destroy); }
    void onQuit() override { fire(Hook::Quit); }
    void onEdited() override { fire(Hook::Edited); }

private:
    void fire(Hook hook);
    void record(const char* what);

    std::array<Action, static_cast<size_t>(Hook::Count)> m_actions;
};

} // namespace scentstack_test
