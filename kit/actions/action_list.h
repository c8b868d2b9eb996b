// An ordered list of event handlers, each an (object, operation) pair: the kit's multicast
// callback. Raising calls every handler in the order added, each guarded like a hook.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/missing_reference.h"
#include "platform/core/ref.h"

namespace Reusable::Actions {

template <class... Args>
class ActionList {
public:
    ActionList() = default;
    // Handlers belong to the live list their listeners joined: a copied holder (a copied hub)
    // starts with none, and an assignment keeps the target's own.
    ActionList(const ActionList&) {}
    ActionList& operator=(const ActionList&) { return *this; }

    // Appends `method` of `owner`; the same pair may be added more than once.
    template <class C, class M>
        requires std::derived_from<C, platform::core::Component> && std::derived_from<C, M>
    void add(C& owner, void (M::*method)(Args...)) {
        m_entries.push_back(makeEntry(owner, method));
    }

    // Drops the most recently added entry of this pair; nothing happens when there is none.
    // Works also while `owner` is being destroyed (from its onDisable or onDestroy).
    template <class C, class M>
        requires std::derived_from<C, platform::core::Component> && std::derived_from<C, M>
    void remove(C& owner, void (M::*method)(Args...)) {
        const Entry probe = makeEntry(owner, method);
        const platform::core::Component& self = owner;
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            // A live entry never matches a dead owner at a reused address, nor the reverse.
            if (it->owner.rawTarget() == &self && it->owner.valid() == self.alive() &&
                *it->methodClass == *probe.methodClass && it->method == probe.method) {
                m_entries.erase(std::next(it).base());
                return;
            }
        }
    }

    // Calls every handler in the order added, over a snapshot: handlers added or removed by a
    // handler take effect from the next raise. A throwing handler is logged and the rest still
    // run; a handler whose owner was destroyed is reported as a MissingReference and skipped.
    void raise(Args... args) {
        if (m_entries.empty()) return;
        const std::vector<Entry> snapshot = m_entries;
        for (const Entry& e : snapshot) call(e, args...);
    }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

    // Calls `visit(const Component*)` with each handler's owner in order (null once it is gone).
    template <class F>
    void forEachOwner(F&& visit) const {
        for (const Entry& e : m_entries) visit(static_cast<const platform::core::Component*>(e.owner.get()));
    }

    // Names the component and field that hold this list, for failure reports.
    void label(const platform::core::Component* holder, const char* field) {
        m_holder = holder;
        m_field = field;
    }

private:
    struct Probe {
        void method() {}
    };
    // Member-function pointers of single-inheritance classes share one size; copying them into
    // zeroed bytes gives every pair a stable identity to compare.
    using MethodBytes = std::array<unsigned char, sizeof(void (Probe::*)())>;
    using Invoker = void (*)(platform::core::Component&, const MethodBytes&, Args...);

    struct Entry {
        platform::core::Ref<platform::core::Component> owner;
        const char* ownerType = nullptr;
        const std::type_info* methodClass = nullptr;
        MethodBytes method{};
        Invoker invoke = nullptr;
    };

    template <class C, class M>
    static Entry makeEntry(C& owner, void (M::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "unsupported member-function pointer layout");
        Entry e;
        e.owner = platform::core::Ref<platform::core::Component>(static_cast<platform::core::Component*>(&owner));
        e.ownerType = owner.typeName().c_str();
        e.methodClass = &typeid(M);
        std::memcpy(e.method.data(), &method, sizeof(method));
        e.invoke = [](platform::core::Component& target, const MethodBytes& bytes, Args... args) {
            void (M::*fn)(Args...);
            std::memcpy(&fn, bytes.data(), sizeof(fn));
            M& receiver = static_cast<C&>(target);
            (receiver.*fn)(args...);
        };
        return e;
    }

    const char* place() const { return m_field ? m_field : "handler"; }

    void call(const Entry& e, Args... args) const {
        if (platform::core::Component* target = e.owner.get()) {
            target->engine().guarded(target, place(), [&] { e.invoke(*target, e.method, args...); });
            return;
        }
        platform::core::Engine* engine = platform::core::Engine::current();
        if (!engine) return;
        engine->guarded(m_holder, place(),
                        [&] { platform::core::throwMissingReference(m_holder, place(), e.ownerType); });
    }

    std::vector<Entry> m_entries;
    const platform::core::Component* m_holder = nullptr;
    const char* m_field = nullptr;
};

} // namespace Reusable::Actions
