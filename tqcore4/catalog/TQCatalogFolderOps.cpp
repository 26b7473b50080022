// Adding, changing, removing and readdressing folder records, and the folder tree's file
// sets. A failed store puts back in memory what the table still holds.
#include "TQCatalogRun.h"

#include "BitVector.h"
#include "TQCoreResultCodes.h"
#include "TQFormat.h"
#include "TQMemFile.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char16_t Source[] = u"tqcatalog";

// Whether a record leaves what the indexes hold of the folder, its address and its files,
// as they are: touching a folder of thousands of files then re-indexes none of their names.
bool KeepsIndexes(const CTQFolder& old, const CTQFolder& record) {
    return old.URI().AsString() == record.URI().AsString() && old.Files() == record.Files();
}

// Whether a folder's change can give the tree new links: only an address, a medium or a
// parent link decides where folders connect, and every other change (a touch, a comment)
// leaves the tree as connected as it was.
bool MayConnect(const CTQFolder& old, const CTQFolder& now) {
    return old.URI().AsString() != now.URI().AsString() || old.MediaID() != now.MediaID() ||
           old.MediaSerial() != now.MediaSerial() || old.ParentFolder() != now.ParentFolder();
}

// Whether two records store the same bytes. The stamp and the lists, where records differ
// most often, are compared before the whole streams.
bool StoresAlike(const CTQFolder& a, const CTQFolder& b) {
    if (a.LastUpdate() != b.LastUpdate() || a.Files() != b.Files() || a.Children() != b.Children())
        return false;
    const auto stream = [](const CTQFolder& folder) {
        // Reckons 4 bytes for each OID of the two lists and 1024 for the other fields: 1000 files
        // and 10 children give 1010 * 4 + 1024 = 5064.
        CTQMemFile file(false, uint32_t(folder.Files().size() + folder.Children().size()) * 4 + 1024, 4096);
        file << folder;
        return file;
    };
    const CTQMemFile first = stream(a);
    const CTQMemFile second = stream(b);
    // The sizes are compared first, so that memcmp does not read past the end of the shorter
    // stream.
    return first.GetFileSize() == second.GetFileSize() &&
           std::memcmp(first.GetBuffer(), second.GetBuffer(), size_t(first.GetFileSize())) == 0;
}

// A folder with files but no thumbnail is given its first file as the thumbnail.
bool LacksThumbnail(const CTQFolder& folder) {
    return folder.Thumbnail() == 0 && !folder.Files().empty();
}
} // namespace

uint32_t CTQCatalog::AddFolder(const CTQFolder& folder) {
    return Run(u"AddFolder", [&] {
        if (CQDLLogfile* log = Log())
            log->AddFormat(u"%s (%s %s)", 4, __LINE__, Source, folder.URI().AsString(), folder.MediaID(),
                           folder.MediaSerial());
        // A taken OID is answered as a plain code here; InternalAddFolder would throw the same
        // code.
        if (m_folders.Contains(folder.Oid()))
            return TQCoreErr::DuplicateOid;
        InternalAddFolder(folder.Oid(), folder);
        return TQErr::Ok;
    });
}

// Puts and stores the record, enters it in its parent, lets ConnectChildren link the tree and last
// fills in a missing thumbnail. Failures up to the parent's store remove the folder again and
// throw; a thumbnail that cannot be stored is only logged.
void CTQCatalog::InternalAddFolder(uint32_t oid, const CTQFolder& folder) {
    Info(u"+ CTQCatalog::InternalAddFolder", 4);
    if (m_folders.Contains(oid))
        TQ_THROW(TQCoreErr::DuplicateOid, 0);
    PutFolder(oid, folder);
    if (const uint32_t code = StoreFolder(oid); code != TQErr::Ok) {
        DeleteRecord(StoreFolders, oid);
        DropFolder(oid);
        TQ_THROW(code, 0);
    }
    const uint32_t parentOid = folder.ParentFolder();
    // A parent link of 0, or to a folder the catalog does not have, skips this step without an
    // error.
    if (CTQFolder* parent = parentOid ? m_folders.Find(parentOid) : nullptr) {
        parent->AddChild(oid);
        // A folder its parent does not list would leave the tree: it goes again.
        if (const uint32_t code = StoreFolder(parentOid); code != TQErr::Ok) {
            parent->RemoveChild(oid);
            DeleteRecord(StoreFolders, oid);
            DropFolder(oid);
            TQ_THROW(code, 0);
        }
    }
    ConnectChildren();
    // Looked up only after ConnectChildren, which works on the folders and could leave an earlier
    // reference behind.
    CTQFolder& added = *m_folders.Find(oid);
    if (LacksThumbnail(added)) {
        added.Thumbnail() = added.Files().front();
        if (const uint32_t code = StoreFolder(oid); code != TQErr::Ok) {
            // Back to 0, as the table still has it. The folder itself stays added.
            added.Thumbnail() = 0;
            Error(code, u"", __LINE__);
        }
    }
    Info(u"- CTQCatalog::InternalAddFolder", 4);
}

// Replaces the record, stamps it and stores it only if its bytes differ from the old ones. The
// copy of the old record serves both that comparison and the undo.
uint32_t CTQCatalog::UpdateFolder(const CTQFolder& record) {
    return Run(u"UpdateFolder", [&] {
        if (CQDLLogfile* log = Log())
            log->AddFormat(u"%s", 4, __LINE__, Source, record.URI().AsString());
        const uint32_t oid = record.Oid();
        CTQFolder* folder = m_folders.Find(oid);
        if (!folder)
            return TQErr::NotFound;
        const CTQFolder old = *folder;
        // With address and file list equal, a plain assignment keeps the indexes right. Otherwise
        // ReplaceFolder has to do it, as the indexes would still describe the old record.
        if (KeepsIndexes(old, record))
            *folder = record;
        else
            ReplaceFolder(*folder, record);
        folder->Touch();
        // Touched again within the second of its stamp and otherwise unchanged, the record
        // would write the bytes the table holds: a thousand folders touched after an edit
        // would spend their time compressing records that are already stored.
        if (StoresAlike(*folder, old) && !LacksThumbnail(*folder))
            return TQErr::Ok;
        if (MayConnect(old, *folder)) {
            ConnectChildren();
            // ConnectChildren may have changed the folders, so the pointer is fetched again.
            folder = m_folders.Find(oid);
        }
        if (const uint32_t code = StoreFolder(oid); code != TQErr::Ok) {
            // The tree links ConnectChildren made are stored with the other folders: keep them.
            CTQFolder restored = old;
            restored.Children() = folder->Children();
            restored.ParentFolder() = folder->ParentFolder();
            ReplaceFolder(*folder, restored);
            return code;
        }
        // Done after the main store, so a failure of this second one cannot undo the update.
        if (LacksThumbnail(*folder)) {
            folder->Thumbnail() = folder->Files().front();
            StoreFolder(oid);
        }
        return TQErr::Ok;
    });
}

uint32_t CTQCatalog::RemoveFolder(uint32_t oid, bool recursive) {
    return Run(u"RemoveFolder", [&] { return RemoveFolderChecked(oid, recursive); });
}

// After a failure part-way the kept copy comes back, naming only what is still there.
void CTQCatalog::RestoreFolderCopy(const CTQFolder& kept) {
    CTQFolder* folder = m_folders.Find(kept.Oid());
    if (!folder)
        return;
    CTQFolder restored = kept;
    std::erase_if(restored.Files(), [this](uint32_t oid) { return !m_files.Contains(oid); });
    std::erase_if(restored.Children(), [this](uint32_t oid) { return !m_folders.Contains(oid); });
    const auto& files = restored.Files();
    // The thumbnail must be one of the listed files. If it was 4 in that example, it becomes 5;
    // with no files left it becomes 0.
    if (std::find(files.begin(), files.end(), restored.Thumbnail()) == files.end())
        restored.Thumbnail() = files.empty() ? 0 : files.front();
    ReplaceFolder(*folder, restored);
}

// Removes the files first, then with the recursive flag the subfolders, then the entry in the
// parent, the record, and last the references from categories. The files go with either value of
// the flag.
uint32_t CTQCatalog::RemoveFolderChecked(uint32_t oid, bool recursive) {
    CTQFolder* folder = m_folders.Find(oid);
    if (!folder)
        return TQErr::NotFound;
    if (CQDLLogfile* log = Log())
        log->AddFormat(u"%s (%s %s)", 4, __LINE__, Source, folder->URI().AsString(), folder->MediaID(),
                       folder->MediaSerial());
    // A full copy, since the loops below empty the folder's own lists one entry at a time.
    const CTQFolder kept = *folder;
    // The folder is looked up in each round because RemoveFile works on the same containers. Each
    // round takes the first entry off the list or returns, so the loop ends.
    while (!(folder = m_folders.Find(oid))->Files().empty()) {
        const uint32_t first = folder->Files().front();
        const CTQCatFile* file = m_files.Find(first);
        // An entry without record, or of a file another folder owns, only leaves the list.
        if (!file || file->Properties().FolderOid != oid) {
            UnlistFile(*folder, first);
            continue;
        }
        // RemoveFile can report a failure after the file is gone, when only the selections could
        // not be updated. RestoreFolderCopy checks which records exist and so leaves such a file
        // out.
        if (const uint32_t code = RemoveFile(first); code != TQErr::Ok) {
            RestoreFolderCopy(kept);
            return code;
        }
    }
    while (recursive && !(folder = m_folders.Find(oid))->Children().empty()) {
        const uint32_t child = folder->Children().front();
        const CTQFolder* record = m_folders.Find(child);
        // Only a child whose own parent link names this folder is removed with it. Others merely
        // leave the list, as they belong elsewhere in the tree.
        if (!record || record->ParentFolder() != oid) {
            folder->RemoveChild(child);
            continue;
        }
        // A removed child takes itself out of this folder's list in its own parent step below,
        // which is what moves this loop on.
        if (const uint32_t code = RemoveFolder(child, true); code != TQErr::Ok) {
            RestoreFolderCopy(kept);
            return code;
        }
    }
    folder = m_folders.Find(oid);
    if (CTQFolder* parent = m_folders.Find(folder->ParentFolder())) {
        // The whole list is kept, because adding the child again would not bring back its old
        // place among its siblings.
        const std::vector<uint32_t> children = parent->Children();
        parent->RemoveChild(oid);
        // The parent is stored before the record is deleted, so the parent's table entry does not
        // name a folder that no longer exists.
        if (const uint32_t code = StoreFolder(parent->Oid()); code != TQErr::Ok) {
            parent->Children() = children;
            Error(code, u"", __LINE__);
            return code;
        }
    }
    if (const uint32_t code = DeleteRecord(StoreFolders, oid); code != TQErr::Ok) {
        Error(code, u"", __LINE__);
        return code;
    }
    DropFolder(oid);
    // The OIDs are collected first, as UpdateGroup changes groups and must not do so while
    // m_groups is being walked.
    std::vector<uint32_t> referring;
    for (const auto& [groupOid, group] : m_groups)
        if (group.HasReference(oid, CTQGroup::RefFolder))
            referring.push_back(groupOid);
    for (uint32_t groupOid : referring) {
        // Each category is changed as a copy and handed to UpdateGroup. Its expression refers to a
        // folder that is gone, so it is replaced with an empty one.
        CTQGroup group;
        if (LookupGroup(groupOid, group) != TQErr::Ok)
            continue;
        group.SetExpression(this, QString());
        UpdateGroup(group);
    }
    return TQErr::Ok;
}

// Removes just this one record and throws for an unknown OID. Files, subfolders and the parent's
// list are left to the caller; RemoveFolder is the method that handles them.
void CTQCatalog::InternalRemoveFolder(uint32_t oid) {
    Info(u"+ CTQCatalog::InternalRemoveFolder", 4);
    if (!m_folders.Contains(oid))
        TQ_THROW(TQErr::NotFound, 0);
    DeleteRecord(StoreFolders, oid);
    DropFolder(oid);
    Info(u"- CTQCatalog::InternalRemoveFolder", 4);
}

uint32_t CTQCatalog::RenameFolder(uint32_t oid, const CTQURI& uri, const QString& mediaId,
                                  const QString& mediaSerial) {
    return Run(u"RenameFolder", [&] { return RenameFolderChecked(oid, uri, mediaId, mediaSerial); });
}

// Who owns the new address decides the way. The folder itself means only the address text changes,
// another folder means a merge into it, and 0 means the address is free and the folder moves
// there.
uint32_t CTQCatalog::RenameFolderChecked(uint32_t oid, const CTQURI& uri, const QString& mediaId,
                                         const QString& mediaSerial) {
    CTQFolder* folder = m_folders.Find(oid);
    if (!folder)
        return TQErr::NotFound;
    // Copied before Touch, so that an undo brings back the old stamp too.
    const CTQFolder kept = *folder;
    folder->Touch();
    const uint32_t answer = LookupFolder(uri, mediaId, mediaSerial);
    // The lookup can name this folder although the path is written differently. The folder then
    // keeps its parent and children, and only its address is set and stored.
    if (answer == oid) {
        if (kept.URI().WindowsPath() == uri.WindowsPath())
            return TQErr::Ok;
        SetFolderURI(*folder, uri);
        const uint32_t code = StoreFolder(oid);
        if (code != TQErr::Ok)
            SetFolderURI(*folder, kept.URI());
        return code;
    }
    if (answer != 0)
        return MergeFolder(*folder, kept, answer);
    return MoveFolder(*folder, kept, uri, mediaId, mediaSerial);
}

// Gives each child of the folder the address below the folder's own.
void CTQCatalog::RenameChildren(const QString& text, std::vector<uint32_t> children,
                                const QString& mediaId, const QString& mediaSerial, bool stopAtFailure,
                                uint32_t& result) {
    for (uint32_t child : children) {
        const CTQFolder* record = m_folders.Find(child);
        if (!record)
            continue;
        // The text is put in front of the last name as it is. No separator is added, so the text
        // has to bring the one it needs.
        const CTQURI address(text + record->URI().LastName(), true);
        if (const uint32_t code = RenameFolder(child, address, mediaId, mediaSerial); code != TQErr::Ok) {
            Error(code, u"", __LINE__);
            // MergeFolder stops at the first failure because it removes the emptied folder
            // afterwards. MoveFolder goes on with the other children, and its result is left as it
            // was.
            if (stopAtFailure) {
                result = code;
                return;
            }
        }
    }
}

// Hands the files of one folder to another, then moves its subfolders below the target and removes
// the empty rest. Failures while the files are handed over are undone in full; a subfolder that
// cannot be renamed ends the merge with the files already in the target.
uint32_t CTQCatalog::MergeFolder(CTQFolder& folder, const CTQFolder& kept, uint32_t targetOid) {
    const uint32_t oid = folder.Oid();
    CTQFolder* target = m_folders.Find(targetOid);
    if (!target) {
        Error(TQErr::NotFound, u"Target not found!", __LINE__);
        return TQErr::NotFound;
    }
    const CTQFolder keptTarget = *target;
    uint32_t result = TQErr::Ok;
    // Walks the copy's list, which stays the same whatever happens to the folder itself. Entries
    // without a record are passed over.
    for (uint32_t fileOid : kept.Files()) {
        CTQCatFile* file = m_files.Find(fileOid);
        if (!file)
            continue;
        // Leaves the name index while the record still names the old folder; on the next line that
        // link is gone.
        UnindexName(fileOid);
        file->Properties().FolderOid = targetOid;
        ListFile(*target, fileOid);
        if ((result = StoreFile(fileOid)) != TQErr::Ok) {
            Error(result, u"", __LINE__);
            break;
        }
    }
    // The target's list is stored once for all files, not once per file.
    if (result == TQErr::Ok)
        result = StoreFolder(targetOid);
    if (result != TQErr::Ok) {
        ReplaceFolder(*m_folders.Find(targetOid), keptTarget);
        ReplaceFolder(*m_folders.Find(oid), kept);
        for (uint32_t fileOid : kept.Files()) {
            CTQCatFile* file = m_files.Find(fileOid);
            // Only records already changed are written back. With files {3, 4, 5} and a failed
            // store of 4, files 3 and 4 return, while 5 still names its old folder and is skipped.
            if (!file || file->Properties().FolderOid == oid)
                continue;
            file->Properties().FolderOid = oid;
            StoreFile(fileOid);
        }
        return result;
    }
    // The files belong to the target now. The emptied list is also stored, so the old folder's
    // table entry stops naming them before its removal begins.
    SetFolderFiles(folder, {});
    StoreFolder(oid);
    const CTQFolder& merged = *m_folders.Find(targetOid);
    RenameChildren(merged.URI().AsString(), m_folders.Find(oid)->Children(), merged.MediaID(),
                   merged.MediaSerial(), true, result);
    if (result != TQErr::Ok)
        return result;
    // The renamed subfolders live on below the target. Clearing what is left in this list keeps
    // the recursive removal from taking any folder along.
    m_folders.Find(oid)->Children().clear();
    return RemoveFolder(oid, true);
}

// Gives the folder its new address and medium, moves it from the old parent's list to the new
// one's, stamps the ancestors and lets the children follow. Failures up to the new parent's store
// are undone; those of ancestors and children are logged and the move goes on.
uint32_t CTQCatalog::MoveFolder(CTQFolder& folder, const CTQFolder& kept, const CTQURI& uri,
                                const QString& mediaId, const QString& mediaSerial) {
    const uint32_t oid = folder.Oid();
    SetFolderURI(folder, uri);
    folder.MediaID() = mediaId;
    folder.MediaSerial() = mediaSerial;
    // A failure puts the folder back as it was, address and medium included.
    auto restore = [&] { ReplaceFolder(*m_folders.Find(oid), kept); };
    const uint32_t oldParentOid = folder.ParentFolder();
    CTQFolder* oldParent = m_folders.Find(oldParentOid);
    // A copy of the full list, so that an undo restores the order of the siblings and not just the
    // membership.
    const std::vector<uint32_t> oldSiblings = oldParent ? oldParent->Children() : std::vector<uint32_t>();
    if (oldParent) {
        oldParent->RemoveChild(oid);
        if (const uint32_t code = StoreFolder(oldParentOid); code != TQErr::Ok) {
            Error(code, u"", __LINE__);
            oldParent->Children() = oldSiblings;
            restore();
            return code;
        }
    }
    // The new parent is found by address and medium, and may be the old one again when only the
    // last name changes. With 0 the folder has no parent and keeps the medium passed in.
    const uint32_t parentOid = FindParentFolder(uri, mediaId, mediaSerial);
    CTQFolder& moved = *m_folders.Find(oid);
    moved.ParentFolder() = parentOid;
    if (CTQFolder* parent = parentOid ? m_folders.Find(parentOid) : nullptr) {
        // Below a parent the parent's medium wins over the one passed in, so a folder and its
        // parent name the same one.
        moved.MediaID() = parent->MediaID();
        moved.MediaSerial() = parent->MediaSerial();
        parent->AddChild(oid);
        if (const uint32_t code = StoreFolder(parentOid); code != TQErr::Ok) {
            Error(code, u"", __LINE__);
            parent->RemoveChild(oid);
            if (oldParent) {
                // The old parent was already stored without the folder, so its list has to be
                // written again, not just put back in memory.
                oldParent->Children() = oldSiblings;
                StoreFolder(oldParentOid);
            }
            restore();
            return code;
        }
    }
    // The ancestors learn of the change; a stored loop of parents ends the walk.
    size_t steps = 0;
    for (uint32_t up = parentOid; up != 0 && steps++ < m_folders.size();) {
        CTQFolder* ancestor = m_folders.Find(up);
        if (!ancestor)
            break;
        ancestor->Touch();
        if (const uint32_t code = StoreFolder(up); code != TQErr::Ok)
            Error(code, u"", __LINE__);
        up = ancestor->ParentFolder();
    }
    const CTQFolder& now = *m_folders.Find(oid);
    uint32_t ignored = TQErr::Ok;
    // The children are renamed below the address now in force. Their failures are logged in
    // RenameChildren, and the variable for the result is there only because the call needs one.
    RenameChildren(now.URI().AsString(), now.Children(), now.MediaID(), now.MediaSerial(), false, ignored);
    // Stored last, after the children have left and entered this folder's list again, so the
    // record holds the final list.
    return StoreFolder(oid);
}

// Rewrites the references of all categories from one folder to another inside one write scope. The
// first failed update ends the loop.
uint32_t CTQCatalog::MoveFolderReferences(uint32_t fromOid, uint32_t toOid) {
    CWriteScope scope(*this);
    uint32_t result = TQErr::Ok;
    // Collected beforehand, since UpdateGroup must not change m_groups during a walk over it.
    std::vector<uint32_t> oids;
    for (const auto& [oid, group] : m_groups)
        oids.push_back(oid);
    for (uint32_t oid : oids) {
        CTQGroup group;
        // Categories for which UpdateFolderReference answers false are skipped and not stored.
        if (LookupGroup(oid, group) != TQErr::Ok || !group.UpdateFolderReference(this, fromOid, toOid))
            continue;
        if ((result = UpdateGroup(group)) != TQErr::Ok)
            break;
    }
    // The scope is told how the loop ended, and its answer replaces the result, so a failure at
    // the end of the scope is reported as well.
    result = scope.End(result);
    if (result != TQErr::Ok)
        Error(result, u"CTQCatalog::MoveFolderReferences", __LINE__);
    return result;
}

// Without recursion the list has the direct children only. With it the folder itself comes first:
// for folder 1 with children 2 and 3, and 4 below 2, it is 1, 2, 4, 3.
uint32_t CTQCatalog::GetFolderChildren(uint32_t oid, std::vector<uint32_t>& oids, bool recursive) const {
    oids.clear();
    uint32_t result = TQErr::Ok;
    if (!recursive) {
        const CTQFolder* folder = m_folders.Find(oid);
        if (folder)
            oids = folder->Children();
        else
            result = TQErr::NotFound;
    } else {
        // Depth first, each folder before its children; a folder met again (a stored loop)
        // is not walked twice.
        std::vector<uint32_t> stack{oid};
        std::unordered_set<uint32_t> seen;
        while (!stack.empty() && result == TQErr::Ok) {
            const uint32_t next = stack.back();
            stack.pop_back();
            if (!seen.insert(next).second)
                continue;
            // Added before the lookup, so when a folder is missing its OID is the last one in the
            // list returned with NotFound.
            oids.push_back(next);
            const CTQFolder* folder = m_folders.Find(next);
            if (!folder) {
                result = TQErr::NotFound;
                break;
            }
            // Pushed in reverse, so that the first child lies on top of the stack and is walked
            // first.
            stack.insert(stack.end(), folder->Children().rbegin(), folder->Children().rend());
        }
    }
    if (result != TQErr::Ok)
        Error(result, u"GetFolderChildren", __LINE__);
    return result;
}

// Adds the files of the whole branch to the bits already set and does not clear them. On a missing
// folder it stops with NotFound, leaving the bits set so far.
uint32_t CTQCatalog::FolderFilesRecursive(uint32_t oid, CBitVector& files) const {
    std::vector<uint32_t> stack{oid};
    std::unordered_set<uint32_t> seen;
    while (!stack.empty()) {
        const uint32_t next = stack.back();
        stack.pop_back();
        if (!seen.insert(next).second)
            continue;
        const CTQFolder* folder = m_folders.Find(next);
        if (!folder)
            return TQErr::NotFound;
        for (uint32_t file : folder->Files())
            files.Set(file);
        stack.insert(stack.end(), folder->Children().rbegin(), folder->Children().rend());
    }
    return TQErr::Ok;
}

uint32_t CTQCatalog::GetFolderFiles(uint32_t oid, CBitVector& files, bool recursive) const {
    // Addresses the highest file OID once, with value 0, before the single files are set. A
    // catalog without files answers 0 and skips this.
    if (const uint32_t last = m_files.LastOid(); last != 0)
        files.Set(last, 0);
    files.Clear();
    uint32_t result = TQErr::Ok;
    if (recursive) {
        result = FolderFilesRecursive(oid, files);
    } else if (const CTQFolder* folder = m_folders.Find(oid)) {
        for (uint32_t file : folder->Files())
            files.Set(file);
    } else {
        result = TQErr::NotFound;
    }
    if (result != TQErr::Ok)
        Error(result, u"GetFolderFilesRecursive", __LINE__);
    return result;
}

// Goes by way of the bit vector, so a file listed twice appears once and the order of the folder's
// list is not kept.
uint32_t CTQCatalog::GetFolderFiles(uint32_t oid, std::vector<uint32_t>& oids, bool recursive) const {
    oids.clear();
    CBitVector files;
    const uint32_t result = GetFolderFiles(oid, files, recursive);
    // Converted only on success: a walk that broke off half-way leaves the list empty, not partly
    // filled.
    if (result == TQErr::Ok)
        files.Convert(oids);
    return result;
}
