/*
 * Reads, writes, numbers, lists and sorts the records kept in m_blob, using the table definitions
 * in m_tables to tell which slot belongs to which column. Writes run from AddRecord through
 * SetRecord to WriteRecord; reads run from GetColumn or SortRecords through GetRecord to
 * ReadSlots. A set has to be found by Lookup before its definition is used. m_recordOids caches,
 * per set, the OIDs in use and where the search for a new one starts; it is filled at the first
 * add and reset by a removal. Exceptions in the try blocks become result codes through Caught.
 */
#include "TQPropDB3X.h"

#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

#include <algorithm>

// The records of the property sets: one blob per record, the number of value values and
// the values in slot order; a column finds its value by its data index.

namespace {

constexpr uint32_t InitialStream = 65536;
constexpr uint32_t StreamGrowth = 4096;

// Data indexes are signed, so a negative one is ruled out before the cast to an unsigned size.
bool InRange(int32_t index, size_t count) {
    return index >= 0 && size_t(index) < count;
}

// Keeps a record's OID beside its cells, so that sorting moves both together.
struct SSortEntry {
    CTQPropDB3X::Record cells;
    uint32_t oid = 0;
};

// A descending item takes the converse order (b's value less than a's) so that the
// comparison stays a strict order for values of which neither is less.
bool Before(const std::vector<CTQPropDB3X::SSortItem>& items, const SSortEntry& a,
            const SSortEntry& b) {
    // The first item whose values differ decides; later ones only break ties. With the first item
    // ascending and the second descending, (1, 7) comes before (1, 5): the first values are equal,
    // and 5 < 7 holds in the converse order.
    for (const auto& item : items) {
        if (item.column >= a.cells.size() || item.column >= b.cells.size())
            continue;
        const CTQProperty& x = a.cells[item.column].value;
        const CTQProperty& y = b.cells[item.column].value;
        if (!(x == y))
            return item.ascending ? x < y : y < x;
    }
    return false;
}

} // namespace

// Writes null values too, since a value's place in the stream is its slot number. There is no type
// check and no notification here: SetRecord adds both, while ShiftRecords calls this directly.
uint32_t CTQPropDB3X::WriteRecord(uint32_t set, uint32_t oid,
                                  const std::vector<CTQProperty>& values) {
    CTQMemFile stream(false, InitialStream, StreamGrowth);
    stream << uint32_t(values.size());
    for (const CTQProperty& value : values)
        stream << value;
    return m_blob.Set(RecordKey(set, oid), stream.GetBuffer(), uint32_t(stream.GetFileSize()), 0);
}

// Reads up to count values; a value that cannot be read is null and the next one is tried.
uint32_t CTQPropDB3X::ReadSlots(uint32_t set, uint32_t oid, size_t count,
                                std::vector<CTQProperty>& values) {
    values.assign(count, CTQProperty());
    const CQDLBlobDB::SSelector key = RecordKey(set, oid);
    uint32_t size = 0;
    if (const uint32_t code = m_blob.GetSize(key, size); code != TQErr::Ok)
        return code;
    CTQMemFile stream(false, InitialStream, StreamGrowth);
    // The buffer must have the blob's size before Get fills it.
    stream.SetSize(size);
    if (const uint32_t code = m_blob.Get(key, stream.GetBuffer()); code != TQErr::Ok)
        return code;
    stream.Rewind();
    uint32_t stored = 0;
    // The stored number is read to step past it. What bounds the loop is the caller's count and
    // the end of the blob.
    stream >> stored;
    for (size_t i = 0; i < count; ++i) {
        int64_t at = 0;
        stream.GetFilePosition(at);
        // A blob may hold fewer values than the set now has columns. With 3 stored and a count of
        // 5, slots 3 and 4 stay null and the call still succeeds.
        if (at >= int64_t(size))
            break;
        try {
            stream >> values[i];
        } catch (...) {
            Caught(__LINE__);
            values[i] = CTQProperty();
        }
    }
    return TQErr::Ok;
}

uint32_t CTQPropDB3X::GetRecord(uint32_t set, uint32_t oid, Record& cells) {
    uint32_t code = OpenCheck();
    if (code != TQErr::Ok)
        return code;
    try {
        code = Lookup(m_tables, set);
        if (code != TQErr::Ok)
            return code;
        const auto& columns = m_tables.at(set).Columns();
        if (cells.size() != columns.size())
            cells.assign(columns.size(), STQPropColumnData());
        // Callers may pass in cells that were used before; clearing them keeps an old value from
        // showing up as part of this record.
        for (STQPropColumnData& cell : cells)
            cell = STQPropColumnData();
        for (const auto& column : columns) {
            if (InRange(column.dataIndex, cells.size()))
                cells[size_t(column.dataIndex)].coid = column.columnOid;
        }
        std::vector<CTQProperty> values;
        code = ReadSlots(set, oid, columns.size(), values);
        if (code == TQErr::Ok) {
            // values has as many slots as there are columns, and so has cells, so the one range
            // check covers both.
            for (const auto& column : columns) {
                if (InRange(column.dataIndex, cells.size()))
                    cells[size_t(column.dataIndex)].value = values[size_t(column.dataIndex)];
            }
        }
    } catch (...) {
        code = Caught(__LINE__);
    }
    // An absent record is an ordinary answer for a caller that probes, so it is returned without
    // an error entry.
    if (code != TQErr::NotFound)
        LogError(code, __LINE__);
    return code;
}

// Reads the whole record and picks one cell from it. On failure, out holds the requested column
// OID and a null value.
uint32_t CTQPropDB3X::GetColumn(uint32_t set, uint32_t oid, uint32_t column,
                                STQPropColumnData& out) {
    out.coid = column;
    out.value = CTQProperty();
    uint32_t code = TQErr::Ok;
    try {
        code = Lookup(m_tables, set);
        Record cells;
        if (code == TQErr::Ok)
            code = GetRecord(set, oid, cells);
        Record::const_iterator found;
        if (code == TQErr::Ok)
            code =
                m_tables.at(set).GetColumnData(column, cells, found) ? TQErr::Ok : TQErr::NotFound;
        // found points into cells, so the cell is copied out while cells still exists.
        if (code == TQErr::Ok)
            out = *found;
    } catch (...) {
        code = Caught(__LINE__);
    }
    if (code != TQErr::NotFound)
        LogError(code, __LINE__);
    return code;
}

bool CTQPropDB3X::HasRecord(uint32_t set, uint32_t oid) const {
    if (!m_blob.IsOpen()) {
        LogError(CTQPropDB::ErrNotOpen, __LINE__);
        return false;
    }
    if (!m_tables.contains(set)) {
        LogInfoCode(TQErr::NotFound, 2, __LINE__);
        return false;
    }
    return m_blob.HasRecord(RecordKey(set, oid));
}

// A cell whose value has another type than its column is refused before anything is
// written: storing the record without it would silently drop the caller's value.
uint32_t CTQPropDB3X::SetRecord(uint32_t set, uint32_t oid, const Record& cells) {
    // Does not ask whether the record exists, which lets AddRecord create records through it. An
    // add therefore raises the changed notification as well.
    LogInfo(u"+ Setting record", 4);
    if (!m_blob.IsOpen()) {
        LogInfoCode(CTQPropDB::ErrNotOpen, 2, __LINE__);
        return CTQPropDB::ErrNotOpen;
    }
    uint32_t code = WriteCheck();
    if (code != TQErr::Ok)
        return code;
    try {
        code = Lookup(m_tables, set);
        if (code == TQErr::Ok) {
            const auto& columns = m_tables.at(set).Columns();
            // Too few cells are logged but do not stop the write; the slots without a cell are
            // stored as null.
            if (cells.size() < columns.size())
                LogError(ErrInsufficientData, __LINE__);
            std::vector<CTQProperty> values(columns.size());
            for (const auto& column : columns) {
                // cells comes from the caller and values is sized by the columns, so the index has
                // to fit both.
                if (!InRange(column.dataIndex, cells.size()) ||
                    !InRange(column.dataIndex, columns.size()))
                    continue;
                const CTQProperty& value = cells[size_t(column.dataIndex)].value;
                // Null is accepted for a column of any type.
                if (!value.IsNull() && value.GetType() != column.valueType) {
                    code = ErrDataType;
                    break;
                }
                values[size_t(column.dataIndex)] = value;
            }
            if (code == TQErr::Ok)
                code = WriteRecord(set, oid, values);
        }
    } catch (...) {
        code = Caught(__LINE__);
    }
    LogError(code, __LINE__);
    LogInfo(u"- Done", 4);
    if (code == TQErr::Ok)
        DoNotify(EPropDBMessage::PDBN_RECORD_CHANGED, set, oid);
    return code;
}

// The next OID of the set: a given one is taken as it is; otherwise the lowest one above
// the last handed out that is neither known nor stored.
uint32_t CTQPropDB3X::NextRecordOid(uint32_t set, uint32_t& oid, bool useGiven) {
    SRecordOids& entry = m_recordOids[set];
    // An empty vector means that the set's OIDs have not been loaded, or were dropped by
    // RemoveRecord.
    if (entry.oids.Size() == 0) {
        std::vector<uint32_t> listed;
        if (const uint32_t code = m_blob.GetOids(RecordKey(set, 0).Selector, listed, false);
            code != TQErr::Ok)
            return code;
        entry.oids = CBitVector(listed);
        if (entry.oids.Size() == 0)
            entry.oids.Init(32);
        // The search starts one above this, so generated OIDs begin at 2. With 2 and 4 stored, the
        // next one is 3.
        entry.lastOid = 1;
    }
    // If the given OID is already taken, the search below picks another, and the caller finds it
    // in oid.
    if (useGiven && !entry.oids.Test(oid)) {
        entry.oids.Set(oid, 32);
        return TQErr::Ok;
    }
    oid = entry.lastOid + 1;
    // A generated OID is not entered in the vector; once its record is stored, the blob lookup is
    // what excludes it.
    while (entry.oids.Test(oid) || m_blob.HasRecord(RecordKey(set, oid)))
        ++oid;
    return TQErr::Ok;
}

uint32_t CTQPropDB3X::AddRecord(uint32_t set, uint32_t& oid, const Record& cells, bool useGiven) {
    return RunChange(
        u"+ Adding record", 4,
        [&]() -> uint32_t {
            uint32_t code = Lookup(m_tables, set);
            if (code == TQErr::Ok)
                code = NextRecordOid(set, oid, useGiven);
            if (code == TQErr::Ok)
                code = SetRecord(set, oid, cells);
            if (code != TQErr::Ok)
                return code;
            // The start of the search moves only after the record is stored, so a generated OID
            // whose store failed can be handed out again. A given OID of 10 with lastOid at 1 sets
            // it to 11, and the next search begins at 12.
            SRecordOids& entry = m_recordOids[set];
            if (!useGiven)
                entry.lastOid = oid;
            else if (oid >= entry.lastOid)
                entry.lastOid = oid + 1;
            return code;
        },
        [&] { DoNotify(EPropDBMessage::PDBN_RECORD_ADDED, set, oid); });
}

uint32_t CTQPropDB3X::RemoveRecord(uint32_t set, uint32_t oid) {
    LogInfo(u"+ Removing Record", 4);
    uint32_t code = OpenCheck();
    if (code == TQErr::Ok)
        code = WriteCheck();
    if (code != TQErr::Ok)
        return code;
    try {
        code = Lookup(m_tables, set);
        if (code == TQErr::Ok) {
            // Dropping the cached OIDs makes the next add reload them from the blob and search
            // from the start, so a removed OID can be used again.
            if (const auto it = m_recordOids.find(set); it != m_recordOids.end())
                it->second = SRecordOids();
            code = m_blob.Remove(RecordKey(set, oid));
        }
    } catch (...) {
        code = Caught(__LINE__);
    }
    if (code != TQErr::NotFound)
        LogError(code, __LINE__);
    LogInfo(u"- Done", 4);
    if (code == TQErr::Ok)
        DoNotify(EPropDBMessage::PDBN_RECORD_REMOVED, set, oid);
    return code;
}

uint32_t CTQPropDB3X::GetRecordCount(uint32_t set, uint32_t& count) {
    count = 0;
    if (const uint32_t code = OpenCheck(); code != TQErr::Ok)
        return code;
    // Only the selector part of the key matters here, so the OID of 0 is a filler. The set is not
    // looked up in m_tables.
    const uint16_t selector = RecordKey(set, 0).Selector;
    return m_blob.GetNumberOfRecords(selector, count);
}

uint32_t CTQPropDB3X::SortRecords(const CTQTable3X& table, std::vector<uint32_t>& oids,
                                  const std::vector<SSortItem>& items) {
    // Works on a copy of the items, because the column OIDs in them are replaced by slot indexes,
    // which is what Before expects.
    std::vector<SSortItem> values = items;
    for (SSortItem& item : values) {
        CTQTable3X::STQColumn column;
        item.column = table.GetColumn(item.column, column) && column.dataIndex >= 0
                          ? uint32_t(column.dataIndex)
                          : 0;
    }
    // All records are loaded before the sort. If one cannot be read, the function returns with
    // oids still in its old order.
    std::vector<SSortEntry> entries(oids.size());
    for (size_t i = 0; i < oids.size(); ++i) {
        entries[i].oid = oids[i];
        if (const uint32_t code = GetRecord(table.Properties().oid, oids[i], entries[i].cells);
            code != TQErr::Ok)
            return code;
    }
    // Being stable, the sort leaves records that are equal in all items in the order the blob
    // listed them.
    std::stable_sort(entries.begin(), entries.end(),
                     [&values](const auto& a, const auto& b) { return Before(values, a, b); });
    for (size_t i = 0; i < entries.size(); ++i)
        oids[i] = entries[i].oid;
    return TQErr::Ok;
}

uint32_t CTQPropDB3X::GetRecordOids(uint32_t set, std::vector<uint32_t>& oids,
                                    const std::vector<SSortItem>* sortItems) {
    uint32_t code = OpenCheck();
    if (code != TQErr::Ok)
        return code;
    try {
        code = Lookup(m_tables, set);
        if (code == TQErr::Ok)
            code = m_blob.GetOids(RecordKey(set, 0).Selector, oids, false);
        // Without sort items the OIDs stay in the order the blob gives them, and no record is
        // read.
        if (code == TQErr::Ok && sortItems && !sortItems->empty())
            code = SortRecords(m_tables.at(set), oids, *sortItems);
    } catch (...) {
        code = Caught(__LINE__);
    }
    LogError(code, __LINE__);
    return code;
}
