// The records of folders: added from disk, changed, moved and removed, and whether a
// folder changed on disk since its last scan. The windows move a folder on disk first and
// move it back when RenameFolder fails, so its answer must be exact.
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQFormat.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQVolumeFunctions.h"

namespace {

// A folder is modified when the disk's date is later than the recorded one by more
// than this: file systems that keep times in two-second steps.
constexpr int64_t kDateTolerance = 2;

} // namespace

uint32_t CTQWinEngine::GetRootFolders(std::vector<uint32_t>& ids) const {
    return m_engine.GetRootFolders(ids);
}

uint32_t CTQWinEngine::GetFolders(std::vector<uint32_t>& ids) const {
    return m_engine.GetFolders(ids);
}

uint32_t CTQWinEngine::GetFolderFiles(uint32_t id, std::vector<uint32_t>& ids,
                                      bool recursive) const {
    return m_engine.GetFolderFiles(id, ids, recursive);
}

uint32_t CTQWinEngine::GetFolderChildren(uint32_t id, std::vector<uint32_t>& ids,
                                         bool recursive) const {
    return m_engine.GetFolderChildren(id, ids, recursive);
}

uint32_t CTQWinEngine::AddFolder(CTQFolder& folder) {
    const uint32_t result = m_engine.AddFolder(folder);
    if (result == TQErr::Ok) {
        Notify(CBObjectChanged, CBFolderAdded, folder.Oid());
        Notify(CBObjectChanged, CBPersSelChanged, 0);
    }
    return result;
}

uint32_t CTQWinEngine::AddFolder(const CTQURI& address, CTQFolder& folder) {
    folder.ParentFolder() = 0;
    if (address.Type() != CTQURI::eLocal)
        return CTQFileSystemAccessor::NotFound;
    // A volume that cannot be read still gives the record its address.
    GetFolderProperties(address.WindowsPath(), folder);
    return AddFolder(folder);
}

uint32_t CTQWinEngine::SetFolder(const CTQFolder& folder) {
    const uint32_t thumb = FolderThumb(folder.Oid());
    const uint32_t result = m_engine.SetFolder(folder);
    if (result == TQErr::Ok) {
        // A record given another volume must not be answered from what the old one said.
        m_fileSys.ForgetFolder(folder.Oid());
        Notify(CBObjectChanged, CBFolderChanged, folder.Oid());
        NotifyThumbChange(folder.Oid(), thumb);
    }
    return result;
}

uint32_t CTQWinEngine::RemoveFolder(uint32_t id) {
    CSQLiteTransaction transaction(m_engine.DB(), false);
    if (!transaction.BeginTrans())
        return TQErr::Unknown;
    Notify(CBObjectChanged, CBFolderRemoving, id);
    const int64_t selections = m_engine.LastPersistantSelectionUpdate();
    const uint32_t result = m_engine.RemoveFolder(id);
    if (result != TQErr::Ok)
        return result;
    Notify(CBObjectChanged, CBFolderRemoved, id);
    NotifySelectionChange(selections);
    UpdateBoomarks();
    transaction.Commit();
    return result;
}

uint32_t CTQWinEngine::RenameFolder(uint32_t id, const CTQURI& newAddress) {
    m_fileSys.ClearCache();
    const uint32_t result = RenameFolderRecord(id, newAddress);
    m_fileSys.ClearCache();
    return result;
}

uint32_t CTQWinEngine::RenameFolderRecord(uint32_t id, const CTQURI& newAddress) {
    CSQLiteTransaction transaction(m_engine.DB(), false);
    if (!transaction.BeginTrans())
        return TQErr::Unknown;
    Info(TQFormat(u"Renaming %lu to %s", id, newAddress.AsString()));
    QString label;
    QString serial;
    if (!m_fileSys.GetFolderMediaInfo(newAddress, label, serial)) {
        Info(u"Failed to get media info for folder");
        return CTQFileSystemAccessor::WrongKind;
    }
    CTQFolder folder;
    if (const uint32_t read = m_engine.GetFolder(id, folder); read != TQErr::Ok)
        return read;
    const QString previous = folder.URI().WindowsPath();
    const uint32_t result = m_engine.RenameFolder(id, newAddress, label, serial);
    if (result != TQErr::Ok)
        return result;
    if (m_engine.GetFolder(id, folder) == TQErr::Ok) {
        SetFolderMediaProps(id);
        Notify(CBObjectChanged, CBFolderURIChanged, id, previous);
    }
    transaction.Commit();
    return result;
}

// Depth first in child order: a moved tree may have changed volume as a whole.
bool CTQWinEngine::SetFolderMediaProps(uint32_t id) {
    CTQFolder folder;
    if (m_engine.GetFolder(id, folder) != TQErr::Ok)
        return false;
    const CTQURI& address = folder.URI();
    const QString path =
        address.Type() == CTQURI::eLocal ? address.WindowsPath() : address.AsString();
    if (FolderProps(path, folder))
        Info(TQFormat(u"    Updated media props for folder %lu-%s: %s [%s]", id, path,
                      folder.MediaID(), folder.MediaSerial()));
    else
        Error(TQErr::Error, u"Failed to get folder props during rename!", __LINE__);
    if (const uint32_t stored = SetFolder(folder); stored != TQErr::Ok) {
        Error(stored, u"SetFolderMediaProps", __LINE__);
        return false;
    }
    for (const uint32_t child : folder.Children())
        if (!SetFolderMediaProps(child))
            break;
    return true;
}

uint32_t CTQWinEngine::IsFolderModified(uint32_t id, bool& modified) {
    modified = false;
    try {
        CTQFolder folder;
        if (const uint32_t read = m_engine.GetFolder(id, folder); read != TQErr::Ok)
            return read;
        if (!m_fileSys.FolderExists(folder.URI()))
            return CTQFileSystemAccessor::NotFound;
        if (folder.Flags() & 0x01) {
            modified = true;
            return TQErr::Ok;
        }
        int64_t onDisk = 0;
        if (m_fileSys.GetFolderDateTime(folder.URI(), onDisk)) {
            modified = onDisk - folder.LastUpdate() > kDateTolerance;
            return TQErr::Ok;
        }
        return IsDriveRoot(folder.URI()) ? TQErr::Ok : CTQFileSystemAccessor::NotFound;
    } catch (...) {
        return CaughtAsUnknown(__LINE__);
    }
}

// A drive root's date may be unreadable; here a drive is a mount point.
bool CTQWinEngine::IsDriveRoot(const CTQURI& address) {
    if (address.Type() != CTQURI::eLocal)
        return false;
    QString path = address.WindowsPath();
    RemoveTrailingSlash(path);
    return path.size() <= 3 || MountPointOf(path) == path;
}
