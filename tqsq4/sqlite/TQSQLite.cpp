/*
 * Keeps one SQLite connection per thread for a single database file and counts nested transactions
 * on each of them. Open and Create close what was open and connect the calling thread; other
 * threads get a connection on first use, with the file name, sync mode and read-only state
 * remembered from before. m_lock guards the map and these settings, and it is taken again by calls
 * made while it is held, so it has to be recursive. Closing raises an epoch by which statements
 * notice that their connection is gone.
 */
#include "TQSQLite.h"

#include "SQLLog.h"
#include "TQResultCodes.h"
#include "TQSQLFunctions.h"

#include <QFile>
#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

constexpr char16_t Source[] = u"TQSQLite";
constexpr int InfoLevel = 2;

// Both codes mean that a lock is held elsewhere, so the same call may succeed later.
bool IsBusy(int rc) {
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

QString ErrorMessage(sqlite3* db) {
    if (!db) {
        return {};
    }
    QString text = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
    return text.replace(u"SQLite"_qs, u"SDB"_qs);
}

// The full mode is EXTRA: FULL does not sync the folder after the rollback journal is
// deleted, so a power cut could bring the journal back and undo a committed transaction.
const char* SyncName(CTQSQLite::ESyncMode mode) {
    switch (mode) {
    case CTQSQLite::SyncNormal:
        return "NORMAL";
    case CTQSQLite::SyncOff:
        return "OFF";
    default:
        return "EXTRA";
    }
}

// Setting auto-vacuum on a database that has tables rewrites its header even when the mode
// does not change: a write transaction with its syncs at every connection's open, and every
// thread that touches the database opens one. Reading the mode first writes nothing.
bool HasFullAutoVacuum(sqlite3* db) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA auto_vacuum", -1, &prepared, nullptr) != SQLITE_OK) {
        return false;
    }
    // Finalizes the statement on return; left open, it would make sqlite3_close answer busy.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(prepared, &sqlite3_finalize);
    return sqlite3_step(stmt.get()) == SQLITE_ROW && sqlite3_column_int(stmt.get(), 0) == 1;
}

// Whether SQLite must open the file read-only: asked for, the owner write bit missing,
// or the file system mounted read-only. Only stat calls: opening and closing a
// descriptor of the file would drop the locks SQLite holds on it in this process.
bool ProbeReadOnly(const QByteArray& path, bool requested) {
    if (requested) {
        return true;
    }
    struct stat st {};
    const bool exists = ::stat(path.constData(), &st) == 0;
    if (exists && (st.st_mode & S_IWUSR) == 0) {
        return true;
    }
    QByteArray probe = path;
    if (!exists) {
        const qsizetype slash = path.lastIndexOf('/');
        // A file that does not exist yet is judged by its folder: "/data/a.db" gives "/data",
        // "/a.db" gives "/", and "a.db" gives ".".
        probe = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    }
    struct statvfs vfs {};
    return ::statvfs(probe.constData(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

} // namespace

struct CTQSQLite::SConnection {
    sqlite3* db = nullptr;
    bool readOnly = false;
    // Number of open TranBegin calls; only the step from 0 to 1 and the one back to 0 reach
    // SQLite.
    int32_t level = 0;
    // Set when a level was rolled back, so the outermost end must roll back even if it is a
    // commit.
    bool rollbackPending = false;
};

CTQSQLite::CTQSQLite() = default;

CTQSQLite::~CTQSQLite() {
    Close();
}

void CTQSQLite::LogError(const QString& text, int line) const {
    CSQLLog::Error(m_log, text, line, Source);
}

void CTQSQLite::LogInfo(const QString& text) const {
    CSQLLog::Info(m_log, text, InfoLevel);
}

// Looks up without opening, so asking for a state or an error does not create a connection.
CTQSQLite::SConnection* CTQSQLite::FindConnection() const {
    std::lock_guard lock(m_lock);
    const auto it = m_connections.find(std::this_thread::get_id());
    return it == m_connections.end() ? nullptr : it->second.get();
}

CTQSQLite::SConnection* CTQSQLite::Connection() {
    std::lock_guard lock(m_lock);
    if (SConnection* found = FindConnection()) {
        return found;
    }
    // Close clears the name, which keeps later calls from opening the file again.
    if (m_fileName.isEmpty()) {
        return nullptr;
    }
    sqlite3* db = nullptr;
    m_lastResult = InnerOpen(db, m_syncMode, m_readOnly);
    // The handle decides, not the result code: InnerOpen leaves it null exactly when opening
    // failed.
    return db ? FindConnection() : nullptr;
}

sqlite3* CTQSQLite::GetInstance() {
    SConnection* c = Connection();
    return c ? c->db : nullptr;
}

sqlite3* CTQSQLite::GetInstance() const {
    SConnection* c = FindConnection();
    return c ? c->db : nullptr;
}

int CTQSQLite::InnerOpen(sqlite3*& db, ESyncMode mode, bool readOnly) {
    std::lock_guard lock(m_lock);
    LogInfo(u"InnerOpen Database START"_qs);
    // Remembered, like m_readOnly below, for the connections that other threads open later.
    m_syncMode = mode;
    const QByteArray path = QFile::encodeName(m_fileName);
    const bool openReadOnly = ProbeReadOnly(path, readOnly);
    m_readOnly = openReadOnly;
    LogInfo(openReadOnly
                ? QString::asprintf("  File is read-only or on a read-only media (req. %d)",
                                    readOnly ? 1 : 0)
                : u"  File opened in writable mode"_qs);
    struct stat st {};
    // A file that does not exist yet leaves the zeroed size and is logged as 0.00 MB; 5242880
    // bytes give 5.00.
    if (::stat(path.constData(), &st) == 0 || errno == ENOENT) {
        LogInfo(QString::asprintf("    Database file has %0.2f MB",
                                  static_cast<double>(st.st_size) / 1048576.0));
    } else {
        LogInfo(u"    Failed to get file size"_qs);
    }

    db = nullptr;
    const int flags =
        openReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        auto connection = std::make_unique<SConnection>();
        connection->db = db;
        connection->readOnly = openReadOnly;
        m_connections[std::this_thread::get_id()] = std::move(connection);
        // SQLite fixes the encoding and page size when a database is first written, so these
        // settings shape a new file; an existing one keeps its encoding. The results are ignored
        // and do not make the open fail.
        sqlite3_exec(db, "PRAGMA encoding='UTF-16le'", nullptr, nullptr, nullptr);
        if (!HasFullAutoVacuum(db)) {
            sqlite3_exec(db, "PRAGMA auto_vacuum=1", nullptr, nullptr, nullptr);
        }
        for (const char* pragma : {"PRAGMA page_size=4096", "PRAGMA cache_size=10000"}) {
            sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        }
        const QByteArray sync = QByteArray("PRAGMA synchronous=") + SyncName(mode);
        sqlite3_exec(db, sync.constData(), nullptr, nullptr, nullptr);
        // SQLite itself waits this long inside a call before it reports busy; the retry loops of
        // this class come on top.
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        rc = CTQSQLFunctions::Register(db);
    } else {
        // SQLite usually hands out a handle even when opening fails. It carries the message, so it
        // is read before the handle is closed.
        LogError(ErrorMessage(db), __LINE__);
        sqlite3_close(db);
        db = nullptr;
    }
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    m_lastResult = rc;
    if (rc != SQLITE_OK && db) {
        LogError(ErrorMessage(db), __LINE__);
    }
    LogInfo(u"InnerOpen Database END"_qs);
    return rc;
}

int CTQSQLite::Open(const QString& file, ESyncMode mode, bool readOnly) {
    std::lock_guard lock(m_lock);
    LogInfo(u"Opening Database START"_qs);
    // Close also clears the file name, so the new name is set after it.
    Close();
    m_fileName = file;
    m_openingThread = std::this_thread::get_id();
    sqlite3* db = nullptr;
    return InnerOpen(db, mode, readOnly);
}

int CTQSQLite::Create(const QString& file, ESyncMode mode) {
    std::lock_guard lock(m_lock);
    LogInfo(u"Creating Database START"_qs);
    // Our own connections must be gone before the file is removed; Open then makes a new one
    // through SQLITE_OPEN_CREATE.
    Close();
    QFile::remove(file);
    const int rc = Open(file, mode, false);
    m_lastResult = rc;
    if (rc != SQLITE_OK) {
        LogError(GetLastErrorMsg(), __LINE__);
    }
    LogInfo(u"Opening Database END"_qs);
    return rc;
}

// Makes at most m_retries attempts and returns the last code. With 3 attempts and a pause of 100
// ms, three busy answers cost 300 ms besides SQLite's own waiting. Without a connection it returns
// SQLITE_MISUSE.
int CTQSQLite::RunSql(sqlite3* db, const QByteArray& utf8) {
    int rc = SQLITE_MISUSE;
    for (int run = 0; db && run < m_retries; ++run) {
        rc = sqlite3_exec(db, utf8.constData(), nullptr, nullptr, nullptr);
        m_lastResult = rc;
        if (!IsBusy(rc)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_retryPauseMs));
    }
    // Other failures, such as busy or a full disk, are returned without a log line.
    if (rc == SQLITE_ERROR || rc == SQLITE_MISUSE) {
        LogError(db ? ErrorMessage(db) : u"No database connection"_qs, __LINE__);
    }
    return rc;
}

int CTQSQLite::Execute(const QString& sql) {
    int rc = SQLITE_ERROR;
    try {
        rc = RunSql(GetInstance(), sql.toUtf8());
    } catch (...) {
        rc = SQLITE_ERROR;
    }
    m_lastResult = rc;
    return rc;
}

int CTQSQLite::Execute(CStatement& statement) {
    int rc = SQLITE_MISUSE;
    try {
        for (int run = 0; run < m_retries; ++run) {
            sqlite3_stmt* stmt = statement.Running();
            if (!stmt) {
                rc = SQLITE_MISUSE;
                break;
            }
            // Rewinds a statement left over from an earlier run or a busy attempt; its bindings
            // stay.
            sqlite3_reset(stmt);
            // Takes one step only: a query stops at its first row, which the caller can read
            // before it goes on with Step.
            rc = sqlite3_step(stmt);
            if (IsBusy(rc)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(m_retryPauseMs));
                continue;
            }
            if (rc == SQLITE_ERROR || rc == SQLITE_MISUSE) {
                // The reset ends the failed run and returns its error code.
                rc = sqlite3_reset(stmt);
            }
            break;
        }
    } catch (...) {
        rc = SQLITE_ERROR;
    }
    // A finished statement and a query without rows both give SQLITE_OK, while a query with a row
    // keeps SQLITE_ROW.
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    m_lastResult = rc;
    if (rc != SQLITE_OK && rc != SQLITE_ROW) {
        LogError(GetLastErrorMsg(), __LINE__);
        LogError(statement.SQL(), __LINE__);
    }
    return rc;
}

void CTQSQLite::RollbackOpenTransactions() {
    for (auto& [thread, connection] : m_connections) {
        if (connection->level > 0) {
            // Nested levels exist only as a count, so one ROLLBACK ends them all: a level of 3 is
            // set to 1, rolled back once and then set to 0.
            connection->level = 1;
            EndTransaction(*connection, true);
            connection->level = 0;
        }
    }
}

// Closes the calling thread's connection with retries, as sqlite3_close answers busy while
// statements are open. The others go through sqlite3_close_v2, which waits for their statements to
// be finalized. Only the result for the own connection is returned. The caller holds m_lock.
int CTQSQLite::CloseConnections() {
    int rc = SQLITE_OK;
    const auto own = m_connections.find(std::this_thread::get_id());
    if (own != m_connections.end()) {
        for (int run = 0; run < m_retries; ++run) {
            rc = sqlite3_close(own->second->db);
            if (!IsBusy(rc)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(m_retryPauseMs));
        }
        if (rc != SQLITE_OK) {
            LogError(ErrorMessage(own->second->db), __LINE__);
            // Statements left unfinalized keep the connection alive until they go.
            sqlite3_close_v2(own->second->db);
        }
        m_connections.erase(own);
    }
    for (auto& [thread, connection] : m_connections) {
        sqlite3_close_v2(connection->db);
    }
    m_connections.clear();
    // Tells every CStatement to drop its compiled statements at its next lookup.
    m_epoch.fetch_add(1, std::memory_order_acq_rel);
    return rc;
}

int CTQSQLite::Close() {
    std::lock_guard lock(m_lock);
    m_progress = SPHData();
    m_lastResult = SQLITE_OK;
    int rc = SQLITE_OK;
    try {
        // Must come before the connections close, so that the rollback callback runs for each
        // transaction still open.
        RollbackOpenTransactions();
        rc = CloseConnections();
    } catch (...) {
        rc = SQLITE_ERROR;
    }
    m_lastResult = rc;
    m_fileName.clear();
    m_openingThread = std::thread::id();
    // Also empties the map when an exception cut the closing short.
    m_connections.clear();
    return rc;
}

void CTQSQLite::Vacuum() {
    LogInfo(u"Checking and optimizing Database START"_qs);
    // SQLite refuses VACUUM inside a transaction; the failure is logged and ANALYZE still runs.
    if (Execute(u"VACUUM"_qs) != SQLITE_OK) {
        LogError(GetLastErrorMsg(), __LINE__);
    }
    Execute(u"ANALYZE"_qs);
    LogInfo(u"Checking and optimizing Database END"_qs);
}

void CTQSQLite::SetProgressHandler(const SPHData* data) {
    if (!IsOpen()) {
        return;
    }
    sqlite3* db = GetInstance();
    std::lock_guard lock(m_lock);
    m_progress = data ? *data : SPHData();
    if (db) {
        // Installs the handler on the calling thread's connection; without data, the count 0
        // removes it.
        sqlite3_progress_handler(db, data ? m_progress.instructions : 0, m_progress.callback,
                                 m_progress.userData);
    }
}

void CTQSQLite::GetProgressHandler(SPHData& data) const {
    std::lock_guard lock(m_lock);
    data = m_progress;
}

void CTQSQLite::SetRollbackProc(RollbackProc proc, void* data) {
    std::lock_guard lock(m_lock);
    m_rollbackProc = proc;
    m_rollbackData = data;
}

// Copies the handler under the lock and calls it after the lock is released. Without a callback
// the result is 0, which means "go on" to SQLite.
int32_t CTQSQLite::TriggerProcessHandler() {
    SPHData data;
    GetProgressHandler(data);
    return data.callback ? data.callback(data.userData) : 0;
}

void CTQSQLite::Abort() {
    if (sqlite3* db = GetInstance()) {
        sqlite3_interrupt(db);
    }
}

// The code is shared by all threads of this object, while GetLastErrorMsg reads the calling
// thread's connection.
int32_t CTQSQLite::GetLastErrorCode() const {
    return FindConnection() ? m_lastResult.load() : 0;
}

QString CTQSQLite::GetLastErrorMsg() const {
    return ErrorMessage(GetInstance());
}

int64_t CTQSQLite::GetLastInsertedRowID() {
    sqlite3* db = GetInstance();
    // SQLite keeps this per connection, so only inserts made by the calling thread count.
    return db ? sqlite3_last_insert_rowid(db) : 0;
}

QString CTQSQLite::GetFileName() const {
    std::lock_guard lock(m_lock);
    return m_fileName;
}

int64_t CTQSQLite::GetFileSize() const {
    struct stat st {};
    return ::stat(QFile::encodeName(GetFileName()).constData(), &st) == 0 ? st.st_size : 0;
}

bool CTQSQLite::IsOpen() const {
    std::lock_guard lock(m_lock);
    // True as soon as one thread has a connection, even if the calling thread has none.
    return !m_connections.empty();
}

int32_t CTQSQLite::GetTransactionLevel() const {
    const SConnection* c = FindConnection();
    return c ? c->level : 0;
}

int CTQSQLite::TraceFunc__(unsigned, void*, void*, void*) {
    return 0;
}

void CTQSQLite::EnableTrace(bool enable) {
    if (sqlite3* db = GetInstance()) {
        sqlite3_trace_v2(db, enable ? SQLITE_TRACE_STMT : 0, enable ? TraceFunc__ : nullptr,
                         enable ? this : nullptr);
    }
}

int32_t CTQSQLite::GetVersionNumber() {
    return sqlite3_libversion_number();
}

uint32_t CTQSQLite::MapTQERR(int code) {
    // SQLITE_DONE is not taken as success here; Execute has already turned it into SQLITE_OK.
    if (code == SQLITE_OK || code == SQLITE_ROW)
        return TQErr::Ok;
    // A full disk is told as one, never as a fault of the store.
    return (code & 0xff) == SQLITE_FULL ? DiskSpaceError : SqlError;
}

namespace {
// Turns "it's" into "it''s"; the quotes around the whole literal are left to the caller.
template <typename S, typename C> S DoubleQuotes(const S& text, C quote) {
    S out;
    out.reserve(text.size() + 8);
    for (const auto ch : text) {
        out.push_back(ch);
        if (ch == quote) {
            out.push_back(ch);
        }
    }
    return out;
}
} // namespace

QString CTQSQLite::EscapeStr(const QString& text) {
    return DoubleQuotes(text, QChar(u'\''));
}

std::string CTQSQLite::EscapeStr(const std::string& text) {
    return DoubleQuotes(text, '\'');
}

std::u16string CTQSQLite::EscapeStr(const std::u16string& text) {
    return DoubleQuotes(text, u'\'');
}

CTQSQLite::ETransResult CTQSQLite::TranBegin() {
    SConnection* c = Connection();
    if (!c) {
        return TransFailed;
    }
    if (c->level > 0) {
        // A nested begin sends no SQL. Its work is kept or undone together with the outermost
        // level.
        ++c->level;
        return TransJoined;
    }
    // A TranRollback without an open transaction leaves this flag set; kept, it would turn the
    // next commit into a rollback.
    c->rollbackPending = false;
    // A writer takes the write lock when it begins, so two threads never both hold a
    // read lock while waiting for each other's write lock.
    const int rc = RunSql(c->db, c->readOnly ? "BEGIN TRANSACTION" : "BEGIN IMMEDIATE TRANSACTION");
    if (rc == SQLITE_OK || rc == SQLITE_DONE) {
        c->level = 1;
        return TransBegun;
    }
    return TransFailed;
}

// Ends the transaction in SQLite; the callers have already counted the level down, or reset it
// themselves afterwards. The result is SQLITE_OK only if the requested end took place.
int CTQSQLite::EndTransaction(SConnection& connection, bool rollback) {
    // SQLite rolls a transaction back by itself after an interrupted write, a full disk
    // or a commit hook's veto; the level must then end with it, or later guards would
    // join a transaction that no longer exists.
    const auto ended = [&connection] { return sqlite3_get_autocommit(connection.db) != 0; };
    // When SQLite has already rolled back by itself, another ROLLBACK would only fail, so the
    // rollback counts as done.
    int rc =
        rollback && ended() ? SQLITE_OK : RunSql(connection.db, rollback ? "ROLLBACK" : "COMMIT");
    if (!rollback && rc != SQLITE_OK && rc != SQLITE_DONE) {
        // A COMMIT that fails would leave the transaction open for later guards to join,
        // only to be rolled back unseen at Close: end it now and let the caller know.
        const int undo = ended() ? SQLITE_OK : RunSql(connection.db, "ROLLBACK");
        if (undo == SQLITE_OK || undo == SQLITE_DONE) {
            connection.rollbackPending = true;
            CallRollbackProc(connection);
            // Returns the error of the COMMIT although the ROLLBACK worked, since the caller's
            // work is lost.
            return rc;
        }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        // The transaction could not be ended, so the level goes back to 1 and a later call can try
        // again.
        connection.level = 1;
        return rc;
    }
    if (rollback) {
        CallRollbackProc(connection);
    }
    return SQLITE_OK;
}

void CTQSQLite::CallRollbackProc(SConnection& connection) {
    connection.rollbackPending = false;
    m_rollbacks.fetch_add(1, std::memory_order_acq_rel);
    RollbackProc proc = nullptr;
    void* data = nullptr;
    {
        // Guards only the copying of the pair; the callback itself runs after this guard is
        // released.
        std::lock_guard lock(m_lock);
        proc = m_rollbackProc;
        data = m_rollbackData;
    }
    if (proc) {
        proc(data);
    }
}

int CTQSQLite::TranCommit() {
    SConnection* c = FindConnection();
    if (!c) {
        return SQLITE_MISUSE;
    }
    int rc = SQLITE_OK;
    // Begin, begin, rollback, commit moves the level through 1, 2, 1 and 0: the inner rollback
    // only sets the flag, and the final commit then rolls back and returns SQLITE_ABORT. An inner
    // commit returns SQLITE_OK before anything is final.
    if (--c->level == 0) {
        // An inner level rolled back: the end undoes the work this commit was asked to
        // keep, which the caller must hear as a failure.
        const bool undone = c->rollbackPending;
        rc = EndTransaction(*c, undone);
        if (undone && rc == SQLITE_OK) {
            rc = SQLITE_ABORT;
        }
    }
    // A commit without a begin counts down to -1; back at 0, the next TranBegin starts a real
    // transaction.
    if (c->level < 0) {
        c->level = 0;
    }
    return rc;
}

int CTQSQLite::TranRollback() {
    SConnection* c = FindConnection();
    if (!c) {
        return SQLITE_MISUSE;
    }
    int rc = SQLITE_OK;
    // Set before counting down, so an inner rollback is remembered for the outermost end. Until
    // then the changes stay in the open transaction.
    c->rollbackPending = true;
    if (--c->level == 0) {
        rc = EndTransaction(*c, true);
    }
    if (c->level < 0) {
        c->level = 0;
    }
    return rc;
}
