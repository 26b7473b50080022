#pragma once

#include "TQBase.h"
#include "TQBlobStore.h"
#include "TQCatFile.h"
#include "TQChunkCompressor.h"
#include "TQFolder.h"
#include "TQFolderIndex.h"
#include "TQGroup.h"
#include "TQGroupMap.h"
#include "TQOidMultiIndex.h"
#include "TQOidTable.h"

#include <QString>
#include <QStringView>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CBitVector;
class CQDLLogfile;
class CTQCatFileTransform;
class CSQLiteTransaction;
class CTQEngine;
class CTQPersistantSelection;
class CTQURI;

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

// Key 1 of "b4ttqc1": the last OID handed out of each kind. Stored as 278 bytes without
// gaps, in the order of the fields; held aligned in memory.
struct STQCatalogHeader {
    static constexpr uint32_t StoredSize = 278;

    char Magic[4] = {'T', 'Q', 'C', 'F'};
    uint16_t Version = 0x0400;
    uint32_t LastFolderOID = 0;
    uint32_t LastFileOID = 0;
    uint32_t LastGroupOID = 0;
    uint32_t LastPersSelOID = 0;
    unsigned char Reserved[256] = {};

    void ToBytes(unsigned char* out) const;
    // A shorter blob leaves the fields it does not reach as they are.
    void FromBytes(const unsigned char* in, uint32_t size);
};

// The in-memory catalog of one database: every file, folder and category, written through
// to the database's key/blob tables at each change. Owned by the engine, which serialises
// every call under its lock; the catalog has no lock of its own.
class CTQCatalog : public CTQBase {
public:
    using FileTable = CTQOidTable<CTQCatFile>;
    using FolderTable = CTQOidTable<CTQFolder>;

    // The tables, in the order in which they are attached.
    enum EStore { StoreHeader_, StoreFolders, StoreFiles, StoreGroups, StorePersSel,
                  StoreTransforms, StoreCount };

    CTQCatalog();
    CTQCatalog(const CTQCatalog&) = delete;
    CTQCatalog& operator=(const CTQCatalog&) = delete;
    ~CTQCatalog() override;

    void SetEngine(CTQEngine* engine) { m_engine = engine; }
    CTQEngine* GetEngine() const { return m_engine; }
    void Notify(uint32_t message, uint32_t first = 0, uint32_t second = 0,
                const QString* text = nullptr);

    // Lifecycle; Create and Open throw CTQException.
    void Reset();
    void Create();
    void Open();
    void Flush() {}
    void Close();

    uint32_t StoreHeader();
    uint32_t LoadHeader();
    const STQCatalogHeader& Header() const { return m_header; }
    // The largest OID handed out; past it the Generate functions give 0 and the add fails
    // with TQCoreErr::OidsExhausted.
    static constexpr uint32_t MaxOid = 0xFFFFFFFE;
    uint32_t GenerateFolderOID();
    uint32_t GenerateFileOID();
    uint32_t GenerateGroupOID();
    uint32_t GeneratePersistantSelectionOID();

    const FileTable& Files() const { return m_files; }
    FileTable& Files() { return m_files; }
    CTQCatFile* GetFile(uint32_t oid) { return m_files.Find(oid); }
    const CTQCatFile* GetFile(uint32_t oid) const { return m_files.Find(oid); }
    CTQFolder* GetFolder(uint32_t oid) { return m_folders.Find(oid); }
    const CTQFolder* GetFolder(uint32_t oid) const { return m_folders.Find(oid); }
    bool IsUniqueFileOID(uint32_t oid) const { return !m_files.Contains(oid); }
    bool IsUniqueFolderOID(uint32_t oid) const { return !m_folders.Contains(oid); }
    uint32_t LoadFile(uint32_t oid, CTQCatFile& file);
    uint32_t LoadFolder(uint32_t oid, CTQFolder& folder);
    uint32_t StoreFile(uint32_t oid);
    uint32_t StoreFolder(uint32_t oid);
    uint32_t LoadFiles();
    uint32_t LoadFolders();
    void ConnectChildren();

    uint32_t NumberOfFiles() const { return uint32_t(m_files.size()); }
    uint32_t NumberOfFolders() const { return uint32_t(m_folders.size()); }
    uint32_t NumberOfGroups() const { return uint32_t(m_groups.size()); }
    void SetDirty() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    int64_t LastPersSelUpdate() const { return m_lastPersSelUpdate; }
    // Whether stored persistent selections may still be valid.
    bool PersSelMayBeValid() const { return m_persSelValid; }
    uint32_t GetInteractiveGroup() const { return m_interactiveGroup; }
    uint32_t SelfTest();
    uint32_t Optimize();

    // Folders.
    uint32_t LookupFolder(uint32_t oid, CTQFolder& folder) const;
    uint32_t LookupFolder(const CTQURI& uri, const QString& mediaId,
                          const QString& mediaSerial) const;
    uint32_t FindParentFolder(const CTQURI& uri, const QString& mediaId,
                              const QString& mediaSerial) const;
    uint32_t FindParentFolder(const CTQFolder& folder) const;
    uint32_t GetRootFolders(std::vector<uint32_t>& oids) const;
    uint32_t GetFolders(std::vector<uint32_t>& oids) const;
    void EnumFolders(const CTQURI& uri, std::vector<CTQFolder>& folders) const;
    // Gives a folder of the map a new address and keeps the address index in step; every
    // change of a folder's address goes through here.
    void SetFolderURI(CTQFolder& folder, const CTQURI& uri);

    // Categories.
    uint32_t LoadGroups();
    uint32_t LoadGroup(uint32_t oid, CTQGroup& group);
    uint32_t StoreGroup(uint32_t oid);
    uint32_t LookupGroup(uint32_t oid, CTQGroup& group) const;
    // How many of the files the category holds, read in place.
    uint32_t CountGroupImages(uint32_t oid, const CBitVector& files, uint32_t& count) const;
    const CTQGroupMap& Groups() const { return m_groups; }
    uint32_t AddGroup(const CTQGroup& group);
    uint32_t UpdateGroup(const CTQGroup& group);
    uint32_t RemoveGroup(uint32_t oid);
    void SetGroupError(uint32_t oid, bool error);
    // The first category (ascending OID) whose full name is the text, case-sensitively;
    // 0 when none.
    uint32_t LookupGroup(const QString& fullName) const;
    // The names from the root down to the category, joined by ".". 10020 when the
    // category or an ancestor is unknown, 15014 when the parents run in a circle.
    uint32_t GetFullGroupName(uint32_t oid, QString& name) const;

    // Category tree queries, order, file sets and data-driven categories. Every walk of
    // the tree keeps a visited set, so stored loops of parents or children end.
    uint32_t GetGroupSortInfo(uint32_t oid, int32_t& sequence, QString& name) const;
    // Each root (ascending OID) followed by its descendants depth-first; each once.
    uint32_t GetGroups(std::vector<uint32_t>& oids) const;
    uint32_t GetDynamicGroups(std::vector<uint32_t>& oids) const;
    uint32_t GetGroupReferrers(uint32_t oid, CTQGroup::ERefType type, std::vector<uint32_t>& oids) const;
    uint32_t GroupDependsOn(uint32_t a, uint32_t b, bool& depends) const;
    uint32_t ReorderGroup(uint32_t a, uint32_t b, bool before);
    uint32_t GetFileGroups(const std::vector<uint32_t>& files, std::vector<uint32_t>& groups, bool tree) const;
    uint32_t GetGroupImages(uint32_t oid, std::vector<uint32_t>& files);
    uint32_t GetGroupImages(uint32_t oid, CBitVector& files);
    uint32_t GetUnassignedImages(CBitVector& files);
    // The data-driven operations run in one transaction each; one that cannot begin
    // gives 10002 and changes nothing.
    uint32_t InvalidateDynamicGroups(uint32_t oid, const QString* tag);
    uint32_t UpdateDynamicGroups(uint32_t oid, bool recalc, bool recalcChildren);
    uint32_t ClearDynamicGroup(uint32_t oid);
    // The XMP full-text index as data-driven categories read it: the files whose value of
    // the tag matches, and the distinct values of the tag. 10001, or 10020 when the store
    // fails.
    uint32_t FindXMPFiles(const QString& tag, const QString& value, int32_t start, int32_t length,
                          uint32_t flags, std::vector<uint32_t>& oids) const;
    uint32_t GroupXMPValues(const QString& tag, std::vector<QString>& values, int32_t start,
                            int32_t length, uint32_t flags) const;
    // Every file of the catalog, kept in step with the file table.
    const CBitVector& FileSet() const { return m_fileSet; }

    // Persistent selections ("b4ttqc10").
    uint32_t AddPersSel(CTQPersistantSelection& selection);
    uint32_t UpdatePersSel(const CTQPersistantSelection& selection);
    uint32_t GetPersSel(CTQPersistantSelection& selection);
    uint32_t GetPersSel(const QString& name, CTQPersistantSelection& selection);
    uint32_t RemovePersSel(uint32_t oid);
    uint32_t GetPersistantSelections(std::vector<uint32_t>& oids);
    uint32_t InvalidatePersistantSelections(const CTQPersistantSelection* selection);
    uint32_t InvalidatePersistantSelectionsForKey(const QString& key);
    uint32_t InvalidatePersistantSelectionsForProps();

    CTQBlobStore& Store(EStore store) { return m_stores[store]; }

    // Files. Every change that writes several records runs in one write scope (below).
    uint32_t AddFile(uint32_t folderOid, const CTQCatFile& file);
    void InternalAddFile(uint32_t oid, uint32_t folderOid, CTQCatFile& file);
    uint32_t UpdateFile(const CTQCatFile& file);
    uint32_t RemoveFile(uint32_t oid);
    void InternalRemoveFile(uint32_t oid);
    uint32_t RenameFile(uint32_t oid, const QString& name);
    uint32_t MoveFile(uint32_t oid, uint32_t folderOid, const QString& name);
    uint32_t CopyFile(uint32_t oid, uint32_t folderOid, uint32_t& newOid, const QString& name);
    uint32_t LookupFile(uint32_t oid, CTQCatFile& file) const;
    // Names compare exactly in a folder with a POSIX address and without regard to case
    // in any other; the first match in list order answers.
    uint32_t LookupFile(const QString& name, uint32_t folderOid) const;
    uint32_t LookupFile(uint32_t crc, const QString& mediaId, const QString& mediaSerial,
                        std::vector<uint32_t>& oids) const;
    uint32_t FolderLookupFile(const CTQFolder& folder, const QString& name) const;
    uint32_t GetFileURI(uint32_t oid, CTQURI& uri) const;
    uint32_t GetFiles(CBitVector& files) const;
    uint32_t GetFilesForFormat(const CBitVector& formats, CBitVector& files) const;
    uint32_t GetFilesForCRC(uint32_t crc, uint32_t size, CBitVector& files) const;
    // The files of the CRC-32, and of the size unless it is 0, appended in no order.
    void AddFilesForCRC(uint32_t crc, uint32_t size, std::vector<uint32_t>& oids) const;
    uint32_t GetFilesForOrientation(bool portrait, CBitVector& files, bool restrict, bool useTransform);
    uint32_t GetRank(int32_t rank, CBitVector& files) const;
    uint32_t GetLabel(const QString* label, CBitVector& files) const;

    // Folder changes.
    uint32_t AddFolder(const CTQFolder& folder);
    void InternalAddFolder(uint32_t oid, const CTQFolder& folder);
    uint32_t UpdateFolder(const CTQFolder& folder);
    uint32_t RemoveFolder(uint32_t oid, bool recursive);
    void InternalRemoveFolder(uint32_t oid);
    uint32_t RenameFolder(uint32_t oid, const CTQURI& uri, const QString& mediaId,
                          const QString& mediaSerial);
    uint32_t MoveFolderReferences(uint32_t fromOid, uint32_t toOid);
    uint32_t GetFolderChildren(uint32_t oid, std::vector<uint32_t>& oids, bool recursive) const;
    uint32_t GetFolderFiles(uint32_t oid, CBitVector& files, bool recursive) const;
    uint32_t GetFolderFiles(uint32_t oid, std::vector<uint32_t>& oids, bool recursive) const;

    // File transforms ("b4ttqc11", keyed by the file's OID).
    uint32_t GetFileTransform(uint32_t fileOid, CTQCatFileTransform& transform);
    uint32_t SetFileTransform(uint32_t fileOid, const CTQCatFileTransform& transform);
    uint32_t RemoveFileTransform(uint32_t fileOid);

    // Files in categories.
    uint32_t GetFileGroups(uint32_t file, std::vector<uint32_t>& groups, bool tree) const;
    uint32_t SetFileGroups(uint32_t file, const std::vector<uint32_t>& groups, bool add);
    uint32_t RemoveImageFromGroups(uint32_t file, uint32_t root);
    uint32_t RemoveImageFromGroups(const std::vector<uint32_t>& files, uint32_t root);
    uint32_t GetGroupChildrenRecursive(uint32_t oid, std::vector<uint32_t>& oids) const;
    // Adds every descendant to the set; 10020 at an unknown id, 15014 when a stored loop
    // of children meets a category again.
    uint32_t _RecurseGroup(uint32_t oid, CBitVector& set) const;
    uint32_t GetFileFolder(uint32_t file, uint32_t& folder) const;
    uint32_t GetFolderThumb(uint32_t folder) const;

    // A long run of additions, moves or removals (a folder scan, a file processor run) on
    // one thread, inside one enclosing transaction: while it lasts and the transaction is
    // active, a file AddFile adds, UpdateFile changes, MoveFile moves, RenameFile renames or
    // RemoveFile removes on that thread changes its folders in memory only, and
    // StoreDeferredFolders writes each such folder's record once. The owner calls it
    // before every commit of the enclosing transaction, so that each committed file is in
    // its folder's stored list; the end of the run stores what is left. Changes elsewhere
    // store at once.
    class CDeferredFolders {
    public:
        CDeferredFolders(CTQCatalog& catalog, const CSQLiteTransaction& enclosing);
        CDeferredFolders(const CDeferredFolders&) = delete;
        CDeferredFolders& operator=(const CDeferredFolders&) = delete;
        ~CDeferredFolders();

    private:
        CTQCatalog& m_catalog;
    };
    // Writes the records of the folders whose lists grew without a store; the first
    // failing code, and the folders not yet written stay deferred.
    uint32_t StoreDeferredFolders();

    // Called before every write of a catalog table; crash tests kill the process there.
    using WriteHook = void (*)();
    static void SetWriteHook(WriteHook hook);

    // ---- Reload after a rollback ----
    // Calls the write hook; the engine's own store writes that belong to a catalog change
    // go through it too.
    static void CallWriteHook();
    // Whether the catalog is loaded from an open database (Create or Open done, no Close).
    bool IsLoaded() const { return m_loaded; }
    // Reads the header, files, folders and categories again from the tables as Open reads
    // them, without notifications, repairs or clean-up; memory-only state stays (each
    // category's InError, the dirty and stored-selection flags, the interactive category)
    // and no OID counter goes down. Throws on failure; then ReloadFailed holds until the
    // next Open or Create.
    void ReloadAfterRollback();
    bool ReloadFailed() const { return m_reloadFailed; }
    // ---- end of reload after a rollback ----
    // Heap bytes of the name and CRC indexes.
    size_t IndexMemoryBytes() const;

    // One changing operation's writes as one SQLite transaction (joined when the caller
    // has one), under the engine lock, so a crash leaves the state before or after it.
    // Nested scopes join the outermost. End commits on every path: a failing commit gives
    // 17201, and the records written are read back so that memory matches the tables.
    class CWriteScope {
    public:
        explicit CWriteScope(CTQCatalog& catalog);
        CWriteScope(const CWriteScope&) = delete;
        CWriteScope& operator=(const CWriteScope&) = delete;
        ~CWriteScope();
        uint32_t End(uint32_t code);
        // Whether the writes run in a transaction (this scope's or an outer one).
        bool Began() const { return !m_outermost || m_transaction != nullptr; }
        // Rolls the transaction back and reads the records it wrote back into memory.
        uint32_t Abort(uint32_t code);

    private:
        // Ends the scope; the transaction when this scope is the one to end it.
        std::unique_ptr<CSQLiteTransaction> Finish();
        CTQCatalog& m_catalog;
        std::unique_lock<std::recursive_mutex> m_lock;
        std::unique_ptr<CSQLiteTransaction> m_transaction;
        bool m_outermost;
        bool m_ended = false;
    };

protected:
    CQDLLogfile* Log() const;
    void Info(QStringView text, int level) const;
    void Error(uint32_t code, QStringView text, int line) const;
    bool EngineOpen() const;
    bool EngineReadOnly() const;

private:
    // Loads every record of the table; the keys of records that do not read are listed.
    template <class Record, class Table>
    uint32_t LoadStore(EStore store, Table& table, std::vector<uint32_t>& skipped);
    void LogSkipped(EStore store, uint32_t oid) const;
    void Skip(EStore store, uint32_t oid, std::vector<uint32_t>& skipped) const;
    template <class Record>
    uint32_t StoreRecord(EStore store, uint32_t oid, const Record& record, uint32_t initialSize);
    void AttachStores(bool create);
    uint32_t NextOid(uint32_t STQCatalogHeader::*counter);
    void LoadPhase(uint32_t (CTQCatalog::*load)(), const char16_t* text);
    void FixCounters(bool damaged);
    void CleanPersistentSelections();
    void Reparent();
    bool MoveToParent(CTQFolder& folder, uint32_t newParent);
    void IndexFolder(uint32_t oid, const CTQFolder& folder) { m_folderIndex.Add(oid, folder.URI().AsString()); }
    bool SameMedium(const CTQFolder& folder, const QString& mediaId, const QString& mediaSerial,
                    bool serialAlways) const;
    void CreateInteractiveGroup();
    void SealInteractiveGroup();
    uint32_t AddGroupChecked(const CTQGroup& group);
    template <class Test> uint32_t InvalidateWhere(const Test& concerns, bool mayClearFlag);
    uint32_t ReadPersSel(uint32_t oid, CTQPersistantSelection& selection);
    uint32_t WritePersSel(const CTQPersistantSelection& selection);

    // Runs a changing operation in a write scope between its entry and exit lines
    // (level 3); exceptions become codes (10003 for every framework exception, ours
    // included, when ownAsFramework) and a failing code is logged.
    template <class Op> uint32_t Run(const char16_t* name, Op op, bool ownAsFramework = false);

    uint32_t ChildrenRecursive(uint32_t oid, std::vector<uint32_t>& oids,
                               std::unordered_set<uint32_t>& listed) const;
    uint32_t RemoveGroupChecked(uint32_t oid, std::unordered_set<uint32_t>& removing);
    uint32_t ReorderGroupChecked(uint32_t a, uint32_t b, bool before);
    std::vector<uint32_t> SortedSiblings(const CTQGroup& a, uint32_t& code) const;
    bool IsRootGroup(const CTQGroup& group) const;
    void ListSubtree(uint32_t oid, std::vector<uint32_t>& oids, std::unordered_set<uint32_t>& listed) const;
    bool DependsOn(uint32_t a, uint32_t b, uint32_t& code) const;
    // Runs a data-driven operation in its own transaction: 10002 when it cannot begin,
    // rolled back when the operation fails.
    template <class Op> uint32_t RunDynamic(Op op);
    // Marks data-driven categories stale and stores them.
    void MarkStale(const std::vector<uint32_t>& oids);
    uint32_t UpdateDynamicChecked(uint32_t oid, bool recalc, bool recalcChildren, uint32_t& failedRoot);
    // The categories RemoveImageFromGroups works on.
    std::vector<uint32_t> GroupScope(uint32_t root) const;

    // Store writes and deletes go through here: the write hook, and the journal of the
    // write scope.
    void BeforeWrite(EStore store, uint32_t oid);
    uint32_t DeleteRecord(EStore store, uint32_t oid);
    void ResyncJournal();

    // The file operations' steps.
    uint32_t AddFileChecked(uint32_t folderOid, const CTQCatFile& file);
    uint32_t UpdateFileChecked(const CTQCatFile& file);
    uint32_t RemoveFileChecked(uint32_t oid);
    uint32_t RemoveFromGroupsStored(uint32_t oid);
    uint32_t RenameFileChecked(uint32_t oid, const QString& name);
    uint32_t MoveFileChecked(uint32_t oid, uint32_t folderOid, const QString& name);
    uint32_t CopyFileChecked(uint32_t oid, uint32_t folderOid, uint32_t& newOid, const QString& name);
    // Puts a file back into a folder's list where it stood, with the thumbnail it had.
    void RelistFile(CTQFolder& folder, uint32_t fileOid, size_t position, uint32_t thumbnail);
    void UndoMove(uint32_t oid, uint32_t oldFolder, size_t position, uint32_t thumbnail,
                  const QString& oldName, uint32_t destination, bool storeDestination);
    uint32_t WalkFolderLookup(const CTQFolder& folder, const QString& name) const;

    // The folder operations' steps.
    uint32_t RemoveFolderChecked(uint32_t oid, bool recursive);
    void RestoreFolderCopy(const CTQFolder& kept);
    uint32_t RenameFolderChecked(uint32_t oid, const CTQURI& uri, const QString& mediaId,
                                 const QString& mediaSerial);
    uint32_t MergeFolder(CTQFolder& folder, const CTQFolder& kept, uint32_t targetOid);
    uint32_t MoveFolder(CTQFolder& folder, const CTQFolder& kept, const CTQURI& uri,
                        const QString& mediaId, const QString& mediaSerial);
    void RenameChildren(const QString& text, std::vector<uint32_t> children, const QString& mediaId,
                        const QString& mediaSerial, bool stopAtFailure, uint32_t& result);
    uint32_t FolderFilesRecursive(uint32_t oid, CBitVector& files) const;

    // Map changes that keep the indexes in step.
    CTQCatFile& PutFile(uint32_t oid, const CTQCatFile& file);
    void DropFile(uint32_t oid);
    void ListFile(CTQFolder& folder, uint32_t fileOid);
    void UnlistFile(CTQFolder& folder, uint32_t fileOid);
    void SetFileName(CTQCatFile& file, const QString& name);
    void SetFolderFiles(CTQFolder& folder, const std::vector<uint32_t>& files);
    CTQFolder& PutFolder(uint32_t oid, const CTQFolder& folder);
    void DropFolder(uint32_t oid);
    void ReplaceFolder(CTQFolder& folder, const CTQFolder& record);
    void IndexName(const CTQFolder& folder, uint32_t fileOid);
    void UnindexName(uint32_t fileOid);
    void IndexFolderNames(const CTQFolder& folder);
    void UnindexFolderNames(const CTQFolder& folder);
    void RebuildFileIndexes();
    uint64_t NameKey(uint32_t folderOid, const QString& name, bool fold) const;

    // The stored selections as far as the file triggers need them.
    struct SSelCache {
        bool Readable = false;
        bool Dirty = false;
        std::vector<uint32_t> Files; // every file the result names, ascending
    };
    void LoadSelCache();
    void CacheSelection(const CTQPersistantSelection& selection);
    void ForgetSelection(uint32_t oid);
    void DropSelCache();
    uint32_t DirtyAllSelections();
    uint32_t RemoveFromSelections(uint32_t fileOid);

    CTQEngine* m_engine = nullptr;
    CTQGroupMap m_groups;
    FileTable m_files;
    FolderTable m_folders;
    CTQFolderIndex m_folderIndex;
    STQCatalogHeader m_header;
    int64_t m_lastPersSelUpdate;
    bool m_persSelValid = true;
    bool m_dirty = false;
    bool m_unassignedGuard = false;
    CBitVector m_fileSet;
    uint32_t m_interactiveGroup = 0;
    std::array<CTQBlobStore, StoreCount> m_stores;
    // The largest key met in each table while loading, readable record or not.
    std::array<uint32_t, StoreCount> m_largestKey{};

    // File names per folder: (folder, name key) -> OIDs of that folder's list with that
    // name; the folder each file is indexed under; folders whose lists the index does not
    // answer for (a file listed by two folders), walked instead; listed OIDs without record.
    CTQOidMultiIndex m_names;
    CTQOidTable<uint32_t> m_nameFolder;
    std::unordered_set<uint32_t> m_walkFolders;
    std::unordered_set<uint32_t> m_danglingListed;
    CTQOidMultiIndex m_crcs;
    bool m_selCacheLoaded = false;
    std::map<uint32_t, SSelCache> m_selCache;
    // The write scope's nesting, and what its writes touched, for a failed commit.
    int m_scopeDepth = 0;
    std::vector<std::pair<EStore, uint32_t>> m_journal;
    // The run of additions whose folder stores wait, and the folders that wait.
    bool DefersFolderStores() const;
    uint32_t StoreOrDeferFolder(uint32_t oid);
    const CSQLiteTransaction* m_deferringIn = nullptr;
    std::thread::id m_deferringThread;
    std::unordered_set<uint32_t> m_deferredFolders;
    // The deflated leading parts of large waiting lists, kept from one store to the next
    // while the run lasts.
    uint32_t StoreDeferredFolder(uint32_t oid);
    std::unordered_map<uint32_t, CTQChunkCompressor> m_folderCompressors;
    // Reload after a rollback.
    bool m_loaded = false;
    bool m_reloadFailed = false;
    bool m_quiet = false;
};
