#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Records keyed by OID, walked in ascending OID order. OIDs are handed out by counters, so
// they lie close together: a table indexed by OID answers in constant time for a million
// records. An OID far above the number of records (a damaged or hand-made one near 2^32)
// goes into an ordered map instead, so that it can never size the table to billions of
// slots. Every OID of the map lies above the table's last slot.
template <class T> class CTQOidTable {
public:
    template <bool Const> class Iterator;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    T* Find(uint32_t oid) { return const_cast<T*>(std::as_const(*this).Find(oid)); }
    const T* Find(uint32_t oid) const {
        if (oid < m_dense.size())
            return m_dense[oid] ? &*m_dense[oid] : nullptr;
        auto it = m_sparse.find(oid);
        return it == m_sparse.end() ? nullptr : &it->second;
    }
    bool Contains(uint32_t oid) const { return Find(oid) != nullptr; }

    // Inserts the record or replaces the one of the same OID.
    T& Set(uint32_t oid, T record) {
        if (T* present = Find(oid)) {
            *present = std::move(record);
            return *present;
        }
        ++m_count;
        if (oid >= m_dense.size() && DenseReach() > oid)
            Grow(size_t(oid) + 1);
        if (oid < m_dense.size())
            return m_dense[oid].emplace(std::move(record));
        return m_sparse.insert_or_assign(oid, std::move(record)).first->second;
    }

    bool Erase(uint32_t oid) {
        if (oid < m_dense.size()) {
            if (!m_dense[oid])
                return false;
            m_dense[oid].reset();
        } else if (m_sparse.erase(oid) == 0) {
            return false;
        }
        --m_count;
        return true;
    }

    // Room for this many records at OIDs 1 upwards, so that loading them in OID order
    // never moves the table.
    void Reserve(size_t records) { m_dense.reserve(records + 1); }

    void Clear() {
        m_dense.clear();
        m_dense.shrink_to_fit();
        m_sparse.clear();
        m_count = 0;
    }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

    // The largest OID held; 0 when the table is empty.
    uint32_t LastOid() const {
        if (!m_sparse.empty())
            return m_sparse.rbegin()->first;
        for (size_t i = m_dense.size(); i-- > 0;)
            if (m_dense[i])
                return uint32_t(i);
        return 0;
    }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, End); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, End); }

    // Walks (OID, record) pairs in ascending OID order.
    template <bool Const> class Iterator {
        using Table = std::conditional_t<Const, const CTQOidTable, CTQOidTable>;
        using Record = std::conditional_t<Const, const T, T>;
        using SparseIt = std::conditional_t<Const, typename std::map<uint32_t, T>::const_iterator,
                                            typename std::map<uint32_t, T>::iterator>;

    public:
        using value_type = std::pair<uint32_t, Record&>;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iterator(Table* table, size_t slot) : m_table(table), m_slot(slot) {
            if (slot == End) {
                m_sparse = table->m_sparse.end();
                return;
            }
            m_sparse = table->m_sparse.begin();
            SkipHoles();
        }
        value_type operator*() const {
            if (m_slot < m_table->m_dense.size())
                return {uint32_t(m_slot), *m_table->m_dense[m_slot]};
            return {m_sparse->first, m_sparse->second};
        }
        Iterator& operator++() {
            if (m_slot < m_table->m_dense.size()) {
                ++m_slot;
                SkipHoles();
            } else {
                ++m_sparse;
            }
            return *this;
        }
        bool operator==(const Iterator& other) const {
            return Position() == other.Position() && m_sparse == other.m_sparse;
        }

    private:
        size_t Position() const { return std::min(m_slot, m_table->m_dense.size()); }
        void SkipHoles() {
            while (m_slot < m_table->m_dense.size() && !m_table->m_dense[m_slot])
                ++m_slot;
        }
        Table* m_table;
        size_t m_slot;
        SparseIt m_sparse;
    };

private:
    static constexpr size_t End = ~size_t(0);
    // Slots may run ahead of the records by this much: holes left by removed records and
    // counters raised over damaged keys cost at most about twice the records.
    static constexpr size_t Slack = 4096;

    size_t DenseReach() const { return 2 * (m_count + 1) + Slack; }

    void Grow(size_t length) {
        m_dense.resize(length);
        while (!m_sparse.empty() && m_sparse.begin()->first < m_dense.size()) {
            auto node = m_sparse.extract(m_sparse.begin());
            m_dense[node.key()].emplace(std::move(node.mapped()));
        }
    }

    std::vector<std::optional<T>> m_dense;
    std::map<uint32_t, T> m_sparse;
    size_t m_count = 0;
};
