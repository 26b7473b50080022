#pragma once

#include "BitVector.h"
#include "QDLLogfile.h"
#include "SelTempStore.h"
#include "Shape.h"
#include "TQBase.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQDBRec_3.h"
#include "TQDatabaseLock.h"
#include "TQEngineRecords.h"
#include "TQMatchPlugIn.h"
#include "TQOidTable.h"
#include "qdlblobdb.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CQDLLogfile;
class CTQEngineSelfTest;
class CTQFile;
class CTQMemFile;
class CTQPersistantSelection;
class CTQPropDB;
class CTQSQLite;
class CTQSelector;
class CTQSelReaders;
class CTQXMPDB;
class KSBlob;
class CTQBitmap;
class CTQCatFileTransform;
class CTQTable;
class CTQThumb;
class CTQURI;
struct SFTIRecord;
struct SFTITag;
struct SGPSRecord;
struct STQPropColumnData;
struct SXMPGPSInfo;
struct SXMPRecord;

// The engine of one database file: creates, opens, flushes and closes it with everything
// stored in it (the catalog, its own key/blob tables, the property and XMP databases, the
// selection templates and the match plug-ins' files). Every public operation that reads
// or changes the database runs under one re-entrant engine lock, so callers on any thread
// are served one at a time. No exception leaves an operation: failures are result codes.
class CTQEngine : public CTQBase {
public:
    enum EBlobStoreID {
        StoreNone = 0,
        StoreHeader = 1,    // "b4ttqd1"
        StoreShape = 2,     // "b4ttqd2"
        StoreThumbs = 3,    // "b4ttqt3"
        StoreThumbInfo = 4, // "b4ttqd5"
        StoreSort1 = 5,     // "b4ttqlt1"
        StoreSort2 = 6,     // "b4ttqlt2"
        StoreSort3 = 7,     // "b4ttqlt3"
        StorePlugIns = 8,   // "b4ttqd10"
        StoreSettings = 9,  // "b4tset"
        StoreOCC = 10,      // "b4tocc"
        StoreCount = 11,
    };

    enum ECBMessage : uint32_t {
        CBOptimizeStart = 0,
        CBSelfTestStart = 1,
        CBProgress = 2,
        CBWorkDone = 3,
        CBFinished = 4,
        CBLoadFiles = 5000,
        CBLoadFolders = 5001,
        CBLoadGroups = 5002,
        CBLoadProgress = 5003,
        CBLoadPhaseEnd = 5004,
    };
    // The callback data comes second.
    using Callback = void (*)(ECBMessage message, uintptr_t data, uint32_t first, uint32_t second,
                              const QString* text);

    enum ESelectOp { SelectUnion = 0, SelectIntersection = 1 };

    struct STQCreateInfo {
        QString Path; // the ".TQD4" file
        bool ReadOnly = false;
        bool Caching = false;
        bool Flag3 = false;
        uint32_t CachingParameter = 0;
        STQThumbInfoNew ThumbInfo;
        QString PlugInFolder; // empty: no plug-ins
    };

    struct STQStats {
        uint16_t Version = 0x0400;
        uint32_t Images = 0;
        uint32_t Folders = 0;
        uint32_t Categories = 0;
        uint32_t Properties = 0;
        int64_t LastUpdate = 0;
        uint64_t TotalImageSize = 0;
        int64_t DatabaseSize = 0;
        unsigned char Reserved[32] = {};
    };

    CTQEngine();
    CTQEngine(const CTQEngine&) = delete;
    CTQEngine& operator=(const CTQEngine&) = delete;
    ~CTQEngine() override;

    // Lifecycle.
    // Builds the new database under a temporary name beside it and renames it into place
    // when complete: a create that fails leaves nothing new, and a file that was there
    // stays as it was.
    uint32_t Create(const STQCreateInfo& info);
    // The two halves of Create, for a caller with steps of its own in between: the
    // database is built and open under its temporary name until FinishCreate renames it
    // into place and opens it there; a close before that drops what was built.
    uint32_t BeginCreate(const STQCreateInfo& info);
    uint32_t FinishCreate();
    uint32_t Open(const STQCreateInfo& info, Callback callback, uintptr_t data);
    uint32_t ReOpen();
    uint32_t Close();
    uint32_t Flush();
    bool IsOpen() const;
    bool IsReadOnly() const;
    virtual bool IsModified() const;
    int64_t LastUpdate() const;
    int64_t LastPersistantSelectionUpdate() const;

    // The catalog, used by the caller without the lock.
    CTQCatalog& Catalog();
    const CTQCatalog& Catalog() const;
    operator CTQCatalog&() { return Catalog(); }
    operator const CTQCatalog&() const { return Catalog(); }
    operator CTQCatalog*() { return &Catalog(); }
    operator const CTQCatalog*() const { return &Catalog(); }

    // The engine lock, for a caller (such as the document engine) that wraps engine calls
    // in a transaction of its own: take it before beginning the transaction and keep it
    // until the transaction ends, so that the lock order stays engine lock first, the
    // database's write lock second.
    std::unique_lock<std::recursive_mutex> LockGuard() const { return std::unique_lock(m_lock); }
    CQDLLogfile* LogFile() const;
    uint32_t SetLogFile(CQDLLogfile* log);
    CTQSQLite* DB() const { return m_db.get(); }
    CTQXMPDB* XMPDB() const { return m_xmp.get(); }
    CTQPropDB* GetPropertyDatabase() const { return m_props.get(); }
    CTQBlobStore& GetOCC() { return m_stores[StoreOCC]; }
    const STQCreateInfo& CreateInfo() const { return m_createInfo; }
    std::vector<std::unique_ptr<CTQMatchPlugIn>>& GetMatchPlugIns();
    unsigned char* GetAppData();
    uint32_t GetAppDataSize() const { return sizeof m_header.AppData; }
    void SetAppData(const void* data, uint32_t length);

    // Numbered settings (store 9); they run without the engine lock.
    bool SetSetting(uint32_t number, const CTQMemFile& file, bool compress);
    bool SetSetting(uint32_t number, const KSBlob& blob, bool compress);
    bool SetSetting(uint32_t number, const void* data, uint32_t length, bool compress);
    bool GetSetting(uint32_t number, CTQMemFile& file);
    bool GetSetting(uint32_t number, KSBlob& blob);
    bool GetSetting(uint32_t number, void* buffer, uint32_t length);
    bool HasSetting(uint32_t number);
    bool DeleteSetting(uint32_t number);

    uint32_t GetShapeData(uint32_t file, STQDBRec_3& record);
    void Notify(ECBMessage message, uint32_t first, uint32_t second, const QString* text);
    static void BlobDBCallback_(uint32_t message, uint32_t first, uint32_t second, uintptr_t data,
                                const QString* text);

    // Maintenance.
    uint32_t GetStats(STQStats& stats);
    uint32_t ReleaseCaches();
    uint32_t GetPathAndName(QString& path);

    // The self test checks and repairs the links between folder, file and category records
    // and removes orphaned XMP rows, writing its report line by line (UTF-16); the repairs
    // commit together or not at all. errors counts the problems found. Optimize compacts
    // the database file. Both notify the callback while they run.
    uint32_t SelfTest(CTQFile* report, uint32_t& errors, Callback callback, uintptr_t data);
    uint32_t Optimize(Callback callback, uintptr_t data);
    // The vacuum's progress handler: tells the callback that work goes on; never stops it.
    static int OptimizeProgressHandler(void* engine);
    // The self test's run reads the engine's stores and catalog.
    friend class CTQEngineSelfTest;

    // Files and folders.
    uint32_t GetFile(uint32_t oid, CTQCatFile& file) const;
    uint32_t GetFiles(CBitVector& set) const;
    uint32_t GetFolder(uint32_t oid, CTQFolder& folder) const;
    // Whether the catalog holds the folder or the category; no record is copied, so a
    // check of many references costs no copy of their file lists.
    bool HasFolder(uint32_t oid) const;
    bool HasGroup(uint32_t oid) const;

    // Persistent selections.
    uint32_t AddPersSel(CTQPersistantSelection& selection);
    uint32_t UpdatePersSel(const CTQPersistantSelection& selection);
    uint32_t RemovePersSel(uint32_t oid);
    uint32_t GetPersSel(const QString& name, CTQPersistantSelection& selection);
    uint32_t GetPersSel(CTQPersistantSelection& selection);
    uint32_t GetPersistantSelections(std::vector<uint32_t>& oids) const;

    // Selection templates.
    uint32_t AddSelectionTemplate(CTQSelector& selector);
    uint32_t RemoveSelectionTemplate(uint32_t oid);
    uint32_t GetSelectionTemplate(uint32_t oid, CTQSelector& selector) const;
    uint32_t SetSelectionTemplate(const CTQSelector& selector);
    uint32_t GetSelectionTemplates(std::vector<uint32_t>& oids) const;

    // Names.
    uint32_t IsValidSelectionTemplateName(const QString& name) const;
    uint32_t IsValidGroupName(const QString& name, uint32_t parentOid) const;
    uint32_t GetGroup(uint32_t oid, CTQGroup& group) const;
    // How many of the files the category holds, without copying its record: a selection
    // checked against every category costs no copy of each category's file set.
    uint32_t CountGroupFiles(uint32_t oid, const CBitVector& files, uint32_t& count) const;

    // Categories: the tree, its order, file sets and data-driven categories.
    uint32_t AddGroup(CTQGroup& group);
    uint32_t RemoveGroup(uint32_t oid);
    uint32_t SetGroup(const CTQGroup& group);
    uint32_t ReorderGroup(uint32_t oid, uint32_t otherOid, bool before);
    uint32_t GetFileGroups(uint32_t file, std::vector<uint32_t>& groups, bool tree) const;
    uint32_t GetFileGroups(const std::vector<uint32_t>& files, std::vector<uint32_t>& groups, bool tree) const;
    uint32_t GetGroupImages(uint32_t oid, std::vector<uint32_t>& files);
    uint32_t GetGroups(std::vector<uint32_t>& oids) const;
    uint32_t GetGroupChildrenRecursive(uint32_t oid, std::vector<uint32_t>& oids) const;
    uint32_t GetFullGroupName(uint32_t oid, QString& name) const;
    uint32_t GetGroupReferrers(uint32_t oid, CTQGroup::ERefType type, std::vector<uint32_t>& oids) const;
    uint32_t GetGroupSortInfo(uint32_t oid, int32_t& sequence, QString& name) const;
    // Whether the category depends on one of the candidates.
    uint32_t GroupDependsOn(uint32_t oid, const std::vector<uint32_t>& candidates, bool& depends) const;
    // A read-only database answers 10001 and nothing is done.
    uint32_t UpdateDynamicGroups(uint32_t oid, bool recalc, bool recalcChildren);
    uint32_t ClearDynamicGroup(uint32_t oid);
    // The categories' files combined: intersection for SelectIntersection, else union.
    uint32_t SelectCategories(const std::vector<uint32_t>& groups, ESelectOp op, CBitVector& out);

    // Thumbnail settings.
    const STQThumbInfoNew& GetThumbInfo() const { return m_thumbInfo; }
    void SetThumbInfo(const STQThumbInfoNew& info);
    void EnableCaching(bool enable, uint32_t parameter);

    // ---- Files, folders, thumbnails, stores and versions ----
    // Smallest and largest width, smallest and largest height of a set of thumbnails.
    struct SThumbSetInfo {
        int32_t MinWidth = 0;
        int32_t MaxWidth = 0;
        int32_t MinHeight = 0;
        int32_t MaxHeight = 0;
    };
    static constexpr uint64_t FileSpaceNeeded = 524288;
    static constexpr uint64_t FolderSpaceNeeded = 2097152;

    // The luminance rank above which a similarity record counts a pixel as bright.
    static constexpr unsigned char ShapeThreshold = 127;
    // Adds or updates (same name in the folder) a file record with its similarity record;
    // the bitmap form computes the record unless `shape` brings the one already made from
    // that bitmap (a scan makes it on the thread that decoded), the other stores the given
    // one and the thumbnail.
    uint32_t AddFile(CTQCatFile& file, const CTQBitmap& bitmap, uint32_t crc,
                     const STQDBRec_3* shape = nullptr);
    uint32_t AddFile(CTQCatFile& file, CTQThumb& thumb, const STQDBRec_3& record);
    uint32_t SetFile(CTQCatFile& file, const CTQBitmap* bitmap, uint32_t crc,
                     const STQDBRec_3* shape = nullptr);
    uint32_t SetFile(CTQCatFile& file);
    uint32_t RenameFile(uint32_t oid, const QString& name);
    uint32_t AddFolder(CTQFolder& folder);
    uint32_t RemoveFile(uint32_t oid);
    uint32_t RemoveFolder(uint32_t oid);
    uint32_t MoveFileW(uint32_t oid, uint32_t folderOid, const QString& name, bool takeOver);
    uint32_t CopyFileW(uint32_t oid, uint32_t folderOid, uint32_t& newOid, const QString& name,
                       bool takeOver);
    uint32_t AddThumb(uint32_t oid, CTQThumb& thumb);
    uint32_t SetThumb(const CTQThumb& thumb);
    uint32_t RemoveThumb(uint32_t oid);
    uint32_t GetThumb(uint32_t oid, CTQThumb& thumb);
    // Without the engine lock on a hit of the size cache; 0 x 0 without a thumbnail.
    uint32_t GetThumbDimensions(uint32_t oid, uint32_t& width, uint32_t& height);
    uint32_t GetThumbSetInfo(const std::vector<uint32_t>& oids, SThumbSetInfo& info);
    uint32_t GetThumbSetInfo(const CBitVector& set, SThumbSetInfo& info);

    uint32_t GetFileURI(uint32_t oid, CTQURI& uri) const;
    uint32_t GetFileFolder(uint32_t oid, uint32_t& folderOid) const;
    // The folder of each file, under one lock for the whole list. A file without a record
    // ends the list with its code: folderOids then holds the folders of the files before it.
    uint32_t GetFileFolders(const std::vector<uint32_t>& oids,
                            std::vector<uint32_t>& folderOids) const;
    uint32_t LookupFile(const QString& name, uint32_t folderOid) const;
    uint32_t LookupFile(uint32_t crc, const QString& mediaId, const QString& mediaSerial,
                        std::vector<uint32_t>& oids) const;
    uint32_t SelectFileFormats(const CBitVector& formats, CBitVector& out);
    uint32_t SelectCRC(uint32_t crc, CBitVector& out);
    uint32_t SelectByOrientation(bool portrait, CBitVector& set, bool restrict, bool rotations);
    uint32_t SetFolder(const CTQFolder& folder);
    uint32_t RenameFolder(uint32_t oid, const CTQURI& uri, const QString& mediaId,
                          const QString& mediaSerial);
    uint32_t GetFolderFiles(uint32_t oid, std::vector<uint32_t>& files, bool withSubFolders) const;
    uint32_t GetFolderChildren(uint32_t oid, std::vector<uint32_t>& children, bool recursive) const;
    uint32_t GetRootFolders(std::vector<uint32_t>& oids) const;
    uint32_t GetFolders(std::vector<uint32_t>& oids) const;
    uint32_t LookupFolder(const CTQURI& uri, const QString& mediaId, const QString& mediaSerial) const;
    uint32_t FindParentFolder(const CTQURI& uri, const QString& mediaId,
                              const QString& mediaSerial) const;
    void EnumFolders(const CTQURI& uri, std::vector<CTQFolder>& folders) const;
    uint32_t SelectFolders(const std::vector<uint32_t>& folders, ESelectOp op, bool withSubFolders,
                           CBitVector& out);
    uint32_t GetFileTransform(uint32_t oid, CTQCatFileTransform& transform);
    uint32_t SetFileTransform(uint32_t oid, const CTQCatFileTransform& transform);
    uint32_t RemoveFileTransform(uint32_t oid);

    // Image properties (property set 1000, one row per file OID).
    uint32_t AddImageProperties(uint32_t oid, const std::vector<STQPropColumnData>& values);
    uint32_t RemoveImageProperties(uint32_t oid);
    uint32_t GetImageProperties(uint32_t oid, std::vector<STQPropColumnData>& values) const;
    uint32_t SetImageProperties(uint32_t oid, const std::vector<STQPropColumnData>& values);
    uint32_t GetImagePropertiesTable(CTQTable& table);

    // Sort arrays (stores 5 to 7), similarity records and their read order.
    uint32_t UpdateSortArray(EBlobStoreID store, uint32_t key, const std::vector<uint32_t>& files);
    uint32_t RemoveSortArray(EBlobStoreID store, uint32_t key);
    uint32_t GetSortArray(EBlobStoreID store, uint32_t key, std::vector<uint32_t>& files);
    // Reads the record of each key's OID into consecutive slots, zeroed first; stops at the
    // first failure.
    uint32_t GetShapeData(const std::vector<CQDLBlobDB::SSelector>& keys, STQDBRec_3* records);
    uint32_t OptimizeForSequentialAccess(const CQDLBlobDB& db, uint16_t selector,
                                         std::vector<uint32_t>& oids) const;
    uint32_t OptimizeForSequentialAccess(const CQDLBlobDB& db, uint16_t selector, const CBitVector& set,
                                         std::vector<uint32_t>& oids) const;
    uint32_t OptimizeShapeDataAccess(std::vector<uint32_t>& oids) const;
    uint32_t OptimizeShapeDataAccess(const CBitVector& set, std::vector<uint32_t>& oids) const;

    // The XMP cache and its full-text index.
    uint32_t GetXMP(SXMPRecord* record, bool withPacket);
    uint32_t SetXMP(SXMPRecord* record, bool withPacket);
    uint32_t DeleteXMP(uint32_t oid);
    uint32_t GetXMPPendingUpdates(std::vector<uint32_t>& oids);
    // Clears every record's pending write-back mark (and with resetTimeStamps its time
    // stamp, so that the file is read again when next asked for).
    uint32_t ResetXMPPendingUpdates(bool resetTimeStamps);
    bool CheckForXMPPendingUpdates(const std::vector<uint32_t>& oids, std::vector<uint32_t>& pending);
    uint32_t SetXMPFTI(uint32_t oid, const std::vector<SFTIRecord>& rows);
    // Adds one row beside the file's others: a change of one value removes its tag's rows first.
    uint32_t SetXMPFTI(uint32_t oid, const QString& tag, const QString& value, const QString& formatted);
    uint32_t GetXMPFTI(uint32_t oid, std::vector<SFTIRecord>& rows);
    uint32_t DeleteXMPFTI(uint32_t oid);
    uint32_t DeleteXMPFTI(uint32_t oid, const QString& tag);
    uint32_t FindXMPFTI(const QString& tag, const QString& value, bool regExp, std::vector<uint32_t>& oids,
                        int start, int length, uint32_t options);
    uint32_t GetXMPFTITags(std::vector<SFTITag>& tags, bool patterns);
    uint32_t GroupXMPFTITags(const QString& tag, std::vector<QString>& values, int start, int length,
                             uint32_t options);
    uint32_t GetXMPGPSCoordinates(uint32_t oid, SXMPGPSInfo& info);
    uint32_t GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records);

    // File versions.
    uint32_t VerGetTop(uint32_t oid);
    uint32_t VerSetOriginal(uint32_t oid, uint32_t originalOid);
    uint32_t VerSetOriginal(const std::vector<uint32_t>& oids, uint32_t originalOid);
    uint32_t VerSetTag(uint32_t oid, uint8_t tag);
    uint32_t VerSetTag(const std::vector<uint32_t>& oids, uint8_t tag);
    uint32_t VerGetVersions(uint32_t oid, std::vector<uint32_t>& versions);
    // ---- end of files, folders, thumbnails, stores and versions ----
    // The reader threads of selection runs on this database; they end when it closes.
    CTQSelReaders& SelReaders();

protected:
    bool Mutable() const;
    void SetUpdated();
    bool DiskSpaceCheck(uint64_t bytes) const;
    bool IsValidName(const QString& name) const;
    uint32_t LoadPlugIns(const QString& folder, bool opening);
    uint32_t FreePlugIns();

    // ---- Files, folders, thumbnails, stores and versions ----
    uint32_t ProcessFile(CTQCatFile& file, const CTQBitmap& bitmap, bool update, uint32_t crc,
                         const STQDBRec_3* shape);
    uint32_t RemoveDependendItems(uint32_t oid);
    uint32_t RemoveFolderDependends(uint32_t oid, bool recursive);

private:
    friend class CSelTempStore;
    // The sorter reads the stored manual orders of stores 5 to 7.
    friend class CTQSortSource;
    using Lock = CTQLock<std::recursive_mutex>;

    void Info(QStringView text, int level = 2) const;
    void Error(uint32_t code, QStringView text, int line) const;
    // Logs the exception being handled and gives its result code.
    uint32_t CaughtCode(int line) const;
    // Logs a result other than 10001 with an empty text.
    uint32_t FinalLog(uint32_t code, int line) const;
    void Check(uint32_t code, QStringView text, int line) const;
    void AttachStores(bool create, int first, int last);
    void CreateStores();
    uint32_t CreateDatabases();
    uint32_t CreatePlugInFiles();
    void OpenDatabases(bool loadPlugIns = true);
    void LoadThumbInfo();
    void OpenPlugInFiles();
    uint32_t CloseAll(bool keepPlugIns = false);
    // Close without giving up the write lock, which an open or create of the same
    // database keeps.
    uint32_t CloseFiles();
    // Takes the write lock of the database for a read/write open or a create; false when
    // another engine writes it. A read-only open gives the lock up.
    bool TakeWriteLock(const QString& path, bool readOnly);
    QString DatabaseFolder() const;
    QString PlugInFileName(int number) const;
    // The name a file of a create is built under until the create completes.
    static QString BuildPathOf(const QString& path);
    bool MoveBuildIntoPlace();
    static void EraseBuilt(const QString& path);
    void SweepKilledCreate();
    void DropBuild();
    void Throw(uint32_t code, int line) const;
    // Runs a catalog operation under the frame every write shares: the lock, the
    // writability and space checks, and the exceptions turned into codes.
    template <class Op> uint32_t Write(bool spaceCheck, bool logMutable, Op op);
    template <class Op> uint32_t Read(Op op) const;
    // The store form of the data-driven category and XMP operations: the lock, every
    // framework exception as 10002 and anything else as 10003.
    template <class Op> uint32_t StoreForm(Op op);

    mutable std::recursive_mutex m_lock;
    CTQDatabaseLock m_writeLock;
    STQCreateInfo m_createInfo;
    // The final paths of the files an unfinished create builds, the database last.
    std::vector<QString> m_build;
    CQDLLogfile* m_log = nullptr;
    STQEngineHeader m_header;
    STQThumbInfoNew m_thumbInfo;
    CTQCatalog m_catalog;
    std::unique_ptr<CTQPropDB> m_props;
    // Thumbnail sizes by file OID: a slot per file, as file OIDs lie close together.
    CTQOidTable<std::pair<uint32_t, uint32_t>> m_thumbSizes;
    CSelTempStore m_templates;
    bool m_modified = false;
    CShape m_shape;
    Callback m_callback = nullptr;
    uintptr_t m_callbackData = 0;
    std::vector<std::unique_ptr<CTQMatchPlugIn>> m_plugIns;
    std::unique_ptr<CTQSQLite> m_db;
    std::unique_ptr<CTQXMPDB> m_xmp;
    std::array<CTQBlobStore, StoreCount> m_stores;
    // Store 9 serves the settings, which run without the engine lock, and the template
    // flush, which runs under it: a table serves one caller at a time.
    mutable std::mutex m_settingsLock;

    // ---- Files, folders, thumbnails, stores and versions ----
    // Installed into the connection by Create and Open: after a rollback the catalog is
    // read again from its tables, since the maps still hold what the transaction changed.
    static void RollbackProc_(void* engine);
    void ReloadAfterRollback();
    // The checks and steps the operations share.
    uint32_t FileFolderStep(CTQCatFile& file, bool& update);
    uint32_t WriteShape(uint32_t oid, const STQDBRec_3& record);
    uint32_t StoreThumb(const CTQThumb& thumb);
    uint32_t ReadThumb(uint32_t oid, CTQThumb& thumb);
    bool CachedThumbSize(uint32_t oid, uint32_t& width, uint32_t& height) const;
    void CacheThumbSize(uint32_t oid, uint32_t width, uint32_t height);
    void ForgetThumbSize(uint32_t oid);
    void ClearThumbSizes();
    uint32_t DropReplaced(uint32_t replaced);
    uint32_t CopyStoredItems(uint32_t source, uint32_t copy);
    // The size cache serves GetThumbDimensions without the engine lock: it has a lock
    // of its own, taken after the engine lock where both are held.
    mutable std::mutex m_thumbSizesLock;
    // Selection readers: made on first use, ended before the connection closes.
    std::unique_ptr<CTQSelReaders> m_selReaders;
};
