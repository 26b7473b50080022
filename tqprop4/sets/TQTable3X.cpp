/*
 * Writes the definition of a set to a binary stream and reads it back. Write puts the columns out
 * in OID order, with display order and slot as fields of their own; Read also takes older
 * versions, fills in what they lack and then sorts by display order. WriteColumn and ReadColumn
 * must keep the same field order, and a further field needs a higher version and a test for it in
 * reading.
 */
#include "TQTable3X.h"

#include "TQException.h"
#include "TQFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <algorithm>

namespace {

constexpr uint16_t StoredVersion = 4;
// The fewest bytes one stored column can take (every text an empty narrow string): a
// damaged column count is refused before anything is allocated for it.
constexpr int64_t MinimumColumnBytes = 62;

void WriteColumn(CTQFile& file, const STQTable3XColumn& c) {
    file << c.columnOid << int32_t(c.valueType) << c.name << c.description << c.referencedSet
         << c.referencedColumn << c.defaultValue << c.displayHint << c.format << c.currencySymbol
         << c.displayOrder << c.dataIndex;
}

STQTable3XColumn ReadColumn(CTQFile& file, uint16_t version, int32_t position) {
    STQTable3XColumn c;
    int32_t type = 0;
    file >> c.columnOid >> type;
    c.valueType = CTQProperty::EType(type);
    file.ReadWString(c.name);
    file.ReadWString(c.description);
    file >> c.referencedSet >> c.referencedColumn >> c.defaultValue >> c.displayHint;
    file.ReadWString(c.format);
    file.ReadWString(c.currencySymbol);
    // Stands in where the version lacks these fields or holds a negative value: the third column
    // in the file gets order 2 and slot 2.
    c.displayOrder = position;
    c.dataIndex = position;
    if (version >= 3) {
        file >> c.displayOrder;
        if (c.displayOrder < 0)
            c.displayOrder = position;
    }
    if (version >= 4) {
        file >> c.dataIndex;
        if (c.dataIndex < 0)
            c.dataIndex = position;
    }
    return c;
}

void CheckColumnCount(CTQFile& file, uint32_t count) {
    int64_t position = 0;
    file.GetFilePosition(position);
    // The product is taken in 64 bits: 4,294,967,295 columns would need 266,287,972,290 bytes,
    // which 32 bits cannot hold.
    if (int64_t(count) * MinimumColumnBytes > file.GetFileSize() - position)
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
}

} // namespace

void CTQTable3X::Write(CTQFile& file) const {
    // Sorting pointers leaves the table's own column order alone, as this const method must.
    std::vector<const STQTable3XColumn*> sorted;
    sorted.reserve(m_data.columns.size());
    for (const STQTable3XColumn& c : m_data.columns)
        sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->columnOid < b->columnOid; });
    file << StoredVersion << m_data.oid << m_data.name << m_data.description
         << uint32_t(sorted.size());
    for (const STQTable3XColumn* c : sorted)
        WriteColumn(file, *c);
    file << m_data.stored;
}

void CTQTable3X::Read(CTQFile& file) {
    m_data.columns.clear();
    uint16_t version = 0;
    uint32_t count = 0;
    file >> version >> m_data.oid;
    file.ReadWString(m_data.name);
    file.ReadWString(m_data.description);
    file >> count;
    CheckColumnCount(file, count);
    m_data.columns.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        m_data.columns.push_back(ReadColumn(file, version, int32_t(i)));
    // Version 1 has no such flag, so false stands for it.
    m_data.stored = false;
    if (version > 1)
        file >> m_data.stored;
    // Columns of equal order keep their sequence from the file. Orders 0, 4, 4, 9 then become 0,
    // 1, 2, 3, while the slots are not touched.
    std::stable_sort(m_data.columns.begin(), m_data.columns.end(),
                     [](const auto& a, const auto& b) { return a.displayOrder < b.displayOrder; });
    int32_t order = 0;
    for (STQTable3XColumn& c : m_data.columns)
        c.displayOrder = order++;
}

CTQFile& operator<<(CTQFile& file, const CTQTable3X& table) {
    table.Write(file);
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQTable3X& table) {
    table.Read(file);
    return file;
}
