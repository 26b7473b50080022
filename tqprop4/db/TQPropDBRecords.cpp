/*
 * Stores, changes, deletes and reads the records of a property database, kept in a table with one
 * row per cell: toid names the set, foid the record and coid the column. AddRecord and
 * RemoveRecord run their SQL through RunWriter and InTransaction and notify once the result is Ok;
 * SetRecord ends in AddRecord. GetRecord fills one entry per column of the set, and GetColumn and
 * SortRecords build on it. The image set can also be read whole into m_bulk, which GetBulkRecords
 * hands out and refills when it is missing or a rollback has happened since.
 */
#include "TQPropDB.h"

#include "PropDBSql.h"
#include "TQPropStatements.h"

#include "KSBlob.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQResultCodes.h"
#include "StatementReset.h"
#include "TQSQLite.h"

#include <algorithm>
#include <unordered_map>

namespace {

using namespace propdb;

// CTQPropStatements knows a text by its address, so the statements kept there must be asked for
// through these constants: an equal text at another address would be compiled and kept a second
// time.
constexpr char16_t InsertCell[] =
    u"INSERT OR REPLACE INTO tqtpd (foid,toid,coid,data) VALUES (?1,?2,?3,?4)";
// Picks the record number inside the insert itself. With 7 as the set's highest foid the row gets
// 8; in a set without rows MAX gives NULL, NULL+1 stays NULL, and IFNULL turns it into 1.
// Parameters start at ?2 so that set, column and data keep the positions they have in InsertCell.
constexpr char16_t InsertCellNewRecord[] =
    u"INSERT OR REPLACE INTO tqtpd (foid,toid,coid,data) VALUES (IFNULL((SELECT MAX(foid)+1 FROM "
    u"tqtpd WHERE toid = ?2),1),?2,?3,?4)";
constexpr char16_t SelectNewRecord[] = u"SELECT MAX(foid) FROM tqtpd WHERE toid = ?2";
constexpr char16_t DeleteRecord[] = u"DELETE FROM tqtpd WHERE toid = ?1 AND foid = ?2";
constexpr char16_t SelectRecord[] =
    u"SELECT data,coid from tqtpd WHERE toid = ?1 AND foid = ?2 ORDER by coid ASC";
constexpr char16_t SelectHasRecord[] = u"SELECT oid FROM tqtpd WHERE toid = ?1 AND foid = ?2";
constexpr char16_t SelectRecordCount[] = u"SELECT COUNT(DISTINCT foid) FROM tqtpd WHERE toid = ?1";
constexpr char16_t SelectRecordOids[] =
    u"SELECT DISTINCT foid FROM tqtpd WHERE toid = ?1 ORDER BY oid";
// FillBulkCache relies on the order by foid: it takes a change of foid to mean that the previous
// record is complete.
constexpr char16_t SelectBulk[] = u"SELECT foid,coid,data from tqtpd WHERE toid = ?1 ORDER by foid "
                                  u"ASC, toid ASC, coid ASC";

QString Sql(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Positions of the set's columns in its records.
std::unordered_map<uint32_t, size_t> ColumnPositions(const CTQTable& set) {
    std::unordered_map<uint32_t, size_t> positions;
    const auto& columns = set.Columns();
    // Should a column OID occur twice, emplace keeps the first position.
    for (size_t i = 0; i < columns.size(); ++i)
        positions.emplace(columns[i].columnOid, i);
    return positions;
}

// One record of a sorted list: its cells and its number; the items name cell positions.
struct SRecordEntry {
    CTQPropDB::Record cells;
    uint32_t record = 0;
};

// Whether a comes before b. A descending item puts b's smaller value first; taking the
// converse ordering (rather than negating "a < b") keeps the comparison a strict order
// for values neither of which is less than the other.
bool Before(const std::vector<CTQPropDB::SSortItem>& items, const SRecordEntry& a,
            const SRecordEntry& b) {
    for (const auto& item : items) {
        // An item whose position lies outside either record decides nothing, and the next item is
        // tried.
        if (item.column >= a.cells.size() || item.column >= b.cells.size())
            continue;
        const CTQProperty& x = a.cells[item.column].value;
        const CTQProperty& y = b.cells[item.column].value;
        if (x == y)
            continue;
        // With x = 3 and y = 5 an ascending item gives 3 < 5, so a comes first; a descending one
        // gives 5 < 3, which is false, and the reverse call puts 5 in front.
        return item.ascending ? x < y : y < x;
    }
    // Records equal on every item must compare false in both directions; a true here would break
    // the ordering that std::stable_sort requires.
    return false;
}

} // namespace

// Gives the set's definition for reading, or null with the reason in code. On success code is left
// untouched, so callers set it to Ok beforehand.
const CTQTable* CTQPropDB::ReadableSet(uint32_t set, uint32_t& code) const {
    if (!IsOpen()) {
        LogError(ErrNotOpen, __LINE__);
        code = ErrNotOpen;
        return nullptr;
    }
    const CTQTable* table = FindSet(set);
    if (!table)
        code = Refuse(TQErr::NotFound, __LINE__).code;
    return table;
}

// Writes the given cells only: columns that are not in the list keep what is stored for them. A
// record of 0 asks for a new number, which is handed back through the reference. Nothing is undone
// here when a cell fails, so the call belongs inside a transaction, as in AddRecord. If no cell
// has a column OID, nothing is written and a record of 0 stays 0.
uint32_t CTQPropDB::WriteCells(uint32_t set, uint32_t& record, const Record& cells) {
    CStatement& given = CTQPropStatements::Instance().Get(this, m_db, InsertCell);
    CStatement fresh(m_db);
    CStatement number(m_db);
    for (const STQPropColumnData& cell : cells) {
        if (cell.coid == 0)
            continue;
        KSBlob blob;
        blob << cell.value;
        if (record != 0) {
            given.BindInt(1, record);
            given.BindInt(2, set);
            given.BindInt(3, cell.coid);
            given.BindBlob(4, &blob);
            if (const uint32_t rc = Run(given); rc != TQErr::Ok)
                return rc;
            continue;
        }
        // Reached for the first stored cell of a new record only. With 7 as the highest number,
        // this insert creates record 8, the query below reads 8 back into record, and the
        // remaining cells take the branch above with that number. Without reading it back, each
        // further cell would start a record of its own.
        fresh.Prepare(Sql(InsertCellNewRecord));
        fresh.BindInt(2, set);
        fresh.BindInt(3, cell.coid);
        fresh.BindBlob(4, &blob);
        if (const uint32_t rc = Run(fresh); rc != TQErr::Ok)
            return rc;
        number.Prepare(Sql(SelectNewRecord));
        number.BindInt(2, set);
        if (number.Execute() != SqliteRow)
            return CTQSQLite::SqlError;
        record = uint32_t(number.GetInt(0));
        number.Reset();
    }
    return TQErr::Ok;
}

// With useGiven false a new number is always chosen. With useGiven true the cells go to the number
// passed in, except that 0 still makes a new record.
uint32_t CTQPropDB::AddRecord(uint32_t set, uint32_t& record, const Record& cells, bool useGiven) {
    // Kept aside because record is a reference that the writer below overwrites.
    const uint32_t passedIn = record;
    const uint32_t code = RunWriter(u"+ Adding record", 4, [&]() -> SStep {
        if (!useGiven)
            record = 0;
        if (!FindSet(set))
            return Refuse(TQErr::NotFound, __LINE__);
        return InTransaction([&] { return WriteCells(set, record, cells); }, false);
    });
    if (code == TQErr::Ok)
        DoNotify(passedIn != 0 ? PDBN_RECORD_CHANGED : PDBN_RECORD_ADDED, set, record);
    return code;
}

uint32_t CTQPropDB::SetRecord(uint32_t set, uint32_t record, const Record& cells) {
    LogInformal(u"+ Setting record", 4, __LINE__);
    // Dropped before any check, so that even a refused call makes the next bulk read go to the
    // database again.
    ClearBulkCache();
    if (!IsOpen())
        return Refuse(ErrNotOpen, __LINE__).code;
    if (IsReadOnly()) {
        LogError(ErrReadOnly, __LINE__);
        return ErrReadOnly;
    }
    if (!FindSet(set))
        return Refuse(TQErr::NotFound, __LINE__).code;
    try {
        // AddRecord takes the number by reference and may change it, hence the local copy.
        uint32_t number = record;
        return AddRecord(set, number, cells, true);
    } catch (...) {
        LogException(__LINE__);
        const uint32_t code = TQCurrentExceptionCode();
        LogError(code, __LINE__);
        LogInformal(u"- Done", 4, __LINE__);
        return code;
    }
}

// A record exists only as its cell rows, so deleting every row with this set and number removes it
// whole.
uint32_t CTQPropDB::RemoveRecord(uint32_t set, uint32_t record) {
    const uint32_t code = RunWriter(u"+ Removing Record", 4, [&]() -> SStep {
        return InTransaction(
            [&]() -> uint32_t {
                // Every removed file removes its record: compiled once per database.
                CStatement& remove = CTQPropStatements::Instance().Get(this, m_db, DeleteRecord);
                const CStatementReset reset(&remove);
                remove.BindInt(1, set);
                remove.BindInt(2, record);
                return Run(remove);
            },
            false);
    });
    if (code == TQErr::Ok)
        DoNotify(PDBN_RECORD_REMOVED, set, record);
    return code;
}

// Fills out with one entry per column of the set, in the set's column order, whatever is stored.
// Columns without a stored cell, and records without any rows, come back as null values, so an Ok
// result does not prove that the record exists; HasRecord answers that.
uint32_t CTQPropDB::GetRecord(uint32_t set, uint32_t record, Record& out) {
    uint32_t code = TQErr::Ok;
    const CTQTable* table = ReadableSet(set, code);
    if (!table)
        return code;
    try {
        const auto& columns = table->Columns();
        if (out.size() != columns.size()) {
            out.clear();
            out.resize(columns.size());
        }
        // The caller may pass the same vector again for the next record, so old values are cleared
        // even when the size already fits; otherwise a missing cell would show the previous
        // record's value.
        for (size_t i = 0; i < columns.size(); ++i) {
            out[i].coid = columns[i].columnOid;
            out[i].value = CTQProperty();
        }
        CStatement& select = CTQPropStatements::Instance().Get(this, m_db, SelectRecord);
        const CStatementReset reset(&select);
        select.BindInt(1, set);
        select.BindInt(2, record);
        // Cells come in ascending column OID, the order of the entries: the search for
        // the next cell starts after the last one found.
        auto next = out.begin();
        int rc = select.Execute();
        for (; rc == SqliteRow; rc = select.Step()) {
            const auto coid = uint32_t(select.GetInt(1));
            const auto match = [coid](const STQPropColumnData& c) { return c.coid == coid; };
            // With columns 2, 5, 9 and cells 2 and 9, the second search starts at index 1 and
            // finds index 2. With columns stored as 5, 2, cell 2 is found at index 1 and next
            // reaches the end, so cell 5 is found only by the second search, over the entries
            // before next.
            auto it = std::find_if(next, out.end(), match);
            if (it == out.end()) {
                it = std::find_if(out.begin(), next, match);
                if (it == next)
                    continue; // a cell of a column the set no longer has
            }
            uint32_t size = 0;
            const void* bytes = select.GetBytes(0, size);
            ReadPropertyBytes(bytes, size, it->value);
            next = it + 1;
        }
        // A query that failed must not pass for a record with every cell empty.
        code = WalkResult(rc);
        if (code != TQErr::Ok)
            LogError(code, __LINE__);
    } catch (...) {
        LogException(__LINE__);
        code = TQCurrentExceptionCode();
        LogError(code, __LINE__);
    }
    return code;
}

// Reads the whole record to get one cell, so a caller that needs several columns does better with
// GetRecord. On failure out holds the column OID and a null value.
uint32_t CTQPropDB::GetColumn(uint32_t set, uint32_t record, uint32_t column,
                              STQPropColumnData& out) {
    out.value = CTQProperty();
    out.coid = column;
    if (!FindSet(set))
        return Refuse(TQErr::NotFound, __LINE__).code;
    Record cells;
    uint32_t code = GetRecord(set, record, cells);
    if (code == TQErr::Ok) {
        Record::const_iterator found;
        if (CTQTable::GetColumnData(column, cells, found))
            out = *found;
        else
            code = TQErr::NotFound;
    }
    if (code != TQErr::Ok && code != TQErr::NotFound)
        LogError(code, __LINE__);
    return code;
}

// One stored cell is enough for true. False also covers a closed database, an unknown set and a
// failed query, so it is no proof that the record is absent.
bool CTQPropDB::HasRecord(uint32_t set, uint32_t record) const {
    uint32_t code = TQErr::Ok;
    if (!ReadableSet(set, code))
        return false;
    try {
        CStatement& select = CTQPropStatements::Instance().Get(this, m_db, SelectHasRecord);
        const CStatementReset reset(&select);
        select.BindInt(1, set);
        select.BindInt(2, record);
        return select.Execute() == SqliteRow;
    } catch (...) {
        LogException(__LINE__);
        return false;
    }
}

// Counts distinct foid values because a record with five cells has five rows. The set is not
// looked up, so an OID without rows gives 0 and Ok.
uint32_t CTQPropDB::GetRecordCount(uint32_t set, uint32_t& count) {
    count = 0;
    if (!IsOpen()) {
        LogError(ErrNotOpen, __LINE__);
        return ErrNotOpen;
    }
    try {
        CStatement select(m_db);
        select.Prepare(Sql(SelectRecordCount));
        select.BindInt(1, set);
        // COUNT yields a row whenever the query runs: without one the number of records
        // is unknown, and callers such as a column's type change must not take it as 0.
        if (select.Execute() != SqliteRow)
            return CTQSQLite::SqlError;
        count = uint32_t(select.GetInt(0));
    } catch (...) {
        LogException(__LINE__);
        const uint32_t code = TQCurrentExceptionCode();
        LogError(code, __LINE__);
        return code;
    }
    return TQErr::Ok;
}

// Replaces the contents of records. If the set cannot be read they stay as passed in, and after a
// failed query they may hold part of the numbers, so the code must be checked first.
uint32_t CTQPropDB::GetRecordOids(uint32_t set, std::vector<uint32_t>& records,
                                  const std::vector<SSortItem>* sort) {
    uint32_t code = TQErr::Ok;
    const CTQTable* table = ReadableSet(set, code);
    if (!table)
        return code;
    try {
        records.clear();
        CStatement select(m_db);
        select.Prepare(Sql(SelectRecordOids));
        select.BindInt(1, set);
        int rc = select.Execute();
        for (; rc == SqliteRow; rc = select.Step())
            records.push_back(uint32_t(select.GetInt(0)));
        select.Reset();
        code = WalkResult(rc);
        // An empty list of items leaves the numbers in query order.
        if (code == TQErr::Ok && sort && !sort->empty())
            code = SortRecords(*table, records, *sort);
    } catch (...) {
        LogException(__LINE__);
        code = TQCurrentExceptionCode();
    }
    if (code != TQErr::Ok)
        LogError(code, __LINE__);
    return code;
}

// Loads every record in full with a query of its own before sorting, so the cost in time and
// memory grows with the whole set. If one record cannot be read, the list is emptied and that code
// returned.
uint32_t CTQPropDB::SortRecords(const CTQTable& set, std::vector<uint32_t>& records,
                                const std::vector<SSortItem>& sort) {
    const auto positions = ColumnPositions(set);
    std::vector<SSortItem> items = sort;
    // Callers name columns by OID while Before indexes cells. GetRecord lays cells out in column
    // order, so a column's position is also its cell's index. An OID the set lacks becomes
    // position 0, the first column.
    for (SSortItem& item : items) {
        const auto it = positions.find(item.column);
        item.column = it == positions.end() ? 0 : uint32_t(it->second);
    }
    const uint32_t setOid = set.Properties().oid;
    std::vector<SRecordEntry> entries(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        entries[i].record = records[i];
        if (const uint32_t code = GetRecord(setOid, records[i], entries[i].cells);
            code != TQErr::Ok) {
            records.clear();
            return code;
        }
    }
    // Merge sorting stays within bounds whatever the values, and keeps query order for
    // records equal on every item.
    std::stable_sort(entries.begin(), entries.end(),
                     [&items](const auto& a, const auto& b) { return Before(items, a, b); });
    for (size_t i = 0; i < entries.size(); ++i)
        records[i] = entries[i].record;
    return TQErr::Ok;
}

// A cache filled inside a transaction may hold rows that a rollback then took back, so a changed
// rollback count forces a new read. The result is null when the fill fails.
std::shared_ptr<const CTQPropDB::RecordMap> CTQPropDB::GetBulkRecords() {
    if (!m_bulk || (m_db && m_db->GetRollbackCount() != m_bulkRollbacks))
        FillBulkCache();
    return m_bulk;
}

void CTQPropDB::ClearBulkCache() {
    if (!m_bulk)
        return;
    CQDLogfileMethodTracker track(m_log, 10, u"CTQPropDB::ClearBulkCache", __LINE__, Source);
    // Readers holding the records keep them; the next call reads a new set.
    m_bulk.reset();
}

uint32_t CTQPropDB::FillBulkCache() {
    ClearBulkCache();
    CQDLogfileMethodTracker track(m_log, 5, u"CTQPropDB::FillBulkCache", __LINE__, Source);
    const uint32_t start = CQDLLogfile::TickCount();
    uint32_t code = TQErr::Ok;
    const CTQTable* images = ReadableSet(ImageSet, code);
    if (!images)
        return code;
    // Taken before the query runs, so a rollback that happens during the read makes the next
    // GetBulkRecords read again.
    m_bulkRollbacks = m_db ? m_db->GetRollbackCount() : 0;
    // Built aside and moved into m_bulk after Finish, so an exception midway never exposes a
    // half-built map.
    auto bulk = std::make_shared<RecordMap>();
    uint64_t bytes = 0;
    try {
        const auto positions = ColumnPositions(*images);
        std::vector<uint32_t> oids;
        std::vector<CTQProperty::EType> types;
        for (const auto& column : images->Columns()) {
            oids.push_back(column.columnOid);
            types.push_back(column.valueType);
        }
        bulk->Begin(std::move(oids), std::move(types));
        CStatement select(m_db);
        select.Prepare(Sql(SelectBulk));
        select.BindInt(1, ImageSet);
        uint32_t current = 0;
        bool stored = false;
        int rc = select.Execute();
        LogInformal(TQFormat(u"    %lu ms", CQDLLogfile::TickCount() - start), 4, __LINE__);
        for (; rc == SqliteRow; rc = select.Step()) {
            const auto foid = uint32_t(select.GetInt(0));
            // Zero means that no row has been seen yet; numbers chosen by InsertCellNewRecord
            // start at 1. For rows of records 3, 3, 4 the third row closes record 3 and makes 4
            // the current one.
            if (current == 0) {
                current = foid;
            } else if (foid != current) {
                bulk->EndRecord(current);
                current = foid;
                stored = true;
            }
            const auto position = positions.find(uint32_t(select.GetInt(1)));
            if (position == positions.end())
                continue;
            stored = false;
            uint32_t size = 0;
            const void* data = select.GetBytes(2, size);
            // A damaged cell must not cost the other records, nor leave the cache empty
            // so that every later call reads the whole set again: it reads as null.
            try {
                bytes += bulk->SetCell(position->second, data, size);
            } catch (const CTQException& e) {
                LogException(__LINE__);
                // The code is returned although the cache is still filled and served, so a result
                // other than Ok does not mean that m_bulk is empty.
                code = e.GetCode();
            }
        }
        if (!stored)
            bulk->EndRecord(current);
        bulk->Finish();
        m_bulk = std::move(bulk);
    } catch (...) {
        LogException(__LINE__);
        code = TQCurrentExceptionCode();
        // A partial cache would be served until the next write: leave none instead.
        m_bulk.reset();
    }
    if (code != TQErr::Ok && code != TQErr::NotFound)
        LogError(code, __LINE__);
    LogInformal(TQFormat(u"  FillBulkCache completed, %lu records fetched (%lu KB)",
                         uint32_t(m_bulk ? m_bulk->size() : 0), uint32_t(bytes / 1024)),
                4, __LINE__);
    return code;
}
