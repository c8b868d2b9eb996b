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
    // Adds `c` at its place in creation order; a member already present stays once.
    void insert(Component& c) {
        const uint64_t key = c.order();
        if (m_items.empty() || m_items.back()->order() < key) {
            m_items.push_back(&c);
        } else {
            auto at = lowerBound(key);
            if (at != m_items.end() && *at == &c) return;
            m_items.insert(at, &c);
        }
        ++m_version;
    }
    // Removes `c` if it is a member.
    void remove(const Component& c) {
        auto at = lowerBound(c.order());
        if (at == m_items.end() || *at != &c) return;
        m_items.erase(at);
        ++m_version;
    }
    bool contains(const Component& c) const {
        auto at = std::lower_bound(m_items.begin(), m_items.end(), c.order(),
                                   [](const Component* m, uint64_t k) { return m->order() < k; });
        return at != m_items.end() && *at == &c;
    }
    void clear() {
        m_items.clear();
        ++m_version;
    }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const std::vector<Component*>& items() const { return m_items; }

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

    // A place in a walk: the last key visited, and where it was while the list was unchanged.
    struct Cursor {
        size_t index = 0;
        uint64_t version = 0;
        uint64_t lastKey = 0;
        bool begun = false;
    };
    // The member after the cursor's (the first if it has not begun), or null at the end.
    Component* next(Cursor& cursor) const {
        if (cursor.begun && cursor.version != m_version) {
            auto at = std::upper_bound(m_items.begin(), m_items.end(), cursor.lastKey,
                                       [](uint64_t k, const Component* m) { return k < m->order(); });
            cursor.index = static_cast<size_t>(at - m_items.begin());
        }
        cursor.version = m_version;
        if (cursor.index >= m_items.size()) return nullptr;
        Component* c = m_items[cursor.index++];
        cursor.lastKey = c->order();
        cursor.begun = true;
        return c;
    }

private:
    std::vector<Component*>::iterator lowerBound(uint64_t key) {
        return std::lower_bound(m_items.begin(), m_items.end(), key,
                                [](const Component* m, uint64_t k) { return m->order() < k; });
    }

    std::vector<Component*> m_items;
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
    T* first() const { return empty() ? nullptr : static_cast<T*>(m_list->items().front()); }

private:
    const ComponentList* m_list;
};

} // namespace platform::core
