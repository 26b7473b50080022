#pragma once

#include "TQPropColumnData.h"

#include <QString>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// The records of one property set held in memory for the selection engine, ascending by
// record number, read like a map from record number to its cells (one per column, in
// the set's column order). A catalog of 1,000,000 images keeps them all, so the cells
// are held compactly: per cell its type and its 8 value bytes; texts and binary values
// once each in a shared store; currency symbols once each in a table. A record's cells
// become CTQProperty values only when they are asked for.
class CTQBulkRecords {
public:
    using Record = std::vector<STQPropColumnData>;
    using value_type = std::pair<uint32_t, Record>;

    // Visits the records in ascending order; a visited record is built on dereference.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CTQBulkRecords::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        struct SArrow {
            value_type entry;
            const value_type* operator->() const { return &entry; }
        };

        const_iterator() = default;
        value_type operator*() const { return {m_owner->RecordAt(m_row), m_owner->Cells(m_row)}; }
        SArrow operator->() const { return {**this}; }
        const_iterator& operator++() {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++m_row;
            return was;
        }
        bool operator==(const const_iterator& other) const { return m_row == other.m_row; }
        // The row of the record, for Value and RecordAt.
        size_t Row() const { return m_row; }

    private:
        friend class CTQBulkRecords;
        const_iterator(const CTQBulkRecords* owner, size_t row) : m_owner(owner), m_row(row) {}
        const CTQBulkRecords* m_owner = nullptr;
        size_t m_row = 0;
    };

    CTQBulkRecords();
    CTQBulkRecords(const CTQBulkRecords& other);
    CTQBulkRecords& operator=(const CTQBulkRecords& other);
    CTQBulkRecords(CTQBulkRecords&&) noexcept;
    CTQBulkRecords& operator=(CTQBulkRecords&&) noexcept;
    ~CTQBulkRecords();

    // Reading, as of a map.
    size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    size_t count(uint32_t record) const { return FindRow(record) < size() ? 1 : 0; }
    bool contains(uint32_t record) const { return count(record) != 0; }
    // Throws std::out_of_range for a record that is not held.
    Record at(uint32_t record) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator find(uint32_t record) const { return {this, FindRow(record)}; }

    // Reading one cell without building its record.
    size_t ColumnCount() const { return m_columnOids.size(); }
    uint32_t ColumnOid(size_t column) const { return m_columnOids[column]; }
    uint32_t RecordAt(size_t row) const { return m_records[row]; }
    // The row of a record; size() when it is not held.
    size_t FindRow(uint32_t record) const;
    CTQProperty Value(size_t row, size_t column) const;
    Record Cells(size_t row) const;

    // Filling: Begin names the columns and their value types, each record's cells are
    // given one by one, and EndRecord stores them under the record's number (cells not
    // given are null). Records come in ascending order; one at or below the last is
    // dropped. Finish gives back the room that filling needed.
    void Begin(std::vector<uint32_t> columnOids, std::vector<CTQProperty::EType> columnTypes);
    // The stored form of a cell's value; a stored null takes the column's type. Throws the
    // reader's CTQException for a damaged form, which leaves the cell as a null of the
    // column's type. Gives the byte count of the value's text or binary data.
    uint32_t SetCell(size_t column, const void* bytes, uint32_t size);
    void EndRecord(uint32_t record);
    void Finish();
    void clear();

private:
    struct SStore;
    // One cell as held: the value type (or Special), and the 8 value bytes, which for a
    // text or binary value name its place in the store.
    static constexpr uint8_t Special = 0xFF;

    bool DecodeStored(size_t column, const unsigned char* bytes, uint32_t size);
    void Keep(size_t column, const CTQProperty& value);
    void PutSymbol(size_t column, uint16_t symbol);
    uint16_t SymbolIndex(QStringView symbol);

    std::vector<uint32_t> m_columnOids;
    std::vector<CTQProperty::EType> m_columnTypes;
    std::vector<uint32_t> m_records;
    // Row-major: cell (row, column) at row * ColumnCount() + column.
    std::vector<uint8_t> m_types;
    std::vector<uint64_t> m_values;
    // Per column, the symbol of each row's cell; empty for a column without symbols.
    std::vector<std::vector<uint16_t>> m_symbols;
    std::vector<QString> m_symbolTable;
    // Values that do not fit the compact form, by cell index.
    std::unordered_map<uint64_t, CTQProperty> m_special;
    std::unique_ptr<SStore> m_store;

    // The record being filled.
    std::vector<uint8_t> m_rowTypes;
    std::vector<uint64_t> m_rowValues;
    std::vector<uint16_t> m_rowSymbols;
    std::vector<std::pair<size_t, CTQProperty>> m_rowSpecial;
};
