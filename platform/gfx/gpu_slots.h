// The drawing device's resource handles and the table behind each kind: a handle names a slot
// and the generation of what lives in it, so a handle kept after its resource was destroyed (and
// its slot given to another) is refused rather than taken for the newcomer. No GL here.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::gfx {

template <class Tag>
struct GpuHandle {
    uint32_t slot = 0;       // 1-based; 0 is no resource
    uint32_t generation = 0; // of the slot when the resource was made
    explicit operator bool() const { return slot != 0; }
    bool operator==(const GpuHandle&) const = default;
};

// Records of type `Record` under handles of type `Handle`; freed slots are reused with the next
// generation. Pointers from find() stay valid until the next add().
template <class Handle, class Record>
class SlotTable {
public:
    Handle add(const Record& record) {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<uint32_t>(m_slots.size());
            m_slots.push_back({});
        }
        Slot& s = m_slots[index];
        s.record = record;
        s.live = true;
        return Handle{index + 1, s.generation};
    }

    // The record of `handle`; null for an empty handle, or one whose resource is gone.
    Record* find(Handle handle) {
        if (handle.slot == 0 || handle.slot > m_slots.size()) return nullptr;
        Slot& s = m_slots[handle.slot - 1];
        return s.live && s.generation == handle.generation ? &s.record : nullptr;
    }
    const Record* find(Handle handle) const { return const_cast<SlotTable*>(this)->find(handle); }

    // Frees `handle`'s slot: from now on the handle is refused. False for a handle not live.
    bool remove(Handle handle) {
        if (!find(handle)) return false;
        Slot& s = m_slots[handle.slot - 1];
        s.live = false;
        s.record = {};
        ++s.generation;
        m_free.push_back(handle.slot - 1);
        return true;
    }

    // Calls `f(handle, record)` for every live record.
    template <class F>
    void each(F&& f) {
        for (uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].live) f(Handle{i + 1, m_slots[i].generation}, m_slots[i].record);
    }

    size_t liveCount() const { return m_slots.size() - m_free.size(); }

private:
    struct Slot {
        Record record{};
        uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

} // namespace platform::gfx
