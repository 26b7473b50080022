#pragma once

#include "TQGroup.h"
#include "TQOidTable.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

// The catalog's categories, walked in ascending OID order, with an index by OID beside
// the ordered map. The map's nodes lie wherever the heap put them, so a thousand
// look-ups (the targets of a configuration's buttons, a category list's parent walks)
// were a thousand walks of scattered nodes; the index answers each with one slot of a
// table, as category OIDs come from their own counter and lie close together. Every
// change of the map goes through here, so the index never lags behind it; the map's
// nodes never move, so an indexed position stays valid until its category is erased.
class CTQGroupMap {
    using Map = std::map<uint32_t, CTQGroup>;

public:
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;
    using value_type = Map::value_type;

    CTQGroupMap() = default;
    // A copy's index would point into the original's nodes.
    CTQGroupMap(const CTQGroupMap&) = delete;
    CTQGroupMap& operator=(const CTQGroupMap&) = delete;

    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }
    size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }

    iterator find(uint32_t oid) {
        const iterator* at = m_index.Find(oid);
        return at ? *at : m_map.end();
    }
    const_iterator find(uint32_t oid) const {
        const iterator* at = m_index.Find(oid);
        return at ? const_iterator(*at) : m_map.end();
    }
    bool contains(uint32_t oid) const { return m_index.Contains(oid); }
    CTQGroup& at(uint32_t oid) { return Indexed(oid)->second; }
    const CTQGroup& at(uint32_t oid) const { return Indexed(oid)->second; }

    std::pair<iterator, bool> emplace(uint32_t oid, CTQGroup group) {
        const auto placed = m_map.emplace(oid, std::move(group));
        if (placed.second)
            m_index.Set(oid, placed.first);
        return placed;
    }
    template <class Group> std::pair<iterator, bool> insert_or_assign(uint32_t oid, Group&& group) {
        const auto placed = m_map.insert_or_assign(oid, std::forward<Group>(group));
        if (placed.second)
            m_index.Set(oid, placed.first);
        return placed;
    }
    size_t erase(uint32_t oid) {
        m_index.Erase(oid);
        return m_map.erase(oid);
    }
    void clear() {
        m_map.clear();
        m_index.Clear();
    }
    // Room in the index for this many categories, so that loading them in OID order never
    // moves it.
    void reserve(size_t groups) { m_index.Reserve(groups); }

private:
    // The category's position; std::out_of_range, as the map's own at() throws, for an
    // unknown OID.
    iterator Indexed(uint32_t oid) const {
        const iterator* at = m_index.Find(oid);
        if (!at)
            throw std::out_of_range("unknown category " + std::to_string(oid));
        return *at;
    }

    Map m_map;
    CTQOidTable<iterator> m_index;
};
