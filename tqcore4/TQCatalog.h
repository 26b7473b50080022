#pragma once

#include "TQBase.h"
#include "TQBlobStore.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQFolderIndex.h"
#include "TQGroup.h"
#include "TQOidTable.h"

#include <QString>
#include <QStringView>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <vector>

class CQDLLogfile;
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
    const std::map<uint32_t, CTQGroup>& Groups() const { return m_groups; }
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

    CTQEngine* m_engine = nullptr;
    std::map<uint32_t, CTQGroup> m_groups;
    FileTable m_files;
    FolderTable m_folders;
    CTQFolderIndex m_folderIndex;
    STQCatalogHeader m_header;
    int64_t m_lastPersSelUpdate;
    bool m_persSelValid = true;
    bool m_dirty = false;
    bool m_unassignedGuard = false;
    uint32_t m_interactiveGroup = 0;
    std::array<CTQBlobStore, StoreCount> m_stores;
    // The largest key met in each table while loading, readable record or not.
    std::array<uint32_t, StoreCount> m_largestKey{};
};
