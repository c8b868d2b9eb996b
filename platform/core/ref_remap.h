// The map from the objects and components of an original hierarchy to their copies, applied to
// every handle of a copy so that references inside the hierarchy point inside the copy.
#pragma once

#include <unordered_map>

#include "platform/core/liveness.h"
#include "platform/core/ref.h"

namespace platform::core {

class RefRemap {
public:
    void add(const Live& original, Live& copy) { m_map[&original] = &copy; }

    // Points `ref` at the copy of its target if the target was copied; leaves it otherwise.
    template <class T>
    void apply(Ref<T>& ref) const {
        T* target = ref.get();
        if (!target) return;
        auto it = m_map.find(static_cast<const Live*>(target));
        if (it != m_map.end()) ref = Ref<T>(static_cast<T*>(it->second));
    }

private:
    std::unordered_map<const Live*, Live*> m_map;
};

} // namespace platform::core
