#include "TQPropDB3X.h"

#include "TQException.h"
#include "TQFileFunctions.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"
#include "TQUniqueFd.h"
#include "TQWinDefs.h"
#include "WFile.h"

#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

// Removing a column rewrites every record of its set, so it works under a backup copy
// of the whole file ("#bak" appended to its name): the copy is on disk before the first
// record changes, and a failure puts it back in one atomic rename. The copy is made
// under a name of its own ("#bak.tmp" appended), so that one left by a stopped process
// is known for what it is and removed by the next read/write open.

namespace {

using Column = CTQTable3X::STQColumn;

CTQPropDB3X::RemoveColumnStepHook g_stepHook = nullptr;
uintptr_t g_stepHookData = 0;

void Step(CTQPropDB3X::ERemoveColumnStep step) {
    if (g_stepHook)
        g_stepHook(step, g_stepHookData);
}

void SyncFolderOf(const QString& path) {
    const CTQUniqueFd fd(::open(LocalPath(QFileInfo(path).absolutePath()).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsValid())
        ::fsync(fd.Get());
}

bool CopyBytes(int from, int to) {
    for (;;) {
        const ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, 1 << 20, 0);
        if (moved == 0)
            return true;
        if (moved > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        // No kernel copy between these files: read and write.
        char buffer[1 << 16];
        for (ssize_t got; (got = ::read(from, buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 || ::write(to, buffer, size_t(got)) != got)
                return false;
        }
        return true;
    }
}

// Copies the closed database file under the temporary name, forces it to disk and only
// then gives it the backup's name.
bool CopyToBackup(const QString& name, const QString& temp, const QString& backup) {
    const CTQUniqueFd in(::open(LocalPath(name).constData(), O_RDONLY | O_CLOEXEC));
    CTQUniqueFd out(::open(LocalPath(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                           0644));
    const bool copied = in.IsValid() && out.IsValid() && CopyBytes(in.Get(), out.Get());
    Step(CTQPropDB3X::eCopyWritten);
    if (!copied || ::fsync(out.Get()) != 0 || !out.Close() ||
        ::rename(LocalPath(temp).constData(), LocalPath(backup).constData()) != 0) {
        RemoveFile(temp);
        return false;
    }
    SyncFolderOf(backup);
    return true;
}

QString BackupName(const QString& name) {
    return name + QStringLiteral("#bak");
}

QString TempBackupName(const QString& name) {
    return name + QStringLiteral("#bak.tmp");
}

// Whether another handle holds the file open (for writing, or denying writes), so that
// its backup may belong to a removal still running there.
bool HeldElsewhere(const QString& name) {
    CWFile probe;
    if (probe.Open(name, GENERIC_READ, 0, OPEN_EXISTING))
        return false;
    return TQSystemError::Last() == TQSystemError::SharingViolation;
}

} // namespace

void CTQPropDB3X::SetRemoveColumnStepHook(RemoveColumnStepHook hook, uintptr_t data) {
    g_stepHook = hook;
    g_stepHookData = data;
}

void CTQPropDB3X::ReopenAndLoad() {
    const QString name = m_blob.GetName();
    if (const uint32_t code = m_blob.Open(name, false); code != TQErr::Ok)
        LogError(code, __LINE__);
    if (const uint32_t code = LoadTables(m_tables); code != TQErr::Ok)
        LogError(code, __LINE__);
}

uint32_t CTQPropDB3X::MakeBackup(const QString& backup) {
    const QString name = m_blob.GetName();
    RemoveFile(backup);
    m_blob.Close();
    // A close that could not finish keeps its journal for the next open; the copy is
    // taken of the file as that open leaves it, never of a file that needs its journal.
    if (QFileInfo::exists(name + QStringLiteral(".jou")) && m_blob.Open(name, false) == TQErr::Ok)
        m_blob.Close();
    const bool copied = CopyToBackup(name, TempBackupName(name), backup);
    if (!copied)
        LogErrorText(u"Failed to create backup copy of database!", __LINE__);
    ReopenAndLoad();
    Step(eBackupMade);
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

// A backup beside the file is the last consistent state of a removal that did not end.
// Read/write, it takes the file's place, and the file's journal goes with the file it
// belongs to (the backup was copied from a closed file, which needs none); a temporary
// copy left part-way is removed. Nothing is touched while another handle holds the file.
QString CTQPropDB3X::RecoverInterruptedRemoval(const QString& name, bool readOnly) {
    const QString backup = BackupName(name);
    const QString temp = TempBackupName(name);
    const bool hasBackup = QFileInfo::exists(backup);
    if (readOnly)
        return hasBackup ? backup : name;
    if ((!hasBackup && !QFileInfo::exists(temp)) || HeldElsewhere(name))
        return name;
    if (QFileInfo::exists(temp)) {
        LogWarning(u"Removing an unfinished backup copy of database", 1, __LINE__);
        RemoveFile(temp);
    }
    if (hasBackup) {
        LogWarning(u"Restoring backup copy of database", 1, __LINE__);
        RemoveFile(name + QStringLiteral(".jou"));
        if (MovePath(backup, name, true))
            SyncFolderOf(name);
        else
            LogErrorText(u"Restoring backup copy of database", __LINE__);
    }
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
        Step(eRecordRewritten);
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
    Step(eSchemaStored);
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
    const QString backup = BackupName(m_blob.GetName());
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
