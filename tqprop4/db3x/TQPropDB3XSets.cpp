/*
 * Answers questions about property sets from the loaded map and carries out the changes to sets
 * and columns. Changes of whole sets go through RunChange, changes inside one set through
 * ChangeSet; a lambda checks the rules, edits the copy and returns a result code. For whole sets a
 * second lambda sends the notice. A column's OID names it for callers, while its dataIndex names
 * the slot where records keep its value, so the two are assigned apart and two columns must not
 * share a slot.
 */
#include "TQPropDB3X.h"

#include "TQResultCodes.h"

#include <algorithm>

// Property sets and their columns. Every change is made on a copy of the loaded schema,
// stored, and only then loaded into the live map.

namespace {

using Column = CTQTable3X::STQColumn;

// The pointer leads into the table's own column vector, so a push_back can end its validity. Null
// means that the set has no such column.
Column* FindColumn(CTQTable3X& table, uint32_t column) {
    auto& columns = table.Properties().columns;
    const auto it = std::find_if(columns.begin(), columns.end(),
                                 [column](const Column& c) { return c.columnOid == column; });
    return it == columns.end() ? nullptr : &*it;
}

// Names are compared with case, so "a" and "A" count as two names.
bool HasColumnNamed(const CTQTable3X& table, const QString& name) {
    const auto& columns = table.Columns();
    return std::any_of(columns.begin(), columns.end(),
                       [&name](const Column& c) { return c.name == name; });
}

// The column given as except is left out, so a column may keep its own slot. TableAddColumn
// numbers columns from 1, so 0 leaves none of them out.
bool DataIndexUsed(const CTQTable3X& table, int32_t index, uint32_t except) {
    const auto& columns = table.Columns();
    return std::any_of(columns.begin(), columns.end(), [&](const Column& c) {
        return c.columnOid != except && c.dataIndex == index;
    });
}

// The slot of a new column: the next one after the set's columns. A given slot that is
// unassigned or already taken would make two columns share their values.
int32_t NewDataIndex(const CTQTable3X& table, int32_t given) {
    // With two columns in slots 0 and 1, a given 0 is taken and the result is 2, the count.
    const auto count = int32_t(table.Columns().size());
    if (given >= 0 && given <= count && !DataIndexUsed(table, given, 0))
        return given;
    if (!DataIndexUsed(table, count, 0))
        return count;
    // Reached when the count itself is a used slot, as with two columns in slots 0 and 2: the
    // highest is 2 and the result is 3.
    int32_t highest = -1;
    for (const Column& c : table.Columns())
        highest = std::max(highest, c.dataIndex);
    return highest + 1;
}

} // namespace

uint32_t CTQPropDB3X::GetTables(std::vector<uint32_t>& oids) {
    LogInfo(u"+ Getting tables", 3);
    if (const uint32_t code = OpenCheck(); code != TQErr::Ok)
        return code;
    // Cleared only past the open check: on a closed database the caller's list stays as it was.
    oids.clear();
    for (const auto& entry : m_tables)
        oids.push_back(entry.first);
    LogInfo(u"- Done", 3);
    return TQErr::Ok;
}

uint32_t CTQPropDB3X::GetTable(CTQTable3X& table) {
    if (const uint32_t code = OpenCheck(); code != TQErr::Ok)
        return code;
    // The wanted OID comes in through the table itself, which is overwritten only when the set is
    // found.
    const auto it = m_tables.find(table.Properties().oid);
    if (it == m_tables.end())
        return TQErr::NotFound;
    table = it->second;
    return TQErr::Ok;
}

bool CTQPropDB3X::TableExists(const QString& name) const {
    return std::any_of(m_tables.begin(), m_tables.end(), [&name](const auto& entry) {
        return entry.second.Properties().name == name;
    });
}

uint32_t CTQPropDB3X::AddTable(CTQTable3X& table) {
    return RunChange(
        u"+ Adding table", 3,
        [&]() -> uint32_t {
            uint32_t code = TQErr::Ok;
            auto& p = table.Properties();
            if (!IsValidName(p.name)) {
                code = Refuse(CTQPropDB::ErrInvalidName, __LINE__);
            } else if (TableExists(p.name)) {
                code = Refuse(CTQPropDB::ErrNameExists, __LINE__);
            } else if (p.oid = 0; m_tables.size() >= MaxTables()) {
                // The condition's initializer has already set the OID to 0, so a set refused here
                // does not keep an earlier number.
                code = Refuse(ErrTooManyTables, __LINE__);
            } else {
                // The lowest free number is taken, so the OID of a removed set is given out again:
                // with 1000 and 1002 in use, the next set gets 1001.
                uint32_t oid = FirstSetOid;
                while (m_tables.contains(oid))
                    ++oid;
                // Must come before the table goes into the copy, because the stored definition
                // carries its own OID.
                p.oid = oid;
                TableMap copy = m_tables;
                copy.emplace(oid, table);
                code = StoreAndReload(copy);
            }
            return code;
        },
        [&] { DoNotify(EPropDBMessage::PDBN_TABLE_ADDED, table.Properties().oid, 0); });
}

uint32_t CTQPropDB3X::RemoveTable(uint32_t set) {
    return RunChange(
        u"+ Removing table", 3,
        [&]() -> uint32_t {
            uint32_t code = TQErr::Ok;
            TableMap copy = m_tables;
            code = Lookup(copy, set);
            for (const auto& [oid, table] : copy) {
                for (const Column& c : table.Columns()) {
                    // The set to be removed is scanned too, so a column that refers to its own set
                    // also blocks the removal. A set that was not found keeps that result.
                    if (code != TQErr::NotFound && c.valueType == CTQProperty::eReference &&
                        c.referencedSet == set)
                        code = Refuse(CTQPropDB::ErrReferenced, __LINE__);
                }
            }
            // The set's records share one selector of the blob file and go first; if that fails,
            // the schema is not touched.
            if (code == TQErr::Ok)
                code = m_blob.RemoveSelector(RecordKey(set, 0).Selector);
            if (code == TQErr::Ok) {
                // AddTable can give the same OID to a later set, which must not start with the
                // record numbers of this one.
                m_recordOids.erase(set);
                copy.erase(set);
                code = StoreAndReload(copy);
            }
            return code;
        },
        [&] { DoNotify(EPropDBMessage::PDBN_TABLE_REMOVED, set, 0); });
}

uint32_t CTQPropDB3X::RenameTable(uint32_t set, const QString& name) {
    // Set by the change and read by the notice: renaming a set to its present name succeeds, but
    // stores nothing and sends nothing.
    bool unchanged = false;
    return RunChange(
        u"+ Renaming Table", 3,
        [&]() -> uint32_t {
            uint32_t code = TQErr::Ok;
            TableMap copy = m_tables;
            const auto it = copy.find(set);
            if (it == copy.end()) {
                code = TQErr::NotFound;
            } else if (it->second.Properties().name == name) {
                unchanged = true;
            } else if (TableExists(name)) {
                code = Refuse(CTQPropDB::ErrNameExists, __LINE__);
            } else if (!IsValidName(name)) {
                code = Refuse(CTQPropDB::ErrInvalidName, __LINE__);
            } else {
                it->second.Properties().name = name;
                code = StoreAndReload(copy);
            }
            return code;
        },
        [&] {
            if (!unchanged)
                DoNotify(EPropDBMessage::PDBN_TABLE_CHANGED, set, 0);
        });
}

uint32_t CTQPropDB3X::TableGetColumn(uint32_t set, uint32_t column, CTQTable3X::STQColumn& out) {
    LogInfo(u"+ TableGetColumn", 3);
    CTQTable3X table(set);
    const uint32_t code = GetTable(table);
    if (code == TQErr::Ok && table.GetColumn(column, out))
        return TQErr::Ok;
    LogError(code, __LINE__);
    LogInfo(u"- Done", 3);
    return code;
}

uint32_t CTQPropDB3X::TableAddColumn(uint32_t set, CTQTable3X::STQColumn& column) {
    return ChangeSet(u"+ Adding Column", set, [&](CTQTable3X& table) -> uint32_t {
        if (table.Columns().size() >= MaxColumns())
            return Refuse(CTQPropDB::ErrTooManyColumns, __LINE__);
        if (HasColumnNamed(table, column.name))
            return Refuse(CTQPropDB::ErrNameExists, __LINE__);
        if (!IsValidName(column.name))
            return Refuse(CTQPropDB::ErrInvalidName, __LINE__);
        // The lowest free number from 1 up, so the OID of a removed column is used again.
        uint32_t oid = 1;
        while (FindColumn(table, oid))
            ++oid;
        // The caller learns the new OID; the slot chosen below goes only into the stored column.
        column.columnOid = oid;
        Column added = column;
        added.dataIndex = NewDataIndex(table, column.dataIndex);
        table.Properties().columns.push_back(added);
        return TQErr::Ok;
    });
}

uint32_t CTQPropDB3X::TableModifyColumn(uint32_t set, CTQTable3X::STQColumn& column) {
    return ChangeSet(u"+ Updating Column", set, [&](CTQTable3X& table) -> uint32_t {
        Column* stored = FindColumn(table, column.columnOid);
        if (!stored)
            return Refuse(TQErr::NotFound, __LINE__);
        // Stored values need not fit another type, so the type can change only while the set has
        // no records. A count that cannot be read is treated like records present.
        uint32_t records = 0;
        if (stored->valueType != column.valueType &&
            (GetRecordCount(set, records) != TQErr::Ok || records > 0))
            return CTQPropDB::ErrTypeChange;
        // The column keeps its slot unless the definition names another free one:
        // records are read and written by it. A slot beyond the column count is
        // never free: records hold one slot per column only.
        const auto slotCount = int32_t(table.Columns().size());
        // With three columns in slots 0 to 2, a wish for 5, for -1 or for the taken slot 1 leaves
        // the third column in slot 2.
        const int32_t slot = column.dataIndex >= 0 && column.dataIndex < slotCount &&
                                     !DataIndexUsed(table, column.dataIndex, column.columnOid)
                                 ? column.dataIndex
                                 : stored->dataIndex;
        *stored = column;
        // The assignment replaced the whole definition, slot included, so the slot worked out
        // beforehand is put in again.
        stored->dataIndex = slot;
        return TQErr::Ok;
    });
}

uint32_t CTQPropDB3X::RenameColumn(uint32_t set, uint32_t column, const QString& name) {
    return ChangeSet(u"+ Renaming Column", set, [&](CTQTable3X& table) -> uint32_t {
        Column* found = FindColumn(table, column);
        // The column itself takes part in this check, so giving it the name it already has ends in
        // ErrNameExists.
        if (HasColumnNamed(table, name))
            return Refuse(CTQPropDB::ErrNameExists, __LINE__);
        if (!IsValidName(name))
            return Refuse(CTQPropDB::ErrInvalidName, __LINE__);
        if (!found)
            return Refuse(TQErr::NotFound, __LINE__);
        found->name = name;
        return TQErr::Ok;
    });
}

// The exchange is made on a copy and stored before the live definition changes.
uint32_t CTQPropDB3X::TableSwapDisplayOrder(uint32_t set, uint32_t columnA, uint32_t columnB) {
    return ChangeSet(u"+ TableSwapDisplayOrder", set, [&](CTQTable3X& table) -> uint32_t {
        Column* a = FindColumn(table, columnA);
        // One column named twice is answered with NotFound, like a missing one.
        Column* b = columnA == columnB ? nullptr : FindColumn(table, columnB);
        if (!a || !b)
            return TQErr::NotFound;
        // Only the order values change places. The slots stay, so no record has to be rewritten,
        // and CTQTable3X::Read sorts the columns by the new values when the definition is read
        // back.
        std::swap(a->displayOrder, b->displayOrder);
        return TQErr::Ok;
    });
}
