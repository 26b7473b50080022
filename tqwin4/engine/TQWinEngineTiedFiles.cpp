// File operations that change the disk and the catalog record as one: each is written
// down before its disk step and struck off in the transaction of its record step, so no
// kill or failure between the two leaves a record naming a place where its file is not.
// The open after a crash settles what was under way by looking where the file is.
#include "TQWinEngine.h"

#include "SQLiteTransaction.h"
#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"

#include <atomic>
#include <sqlite3.h>

namespace {

// One hook for the whole process, shared by all engine objects; null means no call is made.
std::atomic<CTQWinEngine::FileStepHook> g_stepHook = nullptr;

void StepDone() {
    // Loaded once into a local, so another thread clearing the hook between the test and the call
    // cannot turn it into a call through null.
    if (const CTQWinEngine::FileStepHook hook = g_stepHook.load())
        hook();
}

QString OperationName(CTQFileIntents::EOperation operation) {
    switch (operation) {
    case CTQFileIntents::Move:
        return u"move"_qs;
    case CTQFileIntents::Rename:
        return u"rename"_qs;
    case CTQFileIntents::Delete:
        return u"delete"_qs;
    case CTQFileIntents::Copy:
        return u"copy"_qs;
    }
    return u"unknown operation"_qs;
}

} // namespace

void CTQWinEngine::SetFileStepHook(FileStepHook hook) {
    g_stepHook = hook;
}

// Gives an empty string for folder 0 or a folder that cannot be read, which the move and the copy
// take as their sign to refuse. With an empty name the folder's own address comes back, as the
// removal of copy leftovers needs.
QString CTQWinEngine::AddressIn(uint32_t folder, const QString& name) const {
    CTQFolder record;
    if (folder == 0 || m_engine.GetFolder(folder, record) != TQErr::Ok)
        return {};
    return record.URI().AsString() + name;
}

uint32_t CTQWinEngine::TiedRecordStep(CTQFileIntents& intents, int64_t id,
                                      const std::function<uint32_t()>& record) {
    // Held through the rollback too, so the catalog read back after it is exactly the
    // stored one.
    const auto lock = m_engine.LockGuard();
    // Declared after the lock and so destroyed before it: a return without Commit rolls back while
    // the lock is still held.
    CSQLiteTransaction transaction(m_engine.DB(), false);
    if (!transaction.BeginTrans())
        return TQErr::Unknown;
    uint32_t result = record();
    // Striking off the note shares the record's transaction: either both are stored, or the
    // rollback brings the note back and the operation still counts as under way.
    if (result == TQErr::Ok)
        result = CTQSQLite::MapTQERR(intents.Remove(id));
    if (result == TQErr::Ok && !transaction.Commit())
        result = CTQSQLite::MapTQERR(transaction.Result());
    return result;
}

// Runs the note, the disk step, then the record step together with the note's removal. A kill
// before the disk step leaves an unchanged file and a note to drop; a kill after it leaves a note
// from which the next open can finish the record. Callers pass Id 0; the Id present after Add is
// what removes the note later.
uint32_t CTQWinEngine::TiedFileChange(CTQFileIntents::SIntent& intent,
                                      const std::function<uint32_t()>& disk,
                                      const std::function<uint32_t()>& record,
                                      const std::function<uint32_t()>& undo) {
    if (!IsMutable())
        return TQCoreErr::ReadOnly;
    CTQFileIntents intents(m_engine.DB());
    // Without a stored note the disk must not be touched, so a failed write ends the operation
    // here.
    if (const int written = intents.Add(intent); written != 0) {
        const uint32_t code = written == SQLITE_MISUSE ? uint32_t(TQErr::Unknown)
                                                            : CTQSQLite::MapTQERR(written);
        Error(code, u"Writing down the file operation", __LINE__);
        return code;
    }
    StepDone();
    uint32_t result = disk();
    if (result != TQErr::Ok) {
        // Nothing changed on disk: the note goes, or the next open drops it.
        intents.Remove(intent.Id);
        return result;
    }
    StepDone();
    result = TiedRecordStep(intents, intent.Id, record);
    if (result == TQErr::Ok) {
        StepDone();
        return result;
    }
    Error(result,
          u"The record step failed: undoing the %1 of %2"_qs.arg(OperationName(intent.Operation),
                                                                  intent.OldAddress),
          __LINE__);
    // After a successful undo the note can go. Otherwise it stays, and ResolveFileIntents settles
    // the record from what is on disk.
    if (const uint32_t undone = undo(); undone == TQErr::Ok)
        intents.Remove(intent.Id);
    else
        Error(undone, u"The disk step cannot be undone; the next open records it", __LINE__);
    return result;
}

uint32_t CTQWinEngine::RenameFileAndRecord(uint32_t id, const QString& newName) {
    CTQURI old;
    uint32_t folder = 0;
    if (const uint32_t found = GetFileURI(id, old); found != TQErr::Ok)
        return found;
    if (const uint32_t found = m_engine.GetFileFolder(id, folder); found != TQErr::Ok)
        return found;
    CTQFileIntents::SIntent intent{0, CTQFileIntents::Rename, id, old.AsString(),
                                   AddressIn(folder, newName), folder, newName, false};
    const CTQURI renamed(intent.NewAddress, false);
    return TiedFileChange(
        intent, [&] { return m_fileSys.MoveFileW(old, renamed, true); },
        [&] { return RenameFile(id, newName); },
        [&] { return m_fileSys.MoveFileW(renamed, old, true); });
}

uint32_t CTQWinEngine::MoveFileAndRecord(uint32_t id, uint32_t targetFolder, const QString& name,
                                         bool flag) {
    CTQURI old;
    if (const uint32_t found = GetFileURI(id, old); found != TQErr::Ok)
        return found;
    CTQFileIntents::SIntent intent{0, CTQFileIntents::Move, id, old.AsString(),
                                   AddressIn(targetFolder, name), targetFolder, name, flag};
    // Refused before any note is written or file moved.
    if (intent.NewAddress.isEmpty())
        return TQCoreErr::InvalidFolder;
    const CTQURI moved(intent.NewAddress, false);
    return TiedFileChange(
        intent, [&] { return m_fileSys.MoveFileW(old, moved, false); },
        [&] { return MoveFileW(id, targetFolder, name, flag); },
        [&] { return m_fileSys.MoveFileW(moved, old, true); });
}

uint32_t CTQWinEngine::CopyFileAndRecord(uint32_t id, uint32_t targetFolder, uint32_t& newId,
                                         const QString& name, bool flag) {
    // Stays 0 on a failure before the record step, which is where CopyFileW receives it.
    newId = 0;
    CTQURI source;
    if (const uint32_t found = GetFileURI(id, source); found != TQErr::Ok)
        return found;
    CTQFileIntents::SIntent intent{0, CTQFileIntents::Copy, id, source.AsString(),
                                   AddressIn(targetFolder, name), targetFolder, name, flag};
    if (intent.NewAddress.isEmpty())
        return TQCoreErr::InvalidFolder;
    const CTQURI copy(intent.NewAddress, false);
    // A copy over a file that was there cannot be taken back: that file's record stays
    // and names the copy's bytes.
    const bool replacing = m_fileSys.FileExists(copy);
    // The target was tested before the disk step, since after a copy a file is there in either
    // case. When one was replaced, the undo reports Ok without deleting, so the note goes and the
    // copied bytes stay.
    return TiedFileChange(
        intent, [&] { return m_fileSys.CopyFileW(source, copy, false); },
        [&] { return CopyFileW(id, targetFolder, newId, name, flag); },
        [&] { return replacing ? uint32_t(TQErr::Ok) : m_fileSys.DeleteFileW(copy, true, false); });
}

uint32_t CTQWinEngine::DeleteFileAndRecord(uint32_t id, bool toRecycleBin) {
    CTQURI file;
    if (const uint32_t found = GetFileURI(id, file); found != TQErr::Ok)
        return found;
    // A delete has no new place: address, folder and name stay empty, and Flag carries the
    // recycle-bin choice.
    CTQFileIntents::SIntent intent{0, CTQFileIntents::Delete, id, file.AsString(), {}, 0, {},
                                   toRecycleBin};
    return TiedFileChange(
        intent, [&] { return m_fileSys.DeleteFileW(file, true, toRecycleBin); },
        [&] { return RemoveFile(id); },
        [&] {
            // A file deleted outright cannot come back, so the undo reports failure. That keeps
            // the note, and the next open finds the file gone and removes its record.
            return toRecycleBin ? m_fileSys.RestoreFromTrash(file)
                                : uint32_t(CTQFileSystemAccessor::DeleteFailed);
        });
}

// A copy is on disk when its target has the source's size and time, which the copy
// gives it as its last step before the rename.
bool CTQWinEngine::CopyFinished(const CTQFileIntents::SIntent& intent) const {
    CTQFileSystemAccessor::FSAFileInfo source;
    CTQFileSystemAccessor::FSAFileInfo copy;
    // False when either file's facts cannot be read. Both halves of size and time must match: with
    // 32-bit halves, files of 1 GiB and 5 GiB share the low half 1073741824 and differ only in the
    // high one, 0 and 1.
    return m_fileSys.GetFileInformation(CTQURI(intent.OldAddress, false), source) &&
           m_fileSys.GetFileInformation(CTQURI(intent.NewAddress, false), copy) &&
           source.SizeLow == copy.SizeLow && source.SizeHigh == copy.SizeHigh &&
           source.Write.Low == copy.Write.Low && source.Write.High == copy.Write.High;
}

void CTQWinEngine::ResolveFileIntent(CTQFileIntents& intents, const CTQFileIntents::SIntent& intent) {
    const CTQURI old(intent.OldAddress, false);
    const CTQURI now(intent.NewAddress, false);
    // Stays empty unless the disk shows that the file step was done; empty means the note is just
    // dropped.
    std::function<uint32_t()> record;
    CTQCatFile file;
    // A record that is gone has nothing left to follow its file.
    const bool recorded = m_engine.GetFile(intent.Oid, file) == TQErr::Ok;
    // A missing record is mapped to 0, which must match none of the operations, so that the
    // default case leaves nothing to do.
    switch (recorded ? intent.Operation : CTQFileIntents::EOperation(0)) {
    case CTQFileIntents::Move:
        // An old place still filled means the move did not finish or was undone, and both places
        // empty says nothing about where the file is. Only old gone and new present lets the
        // record follow.
        if (!m_fileSys.FileExists(old) && m_fileSys.FileExists(now))
            record = [&] { return MoveFileW(intent.Oid, intent.TargetFolder, intent.NewName, intent.Flag); };
        break;
    case CTQFileIntents::Rename:
        if (!m_fileSys.FileExists(old) && m_fileSys.FileExists(now))
            record = [&] { return RenameFile(intent.Oid, intent.NewName); };
        break;
    case CTQFileIntents::Delete:
        if (!m_fileSys.FileExists(old))
            record = [&] { return RemoveFile(intent.Oid); };
        break;
    case CTQFileIntents::Copy:
        if (CopyFinished(intent)) {
            record = [&] {
                // The new id is dropped, as no caller is waiting for it at open.
                uint32_t copy = 0;
                return CopyFileW(intent.Oid, intent.TargetFolder, copy, intent.NewName, intent.Flag);
            };
        }
        break;
    default:
        break;
    }
    // Tests the note's own operation, so copy leftovers are cleared even when the record is gone.
    if (intent.Operation == CTQFileIntents::Copy || intent.Operation == CTQFileIntents::Move)
        m_fileSys.RemoveCopyLeftovers(CTQURI(AddressIn(intent.TargetFolder, QString()), true));
    const QString what =
        u"Interrupted %1 of %2: "_qs.arg(OperationName(intent.Operation), intent.OldAddress);
    if (!record) {
        const int removed = intents.Remove(intent.Id);
        Info(what + (removed == 0 ? u"nothing left to finish; dropped"_qs
                                  : u"nothing left to finish, but the note could not be dropped"_qs),
             1);
        return;
    }
    // On failure the rollback has kept the note, so the next open tries again.
    if (const uint32_t result = TiedRecordStep(intents, intent.Id, record); result != TQErr::Ok)
        Error(result, what + u"the record could not follow the file; kept for the next open"_qs,
              __LINE__);
    else
        Info(what + u"the record now follows the file"_qs, 1);
}

void CTQWinEngine::ResolveFileIntents() {
    CTQFileIntents intents(m_engine.DB());
    std::vector<CTQFileIntents::SIntent> pending;
    if (const int read = intents.All(pending); read != 0) {
        Error(CTQSQLite::MapTQERR(read), u"Reading the interrupted file operations", __LINE__);
        return;
    }
    // Works on the list read beforehand, so removing notes does not disturb the loop, and an
    // operation that returns an error does not stop those after it.
    for (const CTQFileIntents::SIntent& intent : pending)
        ResolveFileIntent(intents, intent);
}
