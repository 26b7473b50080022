// The engine's forwarding operations on file and folder records and transforms: the lock,
// the checks and the codes around the catalog's own operations, and combined selections
// over lists of folders.
#include "TQEngineFrame.h"

#include "BitVector.h"
#include "SQLiteTransaction.h"
#include "TQCatFileTransform.h"
#include "TQSQLite.h"
#include "TQURI.h"

// Passes requests on files, folders and transforms to m_catalog under the engine lock. Read and
// Write run a lambda under the lock and turn an exception into a code, and Write first refuses
// with ReadOnly when the engine is not mutable. FinalLog gets its code after they return, so the
// lock they took is already released. Methods that only declare a Lock let exceptions reach the
// caller and return the catalog's code unlogged. Where IsOpen is tested, it is tested inside the
// lambda, so check and use share one hold of the lock.
uint32_t CTQEngine::GetFileURI(uint32_t oid, CTQURI& uri) const {
    const uint32_t result = Read([&] {
        return IsOpen() ? m_catalog.GetFileURI(oid, uri) : uint32_t(TQCoreErr::NotOpen);
    });
    // NotFound is an ordinary answer to this lookup and goes back without passing through
    // FinalLog; every other code passes through it.
    return result == TQErr::NotFound ? result : FinalLog(result, __LINE__);
}

uint32_t CTQEngine::GetFileFolder(uint32_t oid, uint32_t& folderOid) const {
    return FinalLog(Read([&] {
                        if (!IsOpen())
                            return uint32_t(TQCoreErr::NotOpen);
                        // The pointer is used only inside the lambda, while the lock is held, and
                        // just the folder's OID leaves it. On NotOpen or NotFound folderOid keeps
                        // the caller's value.
                        const CTQCatFile* file = m_catalog.GetFile(oid);
                        if (!file)
                            return uint32_t(TQErr::NotFound);
                        folderOid = file->Properties().FolderOid;
                        return uint32_t(TQErr::Ok);
                    }),
                    __LINE__);
}

// Fills folderOids in step with oids: entry i is the folder of file i, and files sharing a folder
// repeat its OID, so the list is not a set of distinct folders.
uint32_t CTQEngine::GetFileFolders(const std::vector<uint32_t>& oids,
                                   std::vector<uint32_t>& folderOids) const {
    folderOids.clear();
    return FinalLog(Read([&] {
                        if (!IsOpen())
                            return uint32_t(TQCoreErr::NotOpen);
                        folderOids.reserve(oids.size());
                        for (const uint32_t oid : oids) {
                            const CTQCatFile* file = m_catalog.GetFile(oid);
                            // One unknown file ends the whole call, and the entries found before
                            // it stay. With oids 5, 6, 7 and no file 6, the caller gets NotFound
                            // and a list holding only the folder of 5, so the list is complete
                            // only on Ok.
                            if (!file)
                                return uint32_t(TQErr::NotFound);
                            folderOids.push_back(file->Properties().FolderOid);
                        }
                        return uint32_t(TQErr::Ok);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::LookupFile(const QString& name, uint32_t folderOid) const {
    Lock lock(m_lock);
    return m_catalog.LookupFile(name, folderOid);
}

uint32_t CTQEngine::LookupFile(uint32_t crc, const QString& mediaId, const QString& mediaSerial,
                               std::vector<uint32_t>& oids) const {
    return Read([&] { return m_catalog.LookupFile(crc, mediaId, mediaSerial, oids); });
}

uint32_t CTQEngine::SelectFileFormats(const CBitVector& formats, CBitVector& out) {
    // Emptied before Read, so a closed engine leaves an empty selection instead of the caller's
    // old bits.
    out.Clear();
    return FinalLog(Read([&] {
                        return IsOpen() ? m_catalog.GetFilesForFormat(formats, out) : uint32_t(TQCoreErr::NotOpen);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::SelectCRC(uint32_t crc, CBitVector& out) {
    out.Clear();
    return FinalLog(Read([&] {
                        return IsOpen() ? m_catalog.GetFilesForCRC(crc, 0, out) : uint32_t(TQCoreErr::NotOpen);
                    }),
                    __LINE__);
}

// When the engine is open, set reaches the catalog with the bits the caller put in it, together
// with restrict. It must not be cleared up front as in SelectCRC; only the NotOpen path empties it
// here.
uint32_t CTQEngine::SelectByOrientation(bool portrait, CBitVector& set, bool restrict, bool rotations) {
    return FinalLog(Read([&] {
                        if (IsOpen())
                            return m_catalog.GetFilesForOrientation(portrait, set, restrict, rotations);
                        set.Clear();
                        return uint32_t(TQCoreErr::NotOpen);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::SetFolder(const CTQFolder& folder) {
    // The first flag skips the disk space check. The second makes a refusal on an engine that is
    // not mutable write an error to the log, besides returning ReadOnly.
    return FinalLog(Write(false, true, [&] {
                        SetUpdated();
                        return m_catalog.UpdateFolder(folder);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::RenameFolder(uint32_t oid, const CTQURI& uri, const QString& mediaId,
                                 const QString& mediaSerial) {
    return FinalLog(Write(false, true, [&] {
                        SetUpdated();
                        // Lives only inside the lambda, so the transaction object is gone before
                        // Write gives up the engine lock.
                        CSQLiteTransaction transaction(m_db.get(), false);
                        if (!transaction.BeginTrans())
                            return TQErr::Unknown;
                        const uint32_t code = m_catalog.RenameFolder(oid, uri, mediaId, mediaSerial);
                        // A failed rename leaves before Commit is reached, and the catalog's own
                        // code goes to the caller.
                        if (code != TQErr::Ok)
                            return code;
                        // The rename counts as done only when Commit succeeds. A failed commit is
                        // reported by mapping the transaction's SQLite result to an engine code.
                        return transaction.Commit() ? TQErr::Ok : CTQSQLite::MapTQERR(transaction.Result());
                    }),
                    __LINE__);
}

uint32_t CTQEngine::GetFolderFiles(uint32_t oid, std::vector<uint32_t>& files, bool withSubFolders) const {
    return FinalLog(Read([&] { return m_catalog.GetFolderFiles(oid, files, withSubFolders); }), __LINE__);
}

uint32_t CTQEngine::GetFolderChildren(uint32_t oid, std::vector<uint32_t>& children, bool recursive) const {
    return FinalLog(Read([&] { return m_catalog.GetFolderChildren(oid, children, recursive); }), __LINE__);
}

uint32_t CTQEngine::GetRootFolders(std::vector<uint32_t>& oids) const {
    return Read([&] { return m_catalog.GetRootFolders(oids); });
}

uint32_t CTQEngine::GetFolders(std::vector<uint32_t>& oids) const {
    return Read([&] { return m_catalog.GetFolders(oids); });
}

uint32_t CTQEngine::LookupFolder(const CTQURI& uri, const QString& mediaId, const QString& mediaSerial) const {
    Lock lock(m_lock);
    return m_catalog.LookupFolder(uri, mediaId, mediaSerial);
}

uint32_t CTQEngine::FindParentFolder(const CTQURI& uri, const QString& mediaId,
                                     const QString& mediaSerial) const {
    Lock lock(m_lock);
    return m_catalog.FindParentFolder(uri, mediaId, mediaSerial);
}

// Returns no code, and an exception raised in the catalog goes straight to the caller, because
// Read is not used here.
void CTQEngine::EnumFolders(const CTQURI& uri, std::vector<CTQFolder>& folders) const {
    Lock lock(m_lock);
    m_catalog.EnumFolders(uri, folders);
}

// Combines the file sets of several folders. An empty folder list gives Ok with an empty
// selection, for an intersection too. Any op other than SelectIntersection is treated as a union.
uint32_t CTQEngine::SelectFolders(const std::vector<uint32_t>& folders, ESelectOp op, bool withSubFolders,
                                  CBitVector& out) {
    return FinalLog(Read([&] {
                        out.Clear();
                        if (!IsOpen())
                            return uint32_t(TQCoreErr::NotOpen);
                        bool first = true;
                        for (uint32_t oid : folders) {
                            CBitVector set;
                            // Stops at the first folder that fails; out then holds the combination
                            // of the folders before it.
                            if (const uint32_t code = m_catalog.GetFolderFiles(oid, set, withSubFolders);
                                code != TQErr::Ok)
                                return code;
                            // The first set must be copied, since out starts empty and an AND with
                            // it would stay empty. For folders holding files 1, 2, 3 and 2, 3, 4,
                            // the intersection becomes 1, 2, 3 and then 2, 3; the union ends as 1,
                            // 2, 3, 4.
                            if (op == SelectIntersection && first)
                                out = set;
                            else if (op == SelectIntersection)
                                out &= set;
                            else
                                out |= set;
                            first = false;
                        }
                        return uint32_t(TQErr::Ok);
                    }),
                    __LINE__);
}

uint32_t CTQEngine::GetFileTransform(uint32_t oid, CTQCatFileTransform& transform) {
    Lock lock(m_lock);
    return m_catalog.GetFileTransform(oid, transform);
}

uint32_t CTQEngine::SetFileTransform(uint32_t oid, const CTQCatFileTransform& transform) {
    Lock lock(m_lock);
    return m_catalog.SetFileTransform(oid, transform);
}

uint32_t CTQEngine::RemoveFileTransform(uint32_t oid) {
    Lock lock(m_lock);
    return m_catalog.RemoveFileTransform(oid);
}
