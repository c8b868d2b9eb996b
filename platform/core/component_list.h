// A list of components kept in creation order (by each component's order key), that can be walked
// while the walk's own callbacks add and remove members: the walk finds its place again by key.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/core/component.h"

namespace platform::core {

class ComponentList {
public:
    // Adds `c` at its place in creation order; a member already present stays once. Appending (a
    // new component) and coming back to the place it left (re-enabled) cost no shifting.
    void insert(Component& c) {
        const uint64_t key = c.order();
        // Empty slots are used up before the list grows: a member coming back allocates nothing.
        if (m_holes > 0 && m_slots.size() == m_slots.capacity() && !contains(c)) pack();
        if (m_slots.empty() || m_slots.back().key < key) {
            m_slots.push_back({key, &c});
        } else {
            auto at = lowerBound(key);
            const size_t index = static_cast<size_t>(at - m_slots.begin());
            if (at != m_slots.end() && at->key == key) {
                if (at->member == &c) return;
                at->member = &c; // its own slot, left empty when it was removed
                --m_holes;
            } else {
                m_slots.insert(at, {key, &c});
            }
            m_front = std::min(m_front, index);
        }
        ++m_size;
        ++m_version;
    }
    // Removes `c` if it is a member. Its slot is left empty (so walks keep their place) until
    // empty slots outnumber members, when the list is packed: removal costs O(log n) amortised.
    void remove(const Component& c) {
        auto at = lowerBound(c.order());
        if (at == m_slots.end() || at->member != &c) return;
        at->member = nullptr;
        --m_size;
        ++m_holes;
        while (m_front < m_slots.size() && !m_slots[m_front].member) ++m_front;
        if (m_holes > kPackAfter && m_holes > m_size) pack();
    }
    bool contains(const Component& c) const {
        auto at = std::lower_bound(m_slots.begin(), m_slots.end(), c.order(),
                                   [](const Slot& s, uint64_t k) { return s.key < k; });
        return at != m_slots.end() && at->member == &c;
    }
    // Counts one more component that may become a member, and keeps room for every such one:
    // a member joining later (first enabled long after it was made) then allocates nothing.
    void reserveOne() {
        ++m_room;
        if (m_slots.capacity() < m_room) m_slots.reserve(std::max(m_room, 2 * m_slots.capacity()));
    }
    // A component counted by reserveOne is gone for good; the room it had stays for the next.
    void releaseOne() {
        if (m_room > 0) --m_room;
    }
    // Components counted by reserveOne and not released.
    size_t room() const { return m_room; }
    // Slots the list holds without growing.
    size_t capacity() const { return m_slots.capacity(); }
    void clear() {
        m_slots.clear();
        m_room = 0;
        m_size = 0;
        m_holes = 0;
        m_front = 0;
        ++m_version;
    }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The member first in creation order, or null.
    Component* first() const { return m_front < m_slots.size() ? m_slots[m_front].member : nullptr; }

    // Calls `fn` on each member in order whose key is below `limit`, as the list stands when the
    // walk reaches it: members added ahead of the walk are visited, members removed are not.
    template <class F>
    void forEachBelow(uint64_t limit, F&& fn) {
        Cursor cursor;
        while (Component* c = next(cursor)) {
            if (c->order() >= limit) return;
            fn(*c);
        }
    }

    // A place in a walk: the last key visited, and where it was while no slot moved.
    struct Cursor {
        size_t index = 0;
        uint64_t version = 0;
        uint64_t lastKey = 0;
        bool begun = false;
    };
    // The member after the cursor's (the first if it has not begun), or null at the end.
    Component* next(Cursor& cursor) const {
        if (!cursor.begun) {
            cursor.index = m_front;
        } else if (cursor.version != m_version) {
            auto at = std::upper_bound(m_slots.begin(), m_slots.end(), cursor.lastKey,
                                       [](uint64_t k, const Slot& s) { return k < s.key; });
            cursor.index = static_cast<size_t>(at - m_slots.begin());
        }
        cursor.version = m_version;
        while (cursor.index < m_slots.size()) {
            const Slot& s = m_slots[cursor.index++];
            if (!s.member) continue;
            cursor.lastKey = s.key;
            cursor.begun = true;
            return s.member;
        }
        return nullptr;
    }

private:
    struct Slot {
        uint64_t key;      // the member's order, kept while the slot is empty
        Component* member; // null once removed
    };
    static constexpr size_t kPackAfter = 16;

    std::vector<Slot>::iterator lowerBound(uint64_t key) {
        return std::lower_bound(m_slots.begin(), m_slots.end(), key, [](const Slot& s, uint64_t k) { return s.key < k; });
    }
    void pack() {
        std::erase_if(m_slots, [](const Slot& s) { return s.member == nullptr; });
        m_holes = 0;
        m_front = 0;
        ++m_version; // slots moved: walks find their place again by key
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;  // members
    size_t m_holes = 0; // empty slots
    size_t m_front = 0; // the first slot with a member, or the end
    size_t m_room = 0;  // possible members counted by reserveOne
    uint64_t m_version = 0;
};

// The members of a ComponentList that are of type T, walked safely (see ComponentList::next).
template <class T>
class ComponentRange {
public:
    explicit ComponentRange(const ComponentList* list) : m_list(list) {}

    class Iterator {
    public:
        Iterator(const ComponentList* list) : m_list(list) { advance(); }
        T& operator*() const { return static_cast<T&>(*m_current); }
        T* operator->() const { return static_cast<T*>(m_current); }
        Iterator& operator++() {
            advance();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return m_current == nullptr; }

    private:
        void advance() { m_current = m_list ? m_list->next(m_cursor) : nullptr; }
        const ComponentList* m_list;
        ComponentList::Cursor m_cursor;
        Component* m_current = nullptr;
    };

    Iterator begin() const { return Iterator(m_list); }
    std::default_sentinel_t end() const { return {}; }
    bool empty() const { return !m_list || m_list->empty(); }
    size_t size() const { return m_list ? m_list->size() : 0; }
    // The first member, or null.
    T* first() const { return m_list ? static_cast<T*>(m_list->first()) : nullptr; }

private:
    const ComponentList* m_list;
};

} // namespace platform::core
