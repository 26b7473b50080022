// Adding, changing, renaming, moving, copying and removing file records. Each operation
// keeps a file in exactly one folder's list, the one its record names, also when a store
// fails: what a failed store would leave different in memory is put back.
#include "TQCatalogRun.h"

#include "TQCoreResultCodes.h"
#include "TQPersistantSelection.h"

#include <algorithm>

namespace {
constexpr char16_t Source[] = u"tqcatalog";

// Gives the index of the OID, or the list's size when it is not there. In {7, 9, 12}, OID 9 gives
// 1 and OID 5 gives 3; RelistFile then takes 3 as "at the end".
size_t PositionOf(const std::vector<uint32_t>& list, uint32_t oid) {
    return size_t(std::find(list.begin(), list.end(), oid) - list.begin());
}

// Renews the stamp of a folder whose record changes in nothing else, and has it stored.
// A stamp still in its second leaves the record as the table holds it, or as it waits to
// be stored: it is not written again, which a scan updating a folder's files would do at
// every commit. A failed store puts the old stamp back.
template <class Store> uint32_t Restamp(CTQFolder& folder, Store store) {
    const int32_t stamp = folder.LastUpdate();
    folder.Touch();
    if (folder.LastUpdate() == stamp)
        return TQErr::Ok;
    // Reached only when the second has changed. The store is a callable so that an unchanged stamp
    // costs no write at all.
    const uint32_t code = store();
    if (code != TQErr::Ok)
        folder.LastUpdate() = stamp;
    return code;
}
} // namespace

// Puts the record in memory and in the table, and throws on failure. It does not enter the file in
// the folder's list: AddFileChecked and CopyFileChecked call ListFile and store the folder after
// it. The record passed in is itself changed, getting its folder and OID here.
void CTQCatalog::InternalAddFile(uint32_t oid, uint32_t folderOid, CTQCatFile& file) {
    Info(u"+ CTQCatalog::InternalAddFile", 4);
    file.Properties().FolderOid = folderOid;
    if (!m_folders.Contains(folderOid))
        TQ_THROW(TQErr::NotFound, 0);
    file.Oid() = oid;
    // An OID already in use means replacing. The two cases differ in their undo: a replaced record
    // gets its old content back, a new one has to vanish from table and memory.
    if (const CTQCatFile* present = m_files.Find(oid)) {
        // A copy, because the pointer leads into the very container PutFile is about to change.
        const CTQCatFile old = *present;
        PutFile(oid, file);
        if (const uint32_t code = StoreFile(oid); code != TQErr::Ok) {
            PutFile(oid, old);
            TQ_THROW(code, 0);
        }
    } else {
        PutFile(oid, file);
        if (const uint32_t code = StoreFile(oid); code != TQErr::Ok) {
            // The code of this delete is not looked at, so that the caller gets the code of the
            // store that failed first.
            DeleteRecord(StoreFiles, oid);
            DropFile(oid);
            TQ_THROW(code, 0);
        }
    }
    CTQFolder& folder = *m_folders.Find(folderOid);
    // Thumbnail 0 stands for none, so the first file added to a folder becomes its thumbnail.
    // Later files leave it alone.
    if (folder.Thumbnail() == 0) {
        folder.Thumbnail() = oid;
        StoreFolder(folderOid);
    }
    Info(u"- CTQCatalog::InternalAddFile", 4);
}

uint32_t CTQCatalog::AddFile(uint32_t folderOid, const CTQCatFile& file) {
    return Run(u"AddFile", [&] { return AddFileChecked(folderOid, file); }, true);
}

// Stores the record first and the folder's list second. If the list cannot be stored, the record
// is taken out again, so neither remains without the other.
uint32_t CTQCatalog::AddFileChecked(uint32_t folderOid, const CTQCatFile& file) {
    Info(file.Properties().Name, 4);
    if (!m_folders.Contains(folderOid))
        return TQErr::NotFound;
    const uint32_t oid = file.Oid();
    // InternalAddFile writes the folder and OID into its argument, and the caller's record is
    // const.
    CTQCatFile copy(file);
    InternalAddFile(oid, folderOid, copy);
    CTQFolder& folder = *m_folders.Find(folderOid);
    ListFile(folder, oid);
    if (const uint32_t code = StoreOrDeferFolder(folderOid); code != TQErr::Ok) {
        Error(code, u"", __LINE__);
        UnlistFile(folder, oid);
        // RemoveFile may fail at storing the folder as well. It then lists the file again, so
        // record and list still agree in memory.
        RemoveFile(oid);
        return code;
    }
    if (m_persSelValid)
        InvalidatePersistantSelections(nullptr);
    return TQErr::Ok;
}

uint32_t CTQCatalog::UpdateFile(const CTQCatFile& file) {
    return Run(u"UpdateFile", [&] { return UpdateFileChecked(file); });
}

// Replaces the record of a known file. The new record must name the folder that already lists the
// file, because no list is changed here; changing folders is the work of MoveFile.
uint32_t CTQCatalog::UpdateFileChecked(const CTQCatFile& file) {
    Info(file.Properties().Name, 4);
    const uint32_t oid = file.Oid();
    const CTQCatFile* present = m_files.Find(oid);
    if (!present)
        return TQErr::NotFound;
    const CTQCatFile old = *present;
    CTQFolder* folder = m_folders.Find(file.Properties().FolderOid);
    if (!folder) {
        Error(TQErr::NotFound, u"Updated file without folder", __LINE__);
        return TQErr::NotFound;
    }
    // The folder is stamped before the file is replaced, so a failure here returns with the file's
    // record untouched.
    if (const uint32_t code = Restamp(*folder, [&] { return StoreOrDeferFolder(folder->Oid()); });
        code != TQErr::Ok)
        return code;
    PutFile(oid, file);
    if (const uint32_t code = StoreFile(oid); code != TQErr::Ok) {
        PutFile(oid, old);
        return code;
    }
    // Only a new checksum or size dirties the selections. A size going from 1000 to 1200 does so
    // even with an equal CRC, and the code of that step becomes the result.
    if (old.Properties().CRC != file.Properties().CRC ||
        old.Properties().FileSize != file.Properties().FileSize)
        return DirtyAllSelections();
    return TQErr::Ok;
}

// Undoes an UnlistFile. Listing is skipped when the file is already there, so a second call makes
// no duplicate. With files {7, 12}, position 1 puts 9 back as {7, 9, 12}; if the list has shrunk
// to {7}, position 2 is cut to 1, the end.
void CTQCatalog::RelistFile(CTQFolder& folder, uint32_t fileOid, size_t position, uint32_t thumbnail) {
    std::vector<uint32_t>& files = folder.Files();
    if (std::find(files.begin(), files.end(), fileOid) == files.end())
        files.insert(files.begin() + std::min(position, files.size()), fileOid);
    folder.Thumbnail() = thumbnail;
    // The name is indexed only when the folder is the catalog's own object. A copy with the same
    // OID has another address and must not reach the index.
    if (m_folders.Find(folder.Oid()) == &folder)
        IndexName(folder, fileOid);
}

uint32_t CTQCatalog::RemoveFile(uint32_t oid) {
    return Run(u"RemoveFile", [&] { return RemoveFileChecked(oid); });
}

// Works from the outside in: folder list, categories, the record's table entry, then memory. Up to
// the delete, a failure lists the file again in its folder; categories already stored without it
// stay that way.
uint32_t CTQCatalog::RemoveFileChecked(uint32_t oid) {
    const CTQCatFile* file = m_files.Find(oid);
    if (!file)
        return TQErr::NotFound;
    const uint32_t folderOid = file->Properties().FolderOid;
    // A file naming no folder, or one that does not exist, can still be removed; the steps on the
    // list are then skipped.
    CTQFolder* folder = folderOid ? m_folders.Find(folderOid) : nullptr;
    size_t position = 0;
    uint32_t thumbnail = 0;
    if (folderOid == 0)
        Error(TQErr::NotFound, u"Unlinked file found", __LINE__);
    // A failure below puts the file back into its folder's list, so that no store of the
    // folder can leave the file's record without a list.
    auto relist = [&](bool store) {
        // The flag tells whether the folder was already stored without the file. It is false when
        // that very store failed, and true for later failures, where the list must be written
        // again.
        if (!folder)
            return;
        RelistFile(*folder, oid, position, thumbnail);
        if (store)
            StoreFolder(folderOid);
    };
    if (folder) {
        // Both values are noted before UnlistFile, since afterwards the old place in the list
        // cannot be found any more.
        position = PositionOf(folder->Files(), oid);
        thumbnail = folder->Thumbnail();
        UnlistFile(*folder, oid);
        if (const uint32_t code = StoreOrDeferFolder(folderOid); code != TQErr::Ok) {
            relist(false);
            return code;
        }
    }
    if (const uint32_t code = RemoveFromGroupsStored(oid); code != TQErr::Ok) {
        relist(true);
        return code;
    }
    if (const uint32_t code = DeleteRecord(StoreFiles, oid); code != TQErr::Ok) {
        Error(code, u"", __LINE__);
        relist(true);
        return code;
    }
    // From here the table no longer has the record, so nothing is undone. A failure code from
    // RemoveFromSelections therefore reaches the caller although the file is gone.
    DropFile(oid);
    m_danglingListed.erase(oid);
    RemoveFileTransform(oid);
    return RemoveFromSelections(oid);
}

// Takes the file out of every category holding it, storing each; a category whose store
// fails keeps the file in memory as in its table.
uint32_t CTQCatalog::RemoveFromGroupsStored(uint32_t oid) {
    for (auto& [groupOid, group] : m_groups) {
        // A category holds its files as bits numbered by file OID, so categories without the file
        // cost one test and no store.
        if (!group.Images().Test(oid))
            continue;
        group.RemoveImage(oid);
        if (const uint32_t code = StoreGroup(groupOid); code != TQErr::Ok) {
            group.Images().Set(oid);
            Error(code, u"", __LINE__);
            if (CQDLLogfile* log = Log())
                log->AddWarning(u"Cannot update group after file remove!", 1, __LINE__, Source);
            return code;
        }
    }
    return TQErr::Ok;
}

// Removes only the record, from table and memory, and throws on failure. Folder list, categories
// and selections are not touched, unlike in RemoveFile, so the caller has to see to them.
void CTQCatalog::InternalRemoveFile(uint32_t oid) {
    Info(u"+ CTQCatalog::InternalRemoveFile", 4);
    if (!m_files.Contains(oid))
        TQ_THROW(TQErr::NotFound, 0);
    if (const uint32_t code = DeleteRecord(StoreFiles, oid); code != TQErr::Ok)
        TQ_THROW(code, 0);
    DropFile(oid);
    Info(u"- CTQCatalog::InternalRemoveFile", 4);
}

uint32_t CTQCatalog::RenameFile(uint32_t oid, const QString& name) {
    return Run(u"RenameFile", [&] { return RenameFileChecked(oid, name); });
}

uint32_t CTQCatalog::RenameFileChecked(uint32_t oid, const QString& name) {
    CTQCatFile* file = m_files.Find(oid);
    if (!file)
        return TQErr::NotFound;
    // Stays NotFound when the file's folder does not exist; the name is then left as it was.
    uint32_t result = TQErr::NotFound;
    if (CTQFolder* folder = m_folders.Find(file->Properties().FolderOid)) {
        result = Restamp(*folder, [&] { return StoreOrDeferFolder(folder->Oid()); });
        if (result == TQErr::Ok) {
            const QString old = file->Properties().Name;
            SetFileName(*file, name);
            // The name is changed in memory first because StoreFile is given only the OID. On
            // failure the copied old name goes back.
            result = StoreFile(oid);
            if (result != TQErr::Ok)
                SetFileName(*file, old);
        }
    } else {
        Error(TQErr::NotFound, u"Catalog::RenameFile: Failed to update folder for file", __LINE__);
    }
    if (m_persSelValid)
        InvalidatePersistantSelectionsForKey(QStringLiteral("TQSELFileName"));
    return result;
}

uint32_t CTQCatalog::MoveFile(uint32_t oid, uint32_t folderOid, const QString& name) {
    return Run(u"MoveFile", [&] { return MoveFileChecked(oid, folderOid, name); });
}

// Takes a half-done move back. Destination 0 is passed when the file was not yet listed there;
// storeDestination is true when the destination was already stored with the file. The old folder
// needs no store, since MoveFileChecked stores it only after the last step that can lead here.
void CTQCatalog::UndoMove(uint32_t oid, uint32_t oldFolder, size_t position, uint32_t thumbnail,
                          const QString& oldName, uint32_t destination, bool storeDestination) {
    if (CTQFolder* dest = m_folders.Find(destination)) {
        UnlistFile(*dest, oid);
        if (storeDestination)
            StoreFolder(destination);
    }
    CTQCatFile& file = *m_files.Find(oid);
    // Folder and name go back before RelistFile, which indexes the name by the file's OID and so
    // needs the record to be right.
    file.Properties().FolderOid = oldFolder;
    file.Properties().Name = oldName;
    if (CTQFolder* old = m_folders.Find(oldFolder))
        RelistFile(*old, oid, position, thumbnail);
}

// Moves within memory first, then stores the destination, the file and the old folder, in that
// order. If the work stops in between, the tables list the file in two folders rather than in
// none.
uint32_t CTQCatalog::MoveFileChecked(uint32_t oid, uint32_t folderOid, const QString& name) {
    CTQCatFile* file = m_files.Find(oid);
    if (!file)
        return TQErr::NotFound;
    const uint32_t oldFolder = file->Properties().FolderOid;
    CTQFolder* current = m_folders.Find(oldFolder);
    if (!current || !m_folders.Contains(folderOid))
        return TQErr::NotFound;
    const QString oldName = file->Properties().Name;
    const size_t position = PositionOf(current->Files(), oid);
    const uint32_t thumbnail = current->Thumbnail();
    // Unlisted before the name lookup below, so that a move into the file's own folder does not
    // find the file itself and remove it as the one to be replaced.
    UnlistFile(*current, oid);
    const QString target = name.isEmpty() ? oldName : name;
    if (const uint32_t other = FolderLookupFile(*m_folders.Find(folderOid), target); other != 0) {
        if (const uint32_t code = RemoveFile(other); code != TQErr::Ok) {
            Error(code, u"", __LINE__);
            UndoMove(oid, oldFolder, position, thumbnail, oldName, 0, false);
            return code;
        }
    }
    // Looked up again because RemoveFile may have changed the container the earlier pointer leads
    // into.
    file = m_files.Find(oid);
    file->Properties().FolderOid = folderOid;
    if (!name.isEmpty())
        file->Properties().Name = name;
    ListFile(*m_folders.Find(folderOid), oid);
    if (const uint32_t code = StoreOrDeferFolder(folderOid); code != TQErr::Ok) {
        Error(code, u"", __LINE__);
        UndoMove(oid, oldFolder, position, thumbnail, oldName, folderOid, false);
        return code;
    }
    if (const uint32_t code = StoreFile(oid); code != TQErr::Ok) {
        Error(code, u"", __LINE__);
        UndoMove(oid, oldFolder, position, thumbnail, oldName, folderOid, true);
        return code;
    }
    // File and destination are stored, so the move stands whatever this store answers.
    return StoreOrDeferFolder(oldFolder);
}

uint32_t CTQCatalog::CopyFile(uint32_t oid, uint32_t folderOid, uint32_t& newOid, const QString& name) {
    return Run(u"CopyFile", [&] { return CopyFileChecked(oid, folderOid, newOid, name); });
}

uint32_t CTQCatalog::CopyFileChecked(uint32_t oid, uint32_t folderOid, uint32_t& newOid,
                                     const QString& name) {
    const CTQCatFile* source = m_files.Find(oid);
    if (!source)
        return TQErr::NotFound;
    if (!m_folders.Contains(folderOid)) {
        if (m_persSelValid)
            InvalidatePersistantSelections(nullptr);
        return TQErr::NotFound;
    }
    // Drawn before a file of the name is replaced, so that no OID left means no change.
    const uint32_t drawn = GenerateFileOID();
    if (drawn == 0)
        return TQCoreErr::OidsExhausted;
    // The copy is complete before anything is removed. Copying a file into its own folder under
    // its own name finds the source as the file to replace, and from then on only this copy holds
    // its data.
    CTQCatFile copy(*source);
    if (!name.isEmpty())
        copy.Properties().Name = name;
    // Keeps the replaced file's record until the new one is added, for the way back below.
    std::optional<CTQCatFile> replaced;
    if (const uint32_t other = FolderLookupFile(*m_folders.Find(folderOid), copy.Properties().Name)) {
        replaced = *m_files.Find(other);
        if (const uint32_t code = RemoveFile(other); code != TQErr::Ok) {
            Error(code, u"", __LINE__);
            return code;
        }
    }
    // Set only now, so the earlier returns leave the caller's variable alone. A failed add sets it
    // to 0.
    newOid = drawn;
    copy.Oid() = newOid;
    const uint32_t result = AddFile(folderOid, copy);
    if (result != TQErr::Ok) {
        if (replaced) {
            // The replaced file comes back listed in the destination; its categories and
            // selection references stay gone.
            try {
                // RemoveFile deleted this record, so it is added as a new one under its old OID.
                // InternalAddFile throws, and the catch keeps the code of the failed AddFile as
                // the result.
                InternalAddFile(replaced->Oid(), folderOid, *replaced);
                ListFile(*m_folders.Find(folderOid), replaced->Oid());
                StoreFolder(folderOid);
            } catch (...) {
                Error(TQCurrentExceptionCode(), u"", __LINE__);
            }
        }
        newOid = 0;
    }
    if (m_persSelValid)
        InvalidatePersistantSelections(nullptr);
    return result;
}
