/*
 * Runs one SQL text on behalf of several threads, with a separately compiled statement for each
 * thread because the database gives each thread its own connection. Entry finds the calling
 * thread's statement or compiles it on demand; binding and stepping ask for that, while the column
 * readers only look for a statement that exists. The database's epoch tells when its connections
 * were closed and the compiled statements have to go. Finalize ends the use of the text until the
 * next Prepare.
 */
#include "KSBlob.h"
#include "TQSQLite.h"

#include <sqlite3.h>

CTQSQLite::CStatement::CStatement(CTQSQLite* db) : m_db(db) {}

CTQSQLite::CStatement::~CStatement() {
    FinalizeAll();
}

// Keeps m_sql and m_prepared, unlike Finalize, so Entry can compile the same text again on a new
// connection.
void CTQSQLite::CStatement::FinalizeAll() {
    for (const SCompiled& c : m_compiled) {
        sqlite3_finalize(c.stmt);
    }
    m_compiled.clear();
    m_current = nullptr;
    m_stepped = 0;
}

int CTQSQLite::CStatement::Compile(sqlite3* db, sqlite3_stmt*& stmt) const {
    stmt = nullptr;
    // The length -1 makes SQLite read up to the terminating zero that utf16() supplies.
    const int rc = sqlite3_prepare16_v2(db, m_sql.utf16(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    return rc;
}

// Returns null without a database, when the text was not prepared or does not compile, and, with
// compile false, when this thread has no statement yet.
CTQSQLite::CStatement::SCompiled* CTQSQLite::CStatement::Entry(bool compile) {
    if (!m_db) {
        return nullptr;
    }
    const uint64_t epoch = m_db->Epoch();
    // The epoch rises when the database closes its connections. Statements of an earlier epoch
    // belong to those connections, which SQLite may be keeping alive just for them, so they are
    // finalized before a lookup could return one.
    if (epoch != m_epoch) {
        FinalizeAll();
        m_epoch = epoch;
    }
    const std::thread::id self = std::this_thread::get_id();
    // Shortcut for repeated calls from one thread. m_current points into m_compiled, so it is set
    // again after each insertion and cleared together with the container.
    if (m_current && m_current->thread == self) {
        return m_current;
    }
    for (SCompiled& c : m_compiled) {
        if (c.thread == self) {
            m_current = &c;
            return m_current;
        }
    }
    if (!compile || !m_prepared) {
        return nullptr;
    }
    // This may open a connection for the thread. The new statement starts with all parameters
    // NULL: values bound by the thread that called Prepare do not carry over.
    sqlite3* db = m_db->GetInstance();
    sqlite3_stmt* stmt = nullptr;
    if (!db || Compile(db, stmt) != SQLITE_OK) {
        return nullptr;
    }
    m_compiled.push_back({self, stmt, false});
    m_current = &m_compiled.back();
    return m_current;
}

sqlite3_stmt* CTQSQLite::CStatement::Current(bool compile) {
    SCompiled* entry = Entry(compile);
    return entry ? entry->stmt : nullptr;
}

// Marks the statement as stepped before the caller steps it; m_stepped counts the marked entries,
// so Reset can return at once when there are none.
sqlite3_stmt* CTQSQLite::CStatement::Running() {
    SCompiled* entry = Entry(true);
    if (!entry) {
        return nullptr;
    }
    if (!entry->stepped) {
        entry->stepped = true;
        ++m_stepped;
    }
    return entry->stmt;
}

int CTQSQLite::CStatement::Prepare(const QString& sql) {
    try {
        m_sql = sql;
        FinalizeAll();
        // Stays false unless the text compiles, so Entry does not try a failed text again: binds
        // then return SQLITE_ERROR and Step returns SQLITE_MISUSE.
        m_prepared = false;
        if (!m_db) {
            return SQLITE_MISUSE;
        }
        m_epoch = m_db->Epoch();
        sqlite3* db = m_db->GetInstance();
        if (!db) {
            return SQLITE_MISUSE;
        }
        sqlite3_stmt* stmt = nullptr;
        const int rc = Compile(db, stmt);
        if (rc == SQLITE_OK) {
            m_prepared = true;
            m_compiled.push_back({std::this_thread::get_id(), stmt, false});
            m_current = &m_compiled.back();
        }
        return rc;
    } catch (...) {
        return SQLITE_ERROR;
    }
}

// Resets the calling thread's statement only and keeps its bindings. After a failed step,
// sqlite3_reset returns that step's error again.
int CTQSQLite::CStatement::Reset() {
    if (m_stepped == 0) {
        return SQLITE_OK;
    }
    // Passing false avoids compiling a statement just to reset it. The lookup can also finalize
    // everything on a new epoch, hence the second test.
    SCompiled* entry = Entry(false);
    if (!entry || !entry->stepped) {
        return SQLITE_OK;
    }
    entry->stepped = false;
    --m_stepped;
    return sqlite3_reset(entry->stmt);
}

int CTQSQLite::CStatement::Finalize() {
    if (m_compiled.empty()) {
        m_prepared = false;
        return SQLITE_OK;
    }
    int rc = SQLITE_OK;
    const std::thread::id self = std::this_thread::get_id();
    // Finalizes the statements of all threads, but reports only the code of the calling thread's
    // own.
    for (const SCompiled& c : m_compiled) {
        const int each = sqlite3_finalize(c.stmt);
        if (c.thread == self) {
            rc = each;
        }
    }
    m_compiled.clear();
    m_current = nullptr;
    m_stepped = 0;
    m_prepared = false;
    return rc;
}

// A single step without retry or logging; Execute goes through the database, which resets first
// and repeats while it is busy.
int CTQSQLite::CStatement::Step() {
    sqlite3_stmt* stmt = Running();
    return stmt ? sqlite3_step(stmt) : SQLITE_MISUSE;
}

int CTQSQLite::CStatement::Execute() {
    return m_db ? m_db->Execute(*this) : SQLITE_MISUSE;
}

sqlite3_stmt* CTQSQLite::CStatement::Stmt() {
    return Current(true);
}

// Parameters count from 1, while the columns of the readers count from 0. SQLite refuses a bind on
// a statement that was stepped and not reset.
int CTQSQLite::CStatement::BindNull(int index) {
    sqlite3_stmt* stmt = Current(true);
    return stmt ? sqlite3_bind_null(stmt, index) : SQLITE_ERROR;
}

int CTQSQLite::CStatement::BindInt(int index, int64_t value) {
    sqlite3_stmt* stmt = Current(true);
    return stmt ? sqlite3_bind_int64(stmt, index, value) : SQLITE_ERROR;
}

int CTQSQLite::CStatement::BindDouble(int index, double value) {
    sqlite3_stmt* stmt = Current(true);
    return stmt ? sqlite3_bind_double(stmt, index, value) : SQLITE_ERROR;
}

int CTQSQLite::CStatement::BindString(int index, const std::string& utf8) {
    sqlite3_stmt* stmt = Current(true);
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // afterwards.
    return stmt ? sqlite3_bind_text64(stmt, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT,
                                      SQLITE_UTF8)
                : SQLITE_ERROR;
}

int CTQSQLite::CStatement::BindString(int index, const std::u16string& text) {
    sqlite3_stmt* stmt = Current(true);
    // The length is in bytes: three UTF-16 units are passed as 6.
    return stmt ? sqlite3_bind_text16(stmt, index, text.data(),
                                      static_cast<int>(text.size() * sizeof(char16_t)),
                                      SQLITE_TRANSIENT)
                : SQLITE_ERROR;
}

int CTQSQLite::CStatement::BindString(int index, const QString& text) {
    sqlite3_stmt* stmt = Current(true);
    return stmt ? sqlite3_bind_text16(stmt, index, text.utf16(),
                                      static_cast<int>(text.size() * sizeof(char16_t)),
                                      SQLITE_TRANSIENT)
                : SQLITE_ERROR;
}

int CTQSQLite::CStatement::BindString(int index, const char16_t* text) {
    // A null pointer is stored as NULL, whereas an empty text is stored as an empty string.
    if (!text) {
        return BindNull(index);
    }
    sqlite3_stmt* stmt = Current(true);
    return stmt ? sqlite3_bind_text16(stmt, index, text, -1, SQLITE_TRANSIENT) : SQLITE_ERROR;
}

int CTQSQLite::CStatement::BindBytes(int index, const void* data, uint32_t size) {
    // Empty data becomes NULL, which GetBlob turns back into a cleared blob.
    if (size == 0 || !data) {
        return BindNull(index);
    }
    sqlite3_stmt* stmt = Current(true);
    return stmt ? sqlite3_bind_blob64(stmt, index, data, size, SQLITE_TRANSIENT) : SQLITE_ERROR;
}

int CTQSQLite::CStatement::GetColumnType(int column) {
    sqlite3_stmt* stmt = Current(false);
    return stmt ? sqlite3_column_type(stmt, column) : SQLITE_NULL;
}

bool CTQSQLite::CStatement::IsNull(int column) {
    return GetColumnType(column) == SQLITE_NULL;
}

void CTQSQLite::CStatement::GetString(int column, std::string& utf8) {
    utf8.clear();
    sqlite3_stmt* stmt = Current(false);
    if (!stmt) {
        return;
    }
    const auto* text = sqlite3_column_text(stmt, column);
    if (text) {
        // The byte count is asked for after the text, because sqlite3_column_text may convert the
        // value to UTF-8 and so change its length.
        utf8.assign(reinterpret_cast<const char*>(text),
                    static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
    }
}

void CTQSQLite::CStatement::GetString(int column, std::u16string& text) {
    text.clear();
    sqlite3_stmt* stmt = Current(false);
    if (!stmt) {
        return;
    }
    const auto* units = static_cast<const char16_t*>(sqlite3_column_text16(stmt, column));
    if (units) {
        text.assign(units,
                    static_cast<size_t>(sqlite3_column_bytes16(stmt, column)) / sizeof(char16_t));
    }
}

QString CTQSQLite::CStatement::GetString(int column) {
    sqlite3_stmt* stmt = Current(false);
    if (!stmt) {
        return {};
    }
    const auto* units = static_cast<const QChar*>(sqlite3_column_text16(stmt, column));
    if (!units) {
        return {};
    }
    return QString(units, sqlite3_column_bytes16(stmt, column) / 2);
}

int64_t CTQSQLite::CStatement::GetInt(int column) {
    sqlite3_stmt* stmt = Current(false);
    return stmt ? sqlite3_column_int64(stmt, column) : 0;
}

double CTQSQLite::CStatement::GetDouble(int column) {
    sqlite3_stmt* stmt = Current(false);
    return stmt ? sqlite3_column_double(stmt, column) : 0.0;
}

// The returned pointer belongs to SQLite and ends with the next step, reset or finalize, or with a
// conversion of the column, so the caller must copy what it keeps.
const void* CTQSQLite::CStatement::GetBytes(int column, uint32_t& size) {
    size = 0;
    sqlite3_stmt* stmt = Current(false);
    if (!stmt) {
        return nullptr;
    }
    const void* data = sqlite3_column_blob(stmt, column);
    size = data ? static_cast<uint32_t>(sqlite3_column_bytes(stmt, column)) : 0;
    return data;
}

int CTQSQLite::CStatement::BindBlob(int index, const KSBlob* blob) {
    return BindBytes(index, blob->Buffer(), blob->Size());
}

// Returns true for NULL as well, leaving the blob cleared; use IsNull to tell whether there was a
// value.
bool CTQSQLite::CStatement::GetBlob(int column, KSBlob* blob) {
    uint32_t size = 0;
    const void* data = GetBytes(column, size);
    if (size == 0) {
        blob->Clear();
    } else {
        blob->Create(size, static_cast<const unsigned char*>(data));
    }
    return true;
}
