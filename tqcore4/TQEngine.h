#pragma once

#include "BitVector.h"
#include "QDLLogfile.h"
#include "SelTempStore.h"
#include "Shape.h"
#include "TQBase.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQDBRec_3.h"
#include "TQEngineRecords.h"
#include "TQMatchPlugIn.h"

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
class CTQXMPDB;
class KSBlob;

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
    uint32_t Create(const STQCreateInfo& info);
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

    // Thumbnail settings.
    const STQThumbInfoNew& GetThumbInfo() const { return m_thumbInfo; }
    void SetThumbInfo(const STQThumbInfoNew& info);
    void EnableCaching(bool enable, uint32_t parameter);

protected:
    bool Mutable() const;
    void SetUpdated();
    bool DiskSpaceCheck(uint64_t bytes) const;
    bool IsValidName(const QString& name) const;
    uint32_t LoadPlugIns(const QString& folder, bool opening);
    uint32_t FreePlugIns();

private:
    friend class CSelTempStore;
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
    void OpenDatabases();
    void LoadThumbInfo();
    void OpenPlugInFiles();
    uint32_t CloseAll();
    QString DatabaseFolder() const;
    QString PlugInFileName(int number) const;
    void Throw(uint32_t code, int line) const;
    // Runs a catalog operation under the frame every write shares: the lock, the
    // writability and space checks, and the exceptions turned into codes.
    template <class Op> uint32_t Write(bool spaceCheck, bool logMutable, Op op);
    template <class Op> uint32_t Read(Op op) const;

    mutable std::recursive_mutex m_lock;
    STQCreateInfo m_createInfo;
    CQDLLogfile* m_log = nullptr;
    STQEngineHeader m_header;
    STQThumbInfoNew m_thumbInfo;
    CTQCatalog m_catalog;
    std::unique_ptr<CTQPropDB> m_props;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> m_thumbSizes;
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
};
