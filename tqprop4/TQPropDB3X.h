#pragma once

#include "BitVector.h"
#include "TQBase.h"
#include "TQPropColumnData.h"
#include "TQPropDB.h"
#include "TQTable3X.h"
#include "qdlblobdb.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CQDLLogfile;
class CTQFile;
class CTQMemFile;

// The property database of the previous generation: property sets and one record of
// values per record OID, kept in a blob file database. Key (2, 1) holds the schema and
// (3, 1) its copy; the records of a set live under the set's OID as selector. The
// operations carry the names of the property database over SQL.
class CTQPropDB3X : public CTQBase {
public:
    using EPropDBMessage = CTQPropDB::EPropDBMessage;
    using SSortItem = CTQPropDB::SSortItem;
    using NotifyCallback = CTQPropDB::NotifyCallback;
    using Record = std::vector<STQPropColumnData>;
    using TableMap = std::map<uint32_t, CTQTable3X>;

    // The record OIDs of a set known to be taken, for numbering new records; a bit
    // vector of size 0 means the entry is not loaded.
    struct SRecordOids {
        CBitVector oids;
        uint32_t lastOid = 1;
    };

    static constexpr uint32_t ErrChecksum = 10007;
    static constexpr uint32_t ErrBackup = 10210;
    static constexpr uint32_t ErrTooManyTables = 17504;
    static constexpr uint32_t ErrInsufficientData = 17507;
    static constexpr uint32_t ErrDataType = 17508;

    static constexpr uint16_t SchemaSelector = 2;
    static constexpr uint16_t SchemaCopySelector = 3;
    static constexpr uint32_t FirstSetOid = 1000;

    CTQPropDB3X();
    CTQPropDB3X(const CTQPropDB3X& other);
    CTQPropDB3X& operator=(const CTQPropDB3X& other);
    ~CTQPropDB3X() override;

    // Both give the blob file's own code when it cannot be made or opened. A file that
    // had to be repaired opens with its sets and gives the repair's code.
    uint32_t Create(const QString& name);
    uint32_t Open(const QString& name, bool readOnly);
    uint32_t Close();
    void SetLogfile(CQDLLogfile* log) { m_log = log; }
    void SetNotifyCallback(NotifyCallback callback, uint32_t user);
    CQDLBlobDB& BlobDB() { return m_blob; }
    const CQDLBlobDB& BlobDB() const { return m_blob; }
    static constexpr uint32_t MaxTables() { return 1000; }
    static constexpr uint32_t MaxColumns() { return 255; }
    uint32_t Optimize(const QString& newName, CQDLBlobDB::CBProgress callback,
                      uintptr_t callbackData);
    uint32_t SelfTest(CTQFile* report, uint32_t& errorCount, CQDLBlobDB::CBProgress callback,
                      uintptr_t callbackData);

    // Property sets and columns.
    uint32_t GetTables(std::vector<uint32_t>& oids);
    uint32_t GetTable(CTQTable3X& table);
    bool TableExists(const QString& name) const;
    static bool IsValidName(QStringView name) { return CTQPropDB::IsValidName(name); }
    uint32_t AddTable(CTQTable3X& table);
    uint32_t RemoveTable(uint32_t set);
    uint32_t RenameTable(uint32_t set, const QString& name);
    uint32_t TableGetColumn(uint32_t set, uint32_t column, CTQTable3X::STQColumn& out);
    uint32_t TableAddColumn(uint32_t set, CTQTable3X::STQColumn& column);
    uint32_t TableModifyColumn(uint32_t set, CTQTable3X::STQColumn& column);
    uint32_t RenameColumn(uint32_t set, uint32_t column, const QString& name);
    uint32_t TableRemoveColumn(uint32_t set, uint32_t column);
    uint32_t TableSwapDisplayOrder(uint32_t set, uint32_t columnA, uint32_t columnB);

    // Records, exchanged as cell lists indexed by the columns' data indexes.
    uint32_t AddRecord(uint32_t set, uint32_t& oid, const Record& cells, bool useGiven);
    uint32_t SetRecord(uint32_t set, uint32_t oid, const Record& cells);
    uint32_t GetRecord(uint32_t set, uint32_t oid, Record& cells);
    uint32_t GetColumn(uint32_t set, uint32_t oid, uint32_t column, STQPropColumnData& out);
    bool HasRecord(uint32_t set, uint32_t oid) const;
    uint32_t RemoveRecord(uint32_t set, uint32_t oid);
    uint32_t GetRecordCount(uint32_t set, uint32_t& count);
    uint32_t GetRecordOids(uint32_t set, std::vector<uint32_t>& oids,
                           const std::vector<SSortItem>* sortItems);

    // Test seam: called at the steps of a column removal, so that a test can stop the
    // process there.
    enum ERemoveColumnStep { eCopyWritten, eBackupMade, eRecordRewritten, eSchemaStored };
    using RemoveColumnStepHook = void (*)(ERemoveColumnStep step, uintptr_t data);
    static void SetRemoveColumnStepHook(RemoveColumnStepHook hook, uintptr_t data);

protected:
    uint32_t LoadTables(TableMap& sets);
    uint32_t StoreTables(const TableMap& sets);
    bool DoNotify(EPropDBMessage message, uint32_t a, uint32_t b);

private:
    static CQDLBlobDB::SSelector RecordKey(uint32_t set, uint32_t oid) {
        return {uint16_t(set & 0xFFFF), oid};
    }

    // Schema storage.
    QByteArray ComposeSchema(const TableMap& sets) const;
    uint32_t ReadSchema(uint16_t selector, QByteArray& bytes);
    uint32_t ParseSchema(const QByteArray& bytes, TableMap& sets) const;
    uint32_t WriteSchema(uint16_t selector, const QByteArray& bytes);
    uint32_t StoreAndReload(const TableMap& sets);
    void RefreshSchemaCopy();

    // Runs a change in the frame every writing operation shares: title line, open and
    // write checks, exceptions turned into codes, error and end lines, and the
    // notification on success.
    uint32_t RunChange(QStringView title, int level, const std::function<uint32_t()>& body,
                       const std::function<void()>& notify);

    // Common steps of the operations; each logs its refusal.
    uint32_t OpenCheck() const;
    uint32_t WriteCheck() const;
    uint32_t ChangeSet(QStringView title, uint32_t set,
                       const std::function<uint32_t(CTQTable3X&)>& edit);
    uint32_t Lookup(const TableMap& sets, uint32_t set) const;
    uint32_t Refuse(uint32_t code, int line) const;

    // Records.
    uint32_t WriteRecord(uint32_t set, uint32_t oid, const std::vector<CTQProperty>& values);
    uint32_t ReadSlots(uint32_t set, uint32_t oid, size_t count, std::vector<CTQProperty>& values);
    uint32_t NextRecordOid(uint32_t set, uint32_t& oid, bool useGiven);
    uint32_t SortRecords(const CTQTable3X& table, std::vector<uint32_t>& oids,
                         const std::vector<SSortItem>& items);

    // Column removal under a backup copy of the whole file.
    uint32_t MakeBackup(const QString& backup);
    uint32_t RemoveColumnSteps(uint32_t set, uint32_t column, TableMap& copy);
    uint32_t ShiftRecords(uint32_t set, const CTQTable3X& table, int32_t removedIndex);
    void RestoreBackup(const QString& backup);
    uint32_t DropBackup(const QString& backup);
    // The file to open: a backup left beside it by an interrupted column removal is the
    // last consistent state and is put back (read/write) or read in its place (read-only);
    // a read/write open also removes the removal's unfinished temporary copy.
    QString RecoverInterruptedRemoval(const QString& name, bool readOnly);
    void ReopenAndLoad();

    // Logging with the source name of this class.
    void LogInfo(QStringView text, int level) const;
    void LogInfoCode(uint32_t code, int level, int line) const;
    void LogWarning(QStringView text, int level, int line) const;
    void LogError(uint32_t code, int line) const;
    void LogError(uint32_t code, QStringView text, int line) const;
    void LogErrorText(QStringView text, int line) const;
    // Inside a catch block: logs the exception and gives its code.
    uint32_t Caught(int line) const;

    CQDLLogfile* m_log = nullptr;
    NotifyCallback m_notify = nullptr;
    uint32_t m_notifyUser = 0;
    CQDLBlobDB m_blob;
    TableMap m_tables;
    std::map<uint32_t, SRecordOids> m_recordOids;
};
