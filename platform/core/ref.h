// Ref<T>: the only way one scene object or component refers to another. It tests empty once its
// target is destroyed; following an empty one throws MissingReference naming where it is held.
#pragma once

#include <concepts>
#include <memory>

#include "platform/core/liveness.h"
#include "platform/core/missing_reference.h"

namespace platform::core {

class Component;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target) {
        if (target) m_token = static_cast<const Live*>(target)->liveness();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : m_ptr(other.m_ptr), m_token(other.m_token) {}

    // Copies take the target only: a handle's label belongs to the field that holds it.
    Ref(const Ref& other) : m_ptr(other.m_ptr), m_token(other.m_token) {}
    Ref& operator=(const Ref& other) {
        m_ptr = other.m_ptr;
        m_token = other.m_token;
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // True while the target lives.
    bool valid() const { return m_token && m_token->alive; }
    explicit operator bool() const { return valid(); }
    bool empty() const { return !valid(); }

    // The target, or null once it is gone. The pointer is only for use within one call.
    T* get() const { return valid() ? m_ptr : nullptr; }
    // The target; throws MissingReference if it is gone.
    T& operator*() const { return deref(); }
    T* operator->() const { return &deref(); }

    void reset() {
        m_ptr = nullptr;
        m_token.reset();
    }

    // Same live target (two empty handles are equal).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }

    // Names the field that holds this handle, for the MissingReference message.
    void label(const Component* holder, const char* field) {
        m_holder = holder;
        m_field = field;
    }
    const char* fieldName() const { return m_field; }

    // The raw target even if destroyed; only for identity lookups (remapping copies).
    T* rawTarget() const { return m_ptr; }

private:
    template <class U>
    friend class Ref;

    T& deref() const {
        if (!valid()) {
            if constexpr (requires { T::staticType(); })
                throwMissingReference(m_holder, m_field, typeInfoName(T::staticType()));
            else
                throwMissingReference(m_holder, m_field, "SceneObject");
        }
        return *m_ptr;
    }

    T* m_ptr = nullptr;
    std::shared_ptr<Liveness> m_token;
    const Component* m_holder = nullptr;
    const char* m_field = nullptr;
};

} // namespace platform::core
