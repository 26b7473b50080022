#pragma once

#include "TQBase.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class CQDLLogfile;
class KSBlob;

// One SQLite database file shared by every thread of the process. Each thread that uses
// the object gets its own SQLite connection to the file, opened on demand with the same
// settings; SQLite's file locking with a busy time-out and a few retries serialises the
// writers. Transactions are counted per connection, so a transaction covers exactly the
// writes of the thread that opened it.
//
// Operations return SQLite's result codes (0 success, 100 row, 101 done, 5 busy ...).
class CTQSQLite : public CTQBase {
public:
    class CStatement;

    // The progress handler: a nonzero result of callback interrupts the running
    // statement; it is called every `instructions` virtual-machine steps.
    struct SPHData {
        int (*callback)(void*) = nullptr;
        void* userData = nullptr;
        int32_t instructions = 100;
    };

    // The synchronous pragma of every connection; other values count as SyncFull, which
    // sets EXTRA (FULL with the folder synced after the journal is deleted).
    enum ESyncMode : int32_t { SyncFull = 0, SyncNormal = 1, SyncOff = 2 };

    enum ETransResult : int32_t { TransBegun = 0, TransJoined = 1, TransFailed = 2 };

    using RollbackProc = void (*)(void*);

    static constexpr int32_t BusyTimeoutMs = 5000;

    CTQSQLite();
    CTQSQLite(const CTQSQLite&) = delete;
    CTQSQLite& operator=(const CTQSQLite&) = delete;
    ~CTQSQLite() override;

    // Deletes the file and opens it as a new, empty database.
    virtual int Create(const QString& file, ESyncMode mode);
    // Opens the file (a missing one is created) and the calling thread's connection.
    virtual int Open(const QString& file, ESyncMode mode, bool readOnly);
    // Rolls back open transactions and closes every connection.
    virtual int Close();
    virtual void Vacuum();
    virtual void SetProgressHandler(const SPHData* data);
    virtual void GetProgressHandler(SPHData& data) const;
    // Called after every rollback of an outermost transaction.
    virtual void SetRollbackProc(RollbackProc proc, void* data);
    virtual int32_t TriggerProcessHandler();
    virtual void Abort();
    // Runs one or more statements without result rows, retrying while busy.
    virtual int Execute(const QString& sql);
    // Runs a prepared statement from its start: 0 done, 100 a row is available.
    virtual int Execute(CStatement& statement);

    // The calling thread's connection, opened when it has none (null when that fails
    // or no file is open). The const form only looks it up.
    sqlite3* GetInstance();
    sqlite3* GetInstance() const;

    int32_t GetLastErrorCode() const;
    // SQLite's message of the calling thread's connection, with "SQLite" shown as "SDB".
    QString GetLastErrorMsg() const;
    int64_t GetLastInsertedRowID();
    QString GetFileName() const;
    int64_t GetFileSize() const;
    bool IsOpen() const;
    bool IsReadOnly() const { return m_readOnly; }
    // Nesting depth of the calling thread's transaction.
    int32_t GetTransactionLevel() const;
    // How many outermost transactions of any thread have been rolled back, so that a
    // cache of rows written in a transaction can tell when they are gone again.
    uint64_t GetRollbackCount() const { return m_rollbacks.load(std::memory_order_acquire); }

    void SetLogFile(CQDLLogfile* log) { m_log = log; }
    CQDLLogfile* Logfile() const { return m_log; }

    void EnableTrace(bool enable);

    static int32_t GetVersionNumber();
    // 0 and 100 give 10001, a full disk (13) 10005, every other code 17201.
    static uint32_t MapTQERR(int code);
    // Every single quote doubled.
    static QString EscapeStr(const QString& text);
    static std::string EscapeStr(const std::string& text);
    static std::u16string EscapeStr(const std::u16string& text);

    static constexpr uint32_t SqlError = 17201;
    static constexpr uint32_t DiskSpaceError = 10005;

protected:
    int InnerOpen(sqlite3*& db, ESyncMode mode, bool readOnly);
    ETransResult TranBegin();
    // Both give SQLite's code of ending the outermost level (0 when only a level ended);
    // a commit whose end rolled back for an inner level gives SQLITE_ABORT.
    int TranCommit();
    int TranRollback();
    static int TraceFunc__(unsigned type, void* context, void* p, void* x);

private:
    friend class CSQLiteTransaction;
    struct SConnection;

    SConnection* Connection();
    SConnection* FindConnection() const;
    uint64_t Epoch() const { return m_epoch.load(std::memory_order_acquire); }
    int RunSql(sqlite3* db, const QByteArray& utf8);
    int EndTransaction(SConnection& connection, bool rollback);
    void CallRollbackProc(SConnection& connection);
    void RollbackOpenTransactions();
    int CloseConnections();
    void LogError(const QString& text, int line) const;
    void LogInfo(const QString& text) const;

    CQDLLogfile* m_log = nullptr;
    std::thread::id m_openingThread;
    QString m_fileName;
    std::map<std::thread::id, std::unique_ptr<SConnection>> m_connections;
    std::atomic<bool> m_readOnly = false;
    std::atomic<int32_t> m_lastResult = 0;
    int32_t m_retries = 10;
    int32_t m_retryPauseMs = 250;
    mutable std::recursive_mutex m_lock;
    SPHData m_progress;
    ESyncMode m_syncMode = SyncFull;
    RollbackProc m_rollbackProc = nullptr;
    void* m_rollbackData = nullptr;
    // Raised by every Close, so statements drop what they compiled on closed connections.
    std::atomic<uint64_t> m_epoch = 1;
    std::atomic<uint64_t> m_rollbacks = 0;
};

// A prepared statement of a connection object. It compiles its text once per thread
// that runs it, on that thread's connection, so every thread's work stays within its
// own transaction. One statement serves one caller at a time.
class CTQSQLite::CStatement {
public:
    explicit CStatement(CTQSQLite* db = nullptr);
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;
    ~CStatement();

    int Prepare(const QString& sql);
    int Reset();
    int Finalize();
    int Step();
    int Execute();

    int BindNull(int index);
    int BindInt(int index, int64_t value);
    int BindDouble(int index, double value);
    int BindString(int index, const std::string& utf8);
    int BindString(int index, const std::u16string& text);
    int BindString(int index, const QString& text);
    int BindString(int index, const char16_t* text);
    int BindBlob(int index, const KSBlob* blob);
    // Binds the bytes (NULL when size is 0), copied by SQLite.
    int BindBytes(int index, const void* data, uint32_t size);

    int GetColumnType(int column);
    bool IsNull(int column);
    void GetString(int column, std::string& utf8);
    void GetString(int column, std::u16string& text);
    QString GetString(int column);
    int64_t GetInt(int column);
    double GetDouble(int column);
    bool GetBlob(int column, KSBlob* blob);
    // The column's bytes and their count (null and 0 for NULL or no statement).
    const void* GetBytes(int column, uint32_t& size);

    // The compiled statement of the calling thread, for direct SQLite calls.
    sqlite3_stmt* Stmt();
    operator sqlite3_stmt*() { return Stmt(); }
    const QString& SQL() const { return m_sql; }
    CTQSQLite* DB() const { return m_db; }
    CTQSQLite*& DB() { return m_db; }

private:
    friend class CTQSQLite;
    struct SCompiled {
        std::thread::id thread;
        sqlite3_stmt* stmt;
        // Stepped (or handed out) since its last reset; only then does Reset reach SQLite.
        bool stepped;
    };

    // The compiled statement of the calling thread; with compile, one is compiled on the
    // thread's connection when the text was prepared successfully before.
    SCompiled* Entry(bool compile);
    sqlite3_stmt* Current(bool compile);
    // The statement about to be stepped by the caller.
    sqlite3_stmt* Running();
    int Compile(sqlite3* db, sqlite3_stmt*& stmt) const;
    void FinalizeAll();

    CTQSQLite* m_db;
    std::vector<SCompiled> m_compiled;
    QString m_sql;
    bool m_prepared = false;
    uint64_t m_epoch = 0;
    SCompiled* m_current = nullptr;
    // How many compiled statements are stepped and not yet reset.
    int m_stepped = 0;
};
