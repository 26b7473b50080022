// Loading the file and folder tables into memory, one record at a time, and the repairs
// of the folder tree that follow: folders moved under their nearest parent and root
// folders connected to a parent that appeared.
#include "TQCatalog.h"

#include "QDLLogfile.h"
#include "SQLiteTablePages.h"
#include "TQEngine.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"

#include <algorithm>

namespace {
constexpr char16_t Source[] = u"tqcatalog";
constexpr uint32_t FileStreamSize = 4096;
constexpr uint32_t FolderStreamSize = 131072;
constexpr uint32_t StreamGrowth = 4096;

// Sends the load percentage when its whole number changed.
class CProgress {
public:
    // A count of 0 or less becomes 1, so that Step never divides by zero.
    CProgress(CTQCatalog& catalog, int64_t count)
        : m_catalog(catalog), m_total(count > 0 ? uint64_t(count) : 1) {}
    void Step() {
        // With 250 records the third step gives 300 / 250 = 1 and is sent, the fourth also gives 1
        // and is not, the fifth gives 2. The cap holds the value at 100 when more records arrive
        // than were counted.
        const uint32_t percent = uint32_t(std::min<uint64_t>(100, ++m_done * 100 / m_total));
        if (percent != m_last)
            m_catalog.Notify(CTQEngine::CBLoadProgress, percent);
        m_last = percent;
    }

private:
    CTQCatalog& m_catalog;
    uint64_t m_total;
    uint64_t m_done = 0;
    uint32_t m_last = 0;
};
} // namespace

// Reads one record from the stream into the table under its key. A record that does not
// read is skipped, its blob kept, so that one damaged record never stops the open.
template <class T> void Put(CTQOidTable<T>& table, uint32_t oid, T&& record) {
    table.Set(oid, std::move(record));
}

// The overloads of Put and Reserve hide the difference between the two table types, so one
// ReadRecord and one LoadStore serve all stores. A key met again replaces the earlier record.
void Put(CTQGroupMap& table, uint32_t oid, CTQGroup&& record) {
    table.insert_or_assign(oid, std::move(record));
}

// A negative count would become a huge size in the cast, so it is raised to 0 first.
template <class T> void Reserve(CTQOidTable<T>& table, int64_t count) {
    table.Reserve(size_t(std::max<int64_t>(count, 0)));
}

void Reserve(CTQGroupMap& table, int64_t count) { table.reserve(size_t(std::max<int64_t>(count, 0))); }

template <class Record, class Table>
static bool ReadRecord(CQDLLogfile* log, uint32_t oid, CTQMemFile& mem, Table& table) {
    // The record is read into a local object and enters the table only when complete; an exception
    // on the way leaves the table without it.
    try {
        Record record;
        mem >> record;
        // The row's key overrules whatever OID the stream carried.
        record.Oid() = oid;
        Put(table, oid, std::move(record));
        return true;
    } catch (const std::exception& e) {
        // Only standard exceptions have a text to log here. Others just return false, and the
        // caller logs the skipped key either way.
        if (log)
            log->AddError(e, __LINE__, Source);
    } catch (...) {
    }
    return false;
}

void CTQCatalog::LogSkipped(EStore store, uint32_t oid) const {
    CQDLLogfile* log = Log();
    if (!log)
        return;
    if (store == StoreGroups)
        log->AddFormat(u"Failed to load category with OID %lu. Most likely category name is %s", 0,
                       __LINE__, Source, oid, QString());
    else
        log->AddFormat(u"Skipping unreadable %s record %lu; its blob is kept", 0, __LINE__, Source,
                       QString::fromUtf16(store == StoreFiles ? u"file" : u"folder"), oid);
}

// Loads a whole store in up to two passes: a walk over the table, and, when it met fewer rows than
// were counted, a separate read of each key it missed. Unreadable records go into skipped and do
// not make the result a failure; only a failed count or key listing does. The caller empties the
// table beforehand.
template <class Record, class Table>
uint32_t CTQCatalog::LoadStore(EStore store, Table& table, std::vector<uint32_t>& skipped) {
    CTQBlobStore& blobs = m_stores[store];
    // The count and the walk below read every page of the table in key order: on a cold
    // file the pages are asked for in file order first.
    if (blobs.DBInstance())
        CSQLiteTablePages::ReadAhead(*blobs.DBInstance(), blobs.TableName());
    int64_t count = 0;
    if (const uint32_t code = CTQSQLite::MapTQERR(blobs.GetCount(count)); code != TQErr::Ok)
        return code;
    CProgress progress(*this, count);
    Reserve(table, count);
    // One stream serves every row. Folder records start with a larger buffer, as they carry their
    // list of files.
    CTQMemFile mem(false, store == StoreFolders ? FolderStreamSize : FileStreamSize, StreamGrowth);
    std::vector<uint32_t> met;
    uint32_t oid = 0;
    // Iterate answers false both at the end of the table and at a row it cannot deliver, so the
    // loop alone does not prove that everything was read.
    for (bool first = true; blobs.Iterate(first, oid, mem); first = false) {
        // Noted before the record is parsed: an unreadable row counts as met and is not tried
        // again in the second pass.
        met.push_back(oid);
        if (!ReadRecord<Record>(Log(), oid, mem, table))
            Skip(store, oid, skipped);
        progress.Step();
    }
    blobs.IterateFinish();
    // Keys of skipped records count as well, since their rows are still in the table. The check
    // for empty is needed because max_element would have nothing to point at.
    if (!met.empty())
        m_largestKey[store] = std::max(m_largestKey[store], *std::max_element(met.begin(), met.end()));
    // With 10 rows counted, 10 met ends the load here, while 7 met leaves 3 keys for the second
    // pass.
    if (met.size() >= uint64_t(count))
        return TQErr::Ok;
    // The walk ended at a row it could not deliver: read the keys it did not meet one by one.
    std::vector<uint32_t> all;
    if (blobs.GetOids(all) != 0)
        return TQCoreErr::Sql;
    // The binary search below needs the keys in ascending order.
    std::sort(met.begin(), met.end());
    for (uint32_t key : all) {
        m_largestKey[store] = std::max(m_largestKey[store], key);
        if (std::binary_search(met.begin(), met.end(), key))
            continue;
        // A row that cannot be fetched is not parsed, because the stream holds no record for that
        // key; either failure skips it.
        if (blobs.Get(key, mem) != 0 || !ReadRecord<Record>(Log(), key, mem, table))
            Skip(store, key, skipped);
        progress.Step();
    }
    return TQErr::Ok;
}

void CTQCatalog::Skip(EStore store, uint32_t oid, std::vector<uint32_t>& skipped) const {
    LogSkipped(store, oid);
    skipped.push_back(oid);
}

// The template's body is visible only in this source file, and LoadGroups calls it from another
// one, so the instances are spelled out.
template uint32_t CTQCatalog::LoadStore<CTQGroup>(EStore, CTQGroupMap&, std::vector<uint32_t>&);
template uint32_t CTQCatalog::LoadStore<CTQCatFile>(EStore, FileTable&, std::vector<uint32_t>&);
template uint32_t CTQCatalog::LoadStore<CTQFolder>(EStore, FolderTable&, std::vector<uint32_t>&);

// Skipped files are only logged: unlike LoadGroups, nothing deletes their rows, and the result
// stays Ok.
uint32_t CTQCatalog::LoadFiles() {
    Info(u"+ CTQCatalog::LoadFiles", 2);
    m_files.Clear();
    Notify(CTQEngine::CBLoadFiles);
    Notify(CTQEngine::CBLoadProgress, 0);
    std::vector<uint32_t> skipped;
    const uint32_t code = LoadStore<CTQCatFile>(StoreFiles, m_files, skipped);
    Notify(CTQEngine::CBLoadProgress, 100);
    Notify(CTQEngine::CBLoadPhaseEnd);
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    Info(u"- CTQCatalog::LoadFiles", 2);
    return code;
}

uint32_t CTQCatalog::LoadFolders() {
    Info(u"+ CTQCatalog::LoadFolders", 2);
    Notify(CTQEngine::CBLoadFolders);
    Notify(CTQEngine::CBLoadProgress, 0);
    m_folders.Clear();
    m_folderIndex.Clear();
    std::vector<uint32_t> skipped;
    const uint32_t code = LoadStore<CTQFolder>(StoreFolders, m_folders, skipped);
    // The index must be complete before the repairs below, as both find parents through it.
    for (auto [oid, folder] : m_folders)
        IndexFolder(oid, folder);
    // The order matters: folders with a parent are moved first, then roots are connected, and the
    // file indexes are rebuilt once parents and media have settled. All three also run after a
    // failed load, on the folders that did arrive.
    Reparent();
    ConnectChildren();
    RebuildFileIndexes();
    Notify(CTQEngine::CBLoadProgress, 100);
    Notify(CTQEngine::CBLoadPhaseEnd);
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    Info(u"- CTQCatalog::LoadFolders", 2);
    return code;
}

// A folder whose recorded parent lies higher up its path than another folder of the
// catalog moves under that nearer folder. Each pass runs over all folders in OID order;
// a pass that moved a folder is followed by another, since a move hands the folder its
// new parent's medium.
void CTQCatalog::Reparent() {
    for (bool moved = true; moved;) {
        moved = false;
        for (auto [oid, folder] : m_folders) {
            // Roots are left to ConnectChildren, and a folder whose recorded parent has no record
            // stays as it is.
            const CTQFolder* parent = m_folders.Find(folder.ParentFolder());
            if (folder.ParentFolder() == 0 || !parent)
                continue;
            // Upper case on both sides makes the test ignore case. A folder whose address does not
            // contain its parent's address is not moved.
            const QString text = folder.URI().AsString().toUpper();
            const QString parentText = parent->URI().AsString().toUpper();
            if (!text.contains(parentText))
                continue;
            // The search by path is called directly, since the form taking a folder would just
            // return the recorded parent. A folder at "/a/b/c/" recorded under "/a/" finds "/a/b/"
            // if that is in the catalog on the same medium.
            const uint32_t found = FindParentFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
            if (found == 0 || found == folder.ParentFolder())
                continue;
            if (CQDLLogfile* log = Log())
                log->AddFormat(u"  Remapping folder to new parent '%s' -> '%s'", 2, __LINE__, Source,
                               text, parentText);
            // The call stands left of the ||, so that the move is made even when moved is already
            // true.
            moved = MoveToParent(folder, found) || moved;
        }
    }
}

// Stores the old parent, the folder and the new parent in that order and stops at the first
// failure. Both parents must have a record in m_folders.
bool CTQCatalog::MoveToParent(CTQFolder& folder, uint32_t newParent) {
    const uint32_t oid = folder.Oid();
    CTQFolder& oldParent = *m_folders.Find(folder.ParentFolder());
    oldParent.RemoveChild(oid);
    if (StoreFolder(oldParent.Oid()) != TQErr::Ok)
        return false;
    CTQFolder& parent = *m_folders.Find(newParent);
    folder.ParentFolder() = newParent;
    // The new medium can make this folder match as a parent for others, which is why Reparent runs
    // another pass.
    folder.MediaID() = parent.MediaID();
    folder.MediaSerial() = parent.MediaSerial();
    if (StoreFolder(oid) != TQErr::Ok)
        return false;
    parent.AddChild(oid);
    return StoreFolder(newParent) == TQErr::Ok;
}

// Gives each root folder the parent found by its path, if there is one. The medium needs no change
// here, because FindParentFolder accepts only a parent with the same medium and serial.
void CTQCatalog::ConnectChildren() {
    Info(u"+ CTQCatalog::ConnectChildren", 4);
    uint32_t failed = TQErr::Ok;
    for (auto [oid, folder] : m_folders) {
        if (folder.ParentFolder() != 0)
            continue;
        const uint32_t parentOid = FindParentFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
        if (parentOid == 0)
            continue;
        CTQFolder* parent = m_folders.Find(parentOid);
        if (CQDLLogfile* log = Log())
            log->AddFormat(u"Connecting folder %lu(%s) to parent %lu(%s)", 4, __LINE__, Source, oid,
                           folder.URI().AsString(), parentOid,
                           parent ? parent->URI().AsString() : QString());
        if (!parent)
            continue;
        folder.ParentFolder() = parentOid;
        if (const uint32_t code = StoreFolder(oid); code != TQErr::Ok) {
            folder.ParentFolder() = 0;
            Error(code, u"", __LINE__);
        }
        parent->AddChild(oid);
        // If the parent's list cannot be stored, the link is undone on both sides and the folder
        // is stored as a root again. The loop goes on with the next folder, and the last such code
        // is reported once at the end.
        if (const uint32_t code = StoreFolder(parentOid); code != TQErr::Ok) {
            parent->RemoveChild(oid);
            folder.ParentFolder() = 0;
            StoreFolder(oid);
            failed = code;
        }
    }
    if (failed != TQErr::Ok)
        Error(failed, u"", __LINE__);
    Info(u"- CTQCatalog::ConnectChildren", 4);
}

template <class Record>
uint32_t CTQCatalog::StoreRecord(EStore store, uint32_t oid, const Record& record,
                                 uint32_t initialSize) {
    CTQMemFile mem(false, initialSize, StreamGrowth);
    // The record is written to the stream first, so an exception there comes before BeforeWrite
    // and before any change to the row.
    mem << record;
    BeforeWrite(store, oid);
    const uint32_t code = CTQSQLite::MapTQERR(m_stores[store].Set(oid, mem, true));
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    return code;
}

// Stores the record as m_files holds it; an unknown OID gives NotFound and writes nothing.
uint32_t CTQCatalog::StoreFile(uint32_t oid) {
    const CTQCatFile* file = m_files.Find(oid);
    return file ? StoreRecord(StoreFiles, oid, *file, FileStreamSize) : TQErr::NotFound;
}

uint32_t CTQCatalog::StoreFolder(uint32_t oid) {
    const CTQFolder* folder = m_folders.Find(oid);
    return folder ? StoreRecord(StoreFolders, oid, *folder, FolderStreamSize) : TQErr::NotFound;
}

// A large list that only grew since its last store is not compressed whole again: its
// folder's compressor reuses the deflated chunks of the list's unchanged leading part.
uint32_t CTQCatalog::StoreDeferredFolder(uint32_t oid) {
    // Below one chunk there is nothing to reuse, so short lists take the plain way. The size
    // counts 4 bytes a file: 1,000 files make 4,000 bytes.
    const CTQFolder* folder = m_folders.Find(oid);
    if (!folder || folder->Files().size() * sizeof(uint32_t) < CTQChunkCompressor::ChunkBytes)
        return StoreFolder(oid);
    CTQMemFile mem(false, FolderStreamSize, StreamGrowth);
    int64_t listBegin = 0;
    int64_t listEnd = 0;
    // WriteRecord also reports where the file list begins and ends in the stream, so the
    // compressor knows which part can be taken from its kept chunks.
    folder->WriteRecord(mem, listBegin, listEnd);
    BeforeWrite(StoreFolders, oid);
    // The compressor is kept under the folder's OID between stores, because the chunks it reuses
    // come from that folder's previous list.
    const uint32_t code = CTQSQLite::MapTQERR(m_stores[StoreFolders].Set(
        oid, mem, m_folderCompressors[oid], uint32_t(listBegin), uint32_t(listEnd)));
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    return code;
}

namespace {
// Parses only what Get delivered. Exceptions from the parsing pass through to LoadFile and
// LoadFolder, which turn them into codes.
template <class Record>
uint32_t LoadOne(CTQBlobStore& store, uint32_t oid, Record& record, uint32_t initialSize) {
    CTQMemFile mem(false, initialSize, StreamGrowth);
    const uint32_t code = CTQSQLite::MapTQERR(store.Get(oid, mem));
    if (code == TQErr::Ok)
        mem >> record;
    return code;
}
} // namespace

// Reads the stored state into the caller's object; m_files is neither consulted nor changed.
uint32_t CTQCatalog::LoadFile(uint32_t oid, CTQCatFile& file) {
    uint32_t code = TQErr::Ok;
    try {
        code = LoadOne(m_stores[StoreFiles], oid, file, FileStreamSize);
    } catch (...) {
        code = TQCurrentExceptionCode();
    }
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    return code;
}

// Fills the caller's object from the store, not the table. A successful read then runs
// ConnectChildren over m_folders, which can change and store other folders.
uint32_t CTQCatalog::LoadFolder(uint32_t oid, CTQFolder& folder) {
    uint32_t code = TQErr::Ok;
    try {
        code = LoadOne(m_stores[StoreFolders], oid, folder, FolderStreamSize);
    } catch (...) {
        code = TQCurrentExceptionCode();
    }
    if (code != TQErr::Ok)
        Error(code, u"", __LINE__);
    else
        ConnectChildren();
    return code;
}

// StoreGroup and UpdateGroup use this instance from another source file; those for files and
// folders arise from their use above.
template uint32_t CTQCatalog::StoreRecord<CTQGroup>(EStore, uint32_t, const CTQGroup&, uint32_t);
