#include "TQPropDB3X.h"

#include "TQException.h"
#include "TQFileFunctions.h"
#include "TQResultCodes.h"

#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

// Removing a column rewrites every record of its set, so it works under a backup copy
// of the whole file ("#bak" appended to its name): the copy is on disk before the first
// record changes, and a failure puts it back in one atomic rename.

namespace {

using Column = CTQTable3X::STQColumn;

void SyncFolderOf(const QString& path) {
    const int fd = ::open(LocalPath(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void CTQPropDB3X::ReopenAndLoad() {
    const QString name = m_blob.GetName();
    if (const uint32_t code = m_blob.Open(name, false); code != TQErr::Ok)
        LogError(code, __LINE__);
    if (const uint32_t code = LoadTables(m_tables); code != TQErr::Ok)
        LogError(code, __LINE__);
}

// The copy is written beside the backup's name and synchronised before it takes that
// name (the copy function does both), and the folder entry is made durable.
uint32_t CTQPropDB3X::MakeBackup(const QString& backup) {
    const QString name = m_blob.GetName();
    RemoveFile(backup);
    m_blob.Close();
    const bool copied = CopyFileWithProgress(name, backup, nullptr, nullptr, nullptr, 0);
    if (copied)
        SyncFolderOf(backup);
    else
        LogErrorText(u"Failed to create backup copy of database!", __LINE__);
    ReopenAndLoad();
    return copied ? TQErr::Ok : ErrBackup;
}

void CTQPropDB3X::RestoreBackup(const QString& backup) {
    LogErrorText(u"Restoring backup copy of database", __LINE__);
    const QString name = m_blob.GetName();
    m_blob.Close();
    if (MovePath(backup, name, true))
        SyncFolderOf(name);
    else
        LogErrorText(u"Restoring backup copy of database", __LINE__);
    m_recordOids.clear();
    m_tables.clear();
    ReopenAndLoad();
}

// The backup is dropped only once the changed file is on disk; while it exists, the
// change has not been reported done and the next open puts the backup back. A flush
// that fails keeps the backup and gives its code, so the caller can restore it.
uint32_t CTQPropDB3X::DropBackup(const QString& backup) {
    const uint32_t code = m_blob.Flush();
    if (code != TQErr::Ok)
        return code;
    RemoveFile(backup);
    SyncFolderOf(backup);
    return TQErr::Ok;
}

QString CTQPropDB3X::RecoverInterruptedRemoval(const QString& name, bool readOnly) {
    const QString backup = name + QStringLiteral("#bak");
    if (!QFileInfo::exists(backup))
        return name;
    LogWarning(u"Restoring backup copy of database", 1, __LINE__);
    if (readOnly)
        return backup;
    if (MovePath(backup, name, true))
        SyncFolderOf(name);
    else
        LogErrorText(u"Restoring backup copy of database", __LINE__);
    return name;
}

// Every record is rewritten with the removed column's slot left out: later values move
// down by one slot. The records are still read under the old definition.
uint32_t CTQPropDB3X::ShiftRecords(uint32_t set, const CTQTable3X& table, int32_t removed) {
    std::vector<uint32_t> oids;
    uint32_t code = m_blob.GetOids(RecordKey(set, 0).Selector, oids, false);
    if (code != TQErr::Ok)
        return code;
    LogInfo(u"Updating existing table", 3);
    for (const uint32_t oid : oids) {
        Record cells;
        if ((code = GetRecord(set, oid, cells)) != TQErr::Ok)
            throw CTQException(code, 0, QStringLiteral("tqpropdb3x"), __LINE__);
        std::vector<CTQProperty> values(table.Columns().size());
        for (const Column& c : table.Columns()) {
            const int32_t to = c.dataIndex > removed ? c.dataIndex - 1 : c.dataIndex;
            if (c.dataIndex >= 0 && size_t(c.dataIndex) < cells.size() && to >= 0 &&
                size_t(to) < values.size())
                values[size_t(to)] = cells[size_t(c.dataIndex)].value;
        }
        if ((code = WriteRecord(set, oid, values)) != TQErr::Ok)
            throw CTQException(code, 0, QStringLiteral("tqpropdb3x"), __LINE__);
    }
    return TQErr::Ok;
}

uint32_t CTQPropDB3X::RemoveColumnSteps(uint32_t set, uint32_t column, TableMap& copy) {
    CTQTable3X& table = copy.at(set);
    auto& columns = table.Properties().columns;
    const auto it = std::find_if(columns.begin(), columns.end(),
                                 [column](const Column& c) { return c.columnOid == column; });
    const int32_t removed = it->dataIndex;
    columns.erase(it);
    uint32_t count = 0;
    m_blob.GetNumberOfRecords(RecordKey(set, 0).Selector, count);
    if (count == 0) {
        LogInfo(u"Table is empty", 3);
    } else if (const uint32_t code = ShiftRecords(set, table, removed); code != TQErr::Ok) {
        return code;
    }
    for (Column& c : columns) {
        if (c.dataIndex > removed)
            --c.dataIndex;
    }
    uint32_t code = StoreAndReload(copy);
    if (code == TQErr::Ok && m_tables.at(set).Columns().empty()) {
        std::vector<uint32_t> oids;
        code = m_blob.GetOids(RecordKey(set, 0).Selector, oids, false);
        for (const uint32_t oid : oids) {
            if (code != TQErr::Ok)
                break;
            code = RemoveRecord(set, oid);
            if (code != TQErr::Ok)
                LogError(code, __LINE__);
        }
    }
    return code;
}

uint32_t CTQPropDB3X::TableRemoveColumn(uint32_t set, uint32_t column) {
    LogInfo(u"+ Removing Column", 3);
    uint32_t code = OpenCheck();
    if (code == TQErr::Ok)
        code = WriteCheck();
    if (code != TQErr::Ok)
        return code;
    m_recordOids.clear();
    const QString backup = m_blob.GetName() + QStringLiteral("#bak");
    bool changing = false;
    try {
        code = MakeBackup(backup);
        if (code == ErrBackup)
            return code;
        TableMap copy = m_tables;
        code = Lookup(copy, set);
        Column found;
        if (code == TQErr::Ok && !copy.at(set).GetColumn(column, found)) {
            code = TQErr::NotFound;
            LogError(code, __LINE__);
        }
        for (const auto& [oid, table] : code == TQErr::Ok ? copy : TableMap{}) {
            for (const Column& c : table.Columns()) {
                if (c.valueType == CTQProperty::eReference && c.referencedSet == set &&
                    c.referencedColumn == column)
                    code = Refuse(CTQPropDB::ErrReferenced, __LINE__);
            }
        }
        if (code == TQErr::Ok) {
            changing = true;
            code = RemoveColumnSteps(set, column, copy);
        }
    } catch (...) {
        code = Caught(__LINE__);
    }
    if (code == TQErr::Ok)
        code = DropBackup(backup);
    LogError(code, __LINE__);
    LogInfo(u"- Done", 3);
    if (code == TQErr::Ok) {
        DoNotify(EPropDBMessage::PDBN_TABLE_CHANGED, set, 0);
    } else if (changing) {
        RestoreBackup(backup);
    } else {
        RemoveFile(backup);
    }
    return code;
}
