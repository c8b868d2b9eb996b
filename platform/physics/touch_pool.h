// Which colliders each body overlapped at the end of the last step. Every body's list lives in
// one shared array (threaded by index, with a free list) rather than in a vector per body: the
// pairs a bottle meets and leaves along the track then reuse the same entries, so once the most
// pairs ever touching at once have been seen, the steady-state step never allocates. Private to
// the physics world.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::physics {

struct CollisionBody;

class TouchPool {
public:
    using List = int32_t; // index of a list's first entry, or kEmpty
    static constexpr List kEmpty = -1;

    struct Entry {
        CollisionBody* partner;
        uint64_t step; // the last step that saw the pair overlap at its end
        int32_t next;
    };

    TouchPool() { m_entries.reserve(256); }

    // The entry for `partner` in `list`, or null.
    Entry* find(List list, const CollisionBody* partner) {
        for (int32_t i = list; i != kEmpty; i = m_entries[static_cast<size_t>(i)].next)
            if (m_entries[static_cast<size_t>(i)].partner == partner) return &m_entries[static_cast<size_t>(i)];
        return nullptr;
    }
    const Entry* find(List list, const CollisionBody* partner) const {
        return const_cast<TouchPool*>(this)->find(list, partner);
    }

    void add(List& list, CollisionBody* partner, uint64_t step) {
        int32_t i = m_free;
        if (i == kEmpty) {
            i = static_cast<int32_t>(m_entries.size());
            m_entries.push_back({});
        } else {
            m_free = m_entries[static_cast<size_t>(i)].next;
        }
        m_entries[static_cast<size_t>(i)] = {partner, step, list};
        list = i;
    }

    // Removes every entry of `list` for which `drop(entry)` holds, keeping the others in order.
    template <class Drop>
    void removeIf(List& list, Drop drop) {
        int32_t* link = &list;
        while (*link != kEmpty) {
            const int32_t i = *link;
            Entry& e = m_entries[static_cast<size_t>(i)];
            if (drop(e)) {
                *link = e.next;
                e.next = m_free;
                m_free = i;
            } else {
                link = &e.next;
            }
        }
    }

    void remove(List& list, const CollisionBody* partner) {
        removeIf(list, [partner](const Entry& e) { return e.partner == partner; });
    }

    template <class Visit>
    void forEach(List list, Visit visit) const {
        for (int32_t i = list; i != kEmpty; i = m_entries[static_cast<size_t>(i)].next)
            visit(m_entries[static_cast<size_t>(i)]);
    }

private:
    std::vector<Entry> m_entries;
    int32_t m_free = kEmpty;
};

} // namespace platform::physics
