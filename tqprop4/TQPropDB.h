#pragma once

#include "TQBase.h"
#include "TQBulkRecords.h"
#include "TQPropColumnData.h"
#include "TQTable.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <vector>

class CQDLLogfile;
class CTQFile;
class CTQSQLite;

// The property database of one catalog database: user-defined property sets (tables of
// typed columns) and their records, one row of "tqtpd" per cell, inside the catalog's
// SQLite file. Questions about sets and columns are answered from a cache of every set
// definition, read back from SQL after each committed change. The records of the image
// set (OID 1000) are kept in a bulk cache for the selection engine between two writes.
// No lock of its own: callers serialise their calls.
class CTQPropDB : public CTQBase {
public:
    enum EPropDBMessage : int32_t {
        PDBN_ATTACHED = 0,
        PDBN_CLOSING = 1,
        PDBN_TABLE_ADDED = 2,
        PDBN_TABLE_CHANGED = 3,
        PDBN_TABLE_REMOVED = 4,
        PDBN_RECORD_ADDED = 5,
        PDBN_RECORD_CHANGED = 6,
        PDBN_RECORD_REMOVED = 7,
    };

    // One criterion of a sorted record list.
    struct SSortItem {
        uint32_t column = 0;
        bool ascending = true;
    };

    using NotifyCallback = bool (*)(EPropDBMessage message, uint32_t first, uint32_t second,
                                    uint32_t user);
    // The form of the blob database's progress callback (message, value, 0, user data,
    // text), passed through by the maintenance operations.
    using ProgressCallback = void (*)(int32_t message, uint32_t value, uint32_t zero, uint32_t user,
                                      const char16_t* text);
    using Record = std::vector<STQPropColumnData>;
    using TableMap = std::map<uint32_t, CTQTable>;
    using RecordMap = CTQBulkRecords;

    static constexpr uint32_t ImageSet = 1000;

    // Result codes of the property database.
    static constexpr uint32_t ErrNotOpen = 17500;
    static constexpr uint32_t ErrReadOnly = 17501;
    static constexpr uint32_t ErrInvalidName = 17502;
    static constexpr uint32_t ErrNameExists = 17503;
    static constexpr uint32_t ErrTooManyColumns = 17505;
    static constexpr uint32_t ErrTypeChange = 17506;
    static constexpr uint32_t ErrReferenced = 17509;

    explicit CTQPropDB(CTQSQLite* db = nullptr);
    CTQPropDB(const CTQPropDB& other);
    CTQPropDB& operator=(const CTQPropDB& other);
    ~CTQPropDB() override;

    void SetLogfile(CQDLLogfile* log) { m_log = log; }
    void SetNotifyCallback(NotifyCallback callback, uint32_t user);
    CTQSQLite* DBInstance() { return m_db; }
    const CTQSQLite* DBInstance() const { return m_db; }
    static constexpr uint32_t MaxTables() { return 1000; }
    static constexpr uint32_t MaxColumns() { return 255; }

    // With create the schema is made anew, otherwise the sets are loaded and display
    // orders of 0 repaired (not on a read-only connection).
    uint32_t Attach(bool create, CTQSQLite* db = nullptr);
    uint32_t Close();
    uint32_t Optimize(const QString& path, ProgressCallback callback, uint32_t user);
    uint32_t SelfTest(CTQFile* report, uint32_t& errors, ProgressCallback callback, uint32_t user);

    static bool IsValidName(QStringView name);
    bool TableExists(const QString& name) const;
    uint32_t GetTables(std::vector<uint32_t>& oids);
    uint32_t GetTable(CTQTable& set);
    uint32_t TableGetColumn(uint32_t set, uint32_t column, CTQTable::STQColumn& out);

    uint32_t AddTable(CTQTable& set);
    uint32_t RemoveTable(uint32_t set);
    uint32_t RenameTable(uint32_t set, const QString& name);
    uint32_t RenameColumn(uint32_t set, uint32_t column, const QString& name);
    uint32_t TableAddColumn(uint32_t set, CTQTable::STQColumn& column);
    uint32_t TableRemoveColumn(uint32_t set, uint32_t column);
    uint32_t TableModifyColumn(uint32_t set, CTQTable::STQColumn& column);
    uint32_t TableSwapDisplayOrder(uint32_t set, uint32_t first, uint32_t second);

    uint32_t AddRecord(uint32_t set, uint32_t& record, const Record& cells, bool useGiven);
    uint32_t SetRecord(uint32_t set, uint32_t record, const Record& cells);
    uint32_t RemoveRecord(uint32_t set, uint32_t record);
    uint32_t GetRecord(uint32_t set, uint32_t record, Record& out);
    uint32_t GetColumn(uint32_t set, uint32_t record, uint32_t column, STQPropColumnData& out);
    bool HasRecord(uint32_t set, uint32_t record) const;
    uint32_t GetRecordCount(uint32_t set, uint32_t& count);
    uint32_t GetRecordOids(uint32_t set, std::vector<uint32_t>& records,
                           const std::vector<SSortItem>* sort);
    // The image set's records, read like a map from record number to cells, filled once
    // and served until a write, a rollback on the connection or Close drops it. A holder
    // keeps its records valid while other threads write: a write never changes them.
    std::shared_ptr<const RecordMap> GetBulkRecords();

protected:
    bool DoNotify(EPropDBMessage message, uint32_t first, uint32_t second);
    uint32_t LoadTables(TableMap& sets);
    void ClearBulkCache();
    uint32_t FillBulkCache();

private:
    // What a step of an operation gives: a code, and whether it was a refusal that has
    // been logged and ends the operation without its end line.
    struct SStep {
        uint32_t code;
        bool atOnce = false;
    };

    bool IsOpen() const;
    bool IsReadOnly() const;
    const CTQTable* FindSet(uint32_t set) const;
    // The set a reader works on; null with the code when the database is not open
    // (logged as an error) or the set is unknown (logged as an informal line).
    const CTQTable* ReadableSet(uint32_t set, uint32_t& code) const;
    // Runs a writing operation in the shared frame: start line, bulk cache emptied, open
    // and read-only refusals, exceptions turned into codes, error and end lines.
    uint32_t RunWriter(QStringView start, int level, const std::function<SStep()>& body);
    // Logs a refusal as an informal line at level 2 and ends the operation at once.
    SStep Refuse(uint32_t code, int line) const;
    // Runs the statements in one transaction, then commits and, with reload, reloads the
    // set cache.
    SStep InTransaction(const std::function<uint32_t()>& work, bool reload = true);
    uint32_t RepairDisplayOrders(uint32_t code);
    uint32_t WriteCells(uint32_t set, uint32_t& record, const Record& cells);
    uint32_t SortRecords(const CTQTable& set, std::vector<uint32_t>& records,
                         const std::vector<SSortItem>& sort);

    void LogError(uint32_t code, int line) const;
    void LogInformal(QStringView text, int level, int line) const;
    void LogException(int line) const;
    void LogConnectionError(uint32_t code, QStringView text, int line) const;

    CQDLLogfile* m_log = nullptr;
    NotifyCallback m_notify = nullptr;
    uint32_t m_notifyUser = 0;
    TableMap m_tables;
    CTQSQLite* m_db = nullptr;
    std::shared_ptr<const RecordMap> m_bulk;
    // The connection's rollback count when the cache was filled.
    uint64_t m_bulkRollbacks = 0;
};
