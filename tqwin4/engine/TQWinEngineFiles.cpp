// The records of single files: added, changed, renamed, moved, copied and removed, with
// their transforms and property rows. Each change goes to the catalog engine and is then
// told to the window exactly, with the folder thumbnails and persistent selections that
// changed with it. The callers change the disk themselves before they call here.
#include "TQWinEngine.h"

#include "SQLiteTransaction.h"
#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"

uint32_t CTQWinEngine::FolderThumb(uint32_t folder) const {
    const auto lock = m_engine.LockGuard();
    return folder ? m_engine.Catalog().GetFolderThumb(folder) : 0;
}

void CTQWinEngine::NotifyThumbChange(uint32_t folder, uint32_t thumbBefore) const {
    if (folder && FolderThumb(folder) != thumbBefore)
        Notify(CBObjectChanged, CBFolderThumbChanged, folder);
}

void CTQWinEngine::NotifySelectionChange(int64_t before) const {
    if (m_engine.LastPersistantSelectionUpdate() != before)
        Notify(CBObjectChanged, CBPersSelChanged, 0);
}

uint32_t CTQWinEngine::AddFile(CTQCatFile& file, const CTQBitmap& bitmap, uint32_t crc) {
    if (!CheckDiskSpace(DiskSpaceNeed, true))
        return TQCoreErr::DiskSpace;
    // The catalog engine places the record by its folder id: that folder's thumbnail is
    // the one the new file may become.
    const uint32_t folder = file.Properties().FolderOid;
    const uint32_t thumb = FolderThumb(folder);
    const uint32_t result = m_engine.AddFile(file, bitmap, crc);
    NotifyThumbChange(folder, thumb);
    if (result == TQErr::Ok) {
        Notify(CBObjectChanged, CBFileAdded, file.Oid());
        Notify(CBObjectChanged, CBPersSelChanged, 0);
    }
    return result;
}

uint32_t CTQWinEngine::AddFile(CTQCatFile& file, CTQThumb& thumb, const STQDBRec_3& shape) {
    if (!CheckDiskSpace(DiskSpaceNeed, true))
        return TQCoreErr::DiskSpace;
    return m_engine.AddFile(file, thumb, shape);
}

uint32_t CTQWinEngine::SetFile(CTQCatFile& file) {
    const uint32_t result = m_engine.SetFile(file);
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBFileChanged, file.Oid());
    return result;
}

uint32_t CTQWinEngine::SetFile(CTQCatFile& file, const CTQBitmap* bitmap, uint32_t crc) {
    const uint32_t result = m_engine.SetFile(file, bitmap, crc);
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBFileChanged, file.Oid());
    return result;
}

uint32_t CTQWinEngine::RenameFile(uint32_t id, const QString& newName) {
    CTQCatFile file;
    if (const uint32_t read = m_engine.GetFile(id, file); read != TQErr::Ok)
        return read;
    const QString previous = file.Properties().Name;
    const uint32_t result = m_engine.RenameFile(id, newName);
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBFileRenamed, id, previous);
    return result;
}

uint32_t CTQWinEngine::RemoveFile(uint32_t id) {
    CSQLiteTransaction transaction(m_engine.DB(), false);
    if (!transaction.BeginTrans())
        return TQErr::Unknown;
    uint32_t folder = 0;
    if (const uint32_t found = m_engine.GetFileFolder(id, folder); found != TQErr::Ok)
        return found;
    const uint32_t thumb = FolderThumb(folder);
    const int64_t selections = m_engine.LastPersistantSelectionUpdate();
    Notify(CBObjectChanged, CBFileRemoving, id);
    // The catalog engine removes the file's XMP record and full-text rows with it; the
    // categories built on tags go stale all the same.
    const uint32_t result = m_engine.RemoveFile(id);
    if (result == TQErr::Ok) {
        m_engine.Catalog().InvalidateDynamicGroups(0, nullptr);
        NotifyDynamicGroupsChanged();
        Notify(CBObjectChanged, CBFileRemoved, id);
        NotifyThumbChange(folder, thumb);
        NotifySelectionChange(selections);
    }
    UpdateBoomarks();
    if (result == TQErr::Ok)
        transaction.Commit();
    return result;
}

uint32_t CTQWinEngine::MoveFileW(uint32_t id, uint32_t targetFolder, const QString& name,
                                 bool flag) {
    uint32_t source = 0;
    if (const uint32_t found = m_engine.GetFileFolder(id, source); found != TQErr::Ok)
        return found;
    const uint32_t sourceThumb = FolderThumb(source);
    const uint32_t targetThumb = FolderThumb(targetFolder);
    uint32_t replaced = m_engine.LookupFile(name, targetFolder);
    const uint32_t result = m_engine.MoveFileW(id, targetFolder, name, flag);
    if (result == TQErr::Ok) {
        Notify(CBObjectChanged, CBFileMoved, id, {}, &replaced);
        if (replaced != 0) {
            DeleteXMP(replaced);
            UpdateBoomarks();
        }
    }
    NotifyThumbChange(source, sourceThumb);
    NotifyThumbChange(targetFolder, targetThumb);
    return result;
}

uint32_t CTQWinEngine::CopyFileW(uint32_t id, uint32_t targetFolder, uint32_t& newId,
                                 const QString& name, bool flag) {
    uint32_t source = 0;
    if (const uint32_t found = m_engine.GetFileFolder(id, source); found != TQErr::Ok)
        return found;
    const uint32_t targetThumb = FolderThumb(targetFolder);
    const uint32_t replaced = m_engine.LookupFile(name, targetFolder);
    if (replaced != 0)
        Notify(CBObjectChanged, CBFileRemoving, replaced);
    const uint32_t result = m_engine.CopyFileW(id, targetFolder, newId, name, flag);
    if (result != TQErr::Ok)
        return result;
    if (replaced != 0) {
        DeleteXMP(replaced);
        UpdateBoomarks();
        Notify(CBObjectChanged, CBFileRemoved, replaced);
    }
    Notify(CBObjectChanged, CBFileAdded, newId);
    NotifyThumbChange(targetFolder, targetThumb);
    return result;
}

uint32_t CTQWinEngine::SetFileTransform(uint32_t id, const CTQCatFileTransform& transform) {
    const uint32_t result =
        Reversed(__LINE__, [&] { return m_engine.SetFileTransform(id, transform); });
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBFileTransformChanged, id);
    return result;
}

uint32_t CTQWinEngine::RemoveFileTransform(uint32_t id) {
    const uint32_t result = Reversed(__LINE__, [&] { return m_engine.RemoveFileTransform(id); });
    if (result == TQErr::Ok)
        Notify(CBObjectChanged, CBFileTransformChanged, id);
    return result;
}

uint32_t CTQWinEngine::AddImageProperties(uint32_t id,
                                          const std::vector<STQPropColumnData>& cells) {
    if (!CheckDiskSpace(DiskSpaceNeed, true))
        return TQCoreErr::DiskSpace;
    return PropertyRowChange(id, CBPropRowAdded,
                             [&] { return m_engine.AddImageProperties(id, cells); });
}

uint32_t CTQWinEngine::SetImageProperties(uint32_t id,
                                          const std::vector<STQPropColumnData>& cells) {
    return PropertyRowChange(id, CBPropRowChanged,
                             [&] { return m_engine.SetImageProperties(id, cells); });
}

uint32_t CTQWinEngine::RemoveImageProperties(uint32_t id) {
    return PropertyRowChange(id, CBPropRowRemoved,
                             [&] { return m_engine.RemoveImageProperties(id); });
}

// A property row may change the files of persistent selections that test it.
uint32_t CTQWinEngine::PropertyRowChange(uint32_t id, ECBMessage kind,
                                         const std::function<uint32_t()>& change) {
    const int64_t selections = m_engine.LastPersistantSelectionUpdate();
    const uint32_t result = change();
    NotifySelectionChange(selections);
    if (result == TQErr::Ok)
        Notify(CBPropDBChanged, kind, id);
    return result;
}

uint32_t CTQWinEngine::GetImageProperties(uint32_t id,
                                          std::vector<STQPropColumnData>& cells) const {
    return m_engine.GetImageProperties(id, cells);
}

uint32_t CTQWinEngine::GetImagePropertiesTable(CTQTable& table) {
    return m_engine.GetImagePropertiesTable(table);
}
