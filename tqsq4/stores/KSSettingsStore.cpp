/*
 * Keeps named settings as rows of one SQLite table, each keyed by name, machine and user, with
 * texts and bytes in tvalue and numbers and dates in nvalue. It works on a connection of its own,
 * opened by Open, or on one borrowed through Attach; m_db points to the one in use and m_own holds
 * only the first kind. Both ways end in CommonInit, which creates the table and index that the
 * other calls rely on. The typed Get and Set overloads hand a small function to Read or Write,
 * which prepare, bind and run the statement.
 */
#include "KSSettingsStore.h"

#include "KSBlob.h"
#include "QDLLogfile.h"
#include "SQLLog.h"
#include "TQFile.h"

#include <QFile>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char16_t Source[] = u"KSSettingsStore";
constexpr int TrackLevel = 5;
constexpr qsizetype MaxNameLength = 1024;
constexpr char16_t IndexName[] = u"idx_settings_snmnun";

QString MachineName() {
    // One byte longer than the length passed below and zeroed, so the name stays terminated even
    // when gethostname cuts a long one without writing the final zero.
    char name[MaxNameLength + 1] = {};
    if (::gethostname(name, MaxNameLength) != 0) {
        return {};
    }
    return QString::fromLocal8Bit(name).left(MaxNameLength);
}

QString UserName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // getpwuid_r returns 0 with a null found when the user has no entry, so both are tested. The
    // strings of entry lie in buffer, which is why the name is converted before returning.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return {};
    }
    return QString::fromLocal8Bit(found->pw_name).left(MaxNameLength);
}

// A null text binds SQL NULL, which the statements read as ''.
void BindScope(CTQSQLite::CStatement& statement, int index, const QString& text) {
    if (text.isNull()) {
        statement.BindNull(index);
    } else {
        statement.BindString(index, text);
    }
}

} // namespace

KSSettingsStore::KSSettingsStore() : m_machine(MachineName()), m_user(UserName()) {
    MakeOwnConnection();
}

KSSettingsStore::~KSSettingsStore() = default;

// Replaces the connection with a new, unopened one that keeps the log of the one used before. The
// log is fetched first, because assigning m_own destroys the old connection and leaves m_db
// dangling until the last line.
void KSSettingsStore::MakeOwnConnection() {
    CQDLLogfile* log = m_db ? m_db->Logfile() : nullptr;
    m_own = std::make_unique<CTQSQLite>();
    m_own->SetLogFile(log);
    m_db = m_own.get();
}

CQDLLogfile* KSSettingsStore::Log() const {
    return m_db ? m_db->Logfile() : nullptr;
}

void KSSettingsStore::SetLogFile(CQDLLogfile* log) {
    m_db->SetLogFile(log);
}

// A table name cannot be a bound parameter in SQLite, so it is put into the text here. Values do
// not go this way: they are bound.
QString KSSettingsStore::Sql(const char16_t* text) const {
    return QString::fromUtf16(text).replace(u"%s"_qs, m_table);
}

// An existing file is opened whatever create says; create only decides what happens when the file
// is missing. CommonInit runs in both cases, so a file without the settings table gets one.
bool KSSettingsStore::Open(const QString& file, bool create, const QString& table) {
    CQDLogfileMethodTracker track(Log(), TrackLevel, u"KSSettingsStore::Open", __LINE__, Source);
    CSQLLog::Info(Log(), u"Opening settings %1 [%2]"_qs.arg(file, table), TrackLevel);
    // Comes before the table name and connection change, as it ends the earlier use. After an
    // Attach it also gives the store a connection of its own again, so that the borrowed one is
    // not opened on another file.
    Close();
    m_attached = false;
    if (!m_own) {
        MakeOwnConnection();
    }
    m_table = table;
    if (QFile::exists(file)) {
        return m_db->Open(file, CTQSQLite::SyncFull, false) == SQLITE_OK && CommonInit();
    }
    if (!create) {
        return false;
    }
    CSQLLog::Info(Log(), u"Creating settings store %1 [%2]"_qs.arg(file, table), TrackLevel);
    return m_db->Create(file, CTQSQLite::SyncFull) == SQLITE_OK && CommonInit();
}

// Uses a database that the caller owns and must keep alive until Close or the next Open or Attach.
// With a null db it returns false, and the next Close brings back an own connection.
bool KSSettingsStore::Attach(CTQSQLite* db, const QString& table) {
    CQDLogfileMethodTracker track(db ? db->Logfile() : Log(), TrackLevel,
                                  u"KSSettingsStore::Attach", __LINE__, Source);
    CSQLLog::Info(db ? db->Logfile() : Log(), u"Attaching settings [%1]"_qs.arg(table), TrackLevel);
    // Must run while m_db and m_attached still describe the earlier connection: afterwards it
    // could not tell whether that one is to be closed or only let go.
    Close();
    m_table = table;
    m_own.reset();
    m_db = db;
    m_attached = true;
    return m_db && CommonInit();
}

bool KSSettingsStore::Close() {
    CQDLogfileMethodTracker track(Log(), TrackLevel, u"KSSettingsStore::Close", __LINE__, Source);
    // A borrowed database is let go without being closed; only an own connection is closed. Either
    // way m_db points to an own connection afterwards, and a second Close changes nothing.
    if (m_attached) {
        MakeOwnConnection();
        m_attached = false;
    } else if (m_db && m_db->IsOpen()) {
        m_db->Close();
    }
    return true;
}

// The unique index has one name for every table, so it can serve only one settings
// table of a database; a second table would get no index and no unique scopes.
bool KSSettingsStore::IndexBelongsToAnotherTable() {
    CTQSQLite::CStatement statement(m_db);
    if (statement.Prepare(
            u"SELECT tbl_name FROM sqlite_master WHERE type='index' AND name=?1"_qs) != SQLITE_OK) {
        return false;
    }
    statement.BindString(1, QString::fromUtf16(IndexName));
    // No row means that the index does not exist yet, which is no conflict. Case is ignored
    // because SQLite treats Settings and settings as the same table.
    return statement.Execute() == SQLITE_ROW &&
           statement.GetString(0).compare(m_table, Qt::CaseInsensitive) != 0;
}

bool KSSettingsStore::CommonInit() {
    // Has to come before the CREATE statements: with IF NOT EXISTS, SQLite would silently skip an
    // index whose name is taken, and INSERT OR REPLACE in Write would then add rows instead of
    // replacing them.
    if (IndexBelongsToAnotherTable()) {
        CSQLLog::Error(Log(),
                       u"The settings index belongs to another table than %1"_qs.arg(m_table),
                       __LINE__, Source);
        return false;
    }
    if (m_db->Execute(Sql(u"CREATE TABLE IF NOT EXISTS %s (sname TEXT, mname TEXT, uname "
                          u"TEXT, ts REAL, tvalue TEXT, nvalue NUMERIC)")) != SQLITE_OK) {
        return false;
    }
    if (m_db->Execute(Sql(u"CREATE UNIQUE INDEX IF NOT EXISTS idx_settings_snmnun ON %s "
                          u"(sname,mname,uname)")) != SQLITE_OK) {
        return false;
    }
    // Written anew at each open, with null machine and user, which means the scope stored as ''.
    // The outcome does not affect the result of CommonInit.
    Set(QString::fromUtf16(VersionName), int32_t(1), QString(), QString());
    return true;
}

// Finds the one row of the scope and calls take while the statement stands on it. Column 0 is
// tvalue and column 1 is nvalue, the numbers the Get overloads use. Without a row take is not
// called, so a value that the caller has preset stays.
bool KSSettingsStore::Read(const QString& name, const QString& machine, const QString& user,
                           const Reader& take) {
    if (name.isNull() || !m_db) {
        return false;
    }
    CTQSQLite::CStatement statement(m_db);
    if (statement.Prepare(Sql(u"SELECT tvalue,nvalue FROM %s WHERE (sname = ?1) AND (mname = "
                              u"IFNULL(?2,'')) AND (uname = IFNULL(?3,''))")) != SQLITE_OK) {
        return false;
    }
    statement.BindString(1, name);
    BindScope(statement, 2, machine);
    BindScope(statement, 3, user);
    if (statement.Execute() != SQLITE_ROW) {
        return false;
    }
    // Pointers into the row are valid only until the statement is reset or destroyed, so take must
    // copy what it needs.
    take(statement);
    return true;
}

// Inserts the setting or replaces the row with the same name, machine and user. Null scopes are
// stored as '' because a unique index in SQLite counts NULLs as different from each other: two
// writes with a NULL machine would leave two rows. Parameters 1 and 2 are the values, 3 to 5 the
// scope and 6 the time.
bool KSSettingsStore::Write(const QString& name, const QString& machine, const QString& user,
                            const Binder& bind) {
    if (name.isNull() || !m_db) {
        return false;
    }
    CTQSQLite::CStatement statement(m_db);
    if (statement.Prepare(Sql(u"INSERT OR REPLACE INTO %s (sname,mname,uname,ts,tvalue,nvalue) "
                              u"VALUES(?3,IFNULL(?4,''),IFNULL(?5,''),?6,?1,?2)")) != SQLITE_OK) {
        return false;
    }
    statement.BindString(3, name);
    BindScope(statement, 4, machine);
    BindScope(statement, 5, user);
    statement.BindDouble(6, COleDateTime::GetCurrentTime());
    // Both value columns start as NULL and bind fills one of them. A setting that changes from a
    // number to a text thus keeps no old number in nvalue.
    statement.BindNull(1);
    statement.BindNull(2);
    bind(statement);
    return statement.Execute() == SQLITE_OK;
}

// A null name is bound as NULL, and a comparison with NULL is not true in SQL, so the answer is
// false.
bool KSSettingsStore::Has(const QString& name, const QString& machine, const QString& user) {
    if (!m_db) {
        return false;
    }
    CTQSQLite::CStatement statement(m_db);
    if (statement.Prepare(Sql(u"SELECT sname FROM %s WHERE (sname = ?1) AND (mname = "
                              u"IFNULL(?2,'')) AND (uname = IFNULL(?3,''))")) != SQLITE_OK) {
        return false;
    }
    BindScope(statement, 1, name);
    BindScope(statement, 2, machine);
    BindScope(statement, 3, user);
    return statement.Execute() == SQLITE_ROW;
}

// A null name deletes every setting of the given machine and user; an empty but not null name
// deletes only the setting named ''. Deleting what does not exist also succeeds.
bool KSSettingsStore::Delete(const QString& name, const QString& machine, const QString& user) {
    if (!m_db) {
        return false;
    }
    CTQSQLite::CStatement statement(m_db);
    const char16_t* text = name.isNull()
                               ? u"DELETE FROM %s WHERE (mname = IFNULL(?2,'')) AND (uname = "
                                 u"IFNULL(?3,''))"
                               : u"DELETE FROM %s WHERE (sname = IFNULL(?1,'')) AND (mname = "
                                 u"IFNULL(?2,'')) AND (uname = IFNULL(?3,''))";
    if (statement.Prepare(Sql(text)) != SQLITE_OK) {
        return false;
    }
    // Harmless for the text without ?1: SQLite counts parameters up to the highest number, here 3,
    // so index 1 is valid in both statements.
    BindScope(statement, 1, name);
    BindScope(statement, 2, machine);
    BindScope(statement, 3, user);
    return statement.Execute() == SQLITE_OK;
}

bool KSSettingsStore::Get(const QString& name, bool& value, bool def, const QString& machine,
                          const QString& user) {
    // Set before the lookup, so a missing setting or a failed statement leaves the default while
    // the result is false. The other overloads with a default do the same.
    value = def;
    return Read(name, machine, user, [&](auto& s) { value = s.GetInt(1) != 0; });
}

bool KSSettingsStore::Get(const QString& name, int32_t& value, int32_t def, const QString& machine,
                          const QString& user) {
    value = def;
    return Read(name, machine, user, [&](auto& s) { value = static_cast<int32_t>(s.GetInt(1)); });
}

bool KSSettingsStore::Get(const QString& name, int64_t& value, int64_t def, const QString& machine,
                          const QString& user) {
    value = def;
    return Read(name, machine, user, [&](auto& s) { value = s.GetInt(1); });
}

bool KSSettingsStore::Get(const QString& name, uint32_t& value, uint32_t def,
                          const QString& machine, const QString& user) {
    value = def;
    // Undoes the widening in the uint32_t Set: 4000000000 is stored as that positive number and
    // fits again here.
    return Read(name, machine, user, [&](auto& s) { value = static_cast<uint32_t>(s.GetInt(1)); });
}

bool KSSettingsStore::Get(const QString& name, double& value, double def, const QString& machine,
                          const QString& user) {
    value = def;
    return Read(name, machine, user, [&](auto& s) { value = s.GetDouble(1); });
}

bool KSSettingsStore::Get(const QString& name, QString& value, const QString& def,
                          const QString& machine, const QString& user) {
    value = def;
    return Read(name, machine, user, [&](auto& s) { value = s.GetString(0); });
}

bool KSSettingsStore::Get(const QString& name, COleDateTime& value, const QString& machine,
                          const QString& user) {
    // A caller that ignores the result can still tell a missing date by its null status. GetDate
    // relies on this, as it returns only the value.
    value.SetStatus(COleDateTime::null);
    return Read(name, machine, user, [&](auto& s) { value = COleDateTime(s.GetDouble(1)); });
}

COleDateTime KSSettingsStore::GetDate(const QString& name, const QString& machine,
                                      const QString& user) {
    COleDateTime value;
    Get(name, value, machine, user);
    return value;
}

bool KSSettingsStore::Get(const QString& name, KSBlob* value, const QString& machine,
                          const QString& user) {
    value->Clear();
    return Read(name, machine, user, [&](auto& s) { s.GetBlob(0, value); });
}

bool KSSettingsStore::Get(const QString& name, CTQFile* value, const QString& machine,
                          const QString& user) {
    // Stays false when there is no row. An empty value counts as written without touching the
    // file, and a short write or an exception gives false. The bytes go to the file's current
    // position.
    bool written = false;
    try {
        Read(name, machine, user, [&](auto& s) {
            uint32_t size = 0;
            const void* data = s.GetBytes(0, size);
            written = size == 0 || value->Write(data, size) == size;
        });
    } catch (...) {
        written = false;
    }
    return written;
}

bool KSSettingsStore::Set(const QString& name, bool value, const QString& machine,
                          const QString& user) {
    return Write(name, machine, user, [&](auto& s) { s.BindInt(2, value ? 1 : 0); });
}

bool KSSettingsStore::Set(const QString& name, int32_t value, const QString& machine,
                          const QString& user) {
    return Write(name, machine, user, [&](auto& s) { s.BindInt(2, value); });
}

bool KSSettingsStore::Set(const QString& name, int64_t value, const QString& machine,
                          const QString& user) {
    return Write(name, machine, user, [&](auto& s) { s.BindInt(2, value); });
}

bool KSSettingsStore::Set(const QString& name, uint32_t value, const QString& machine,
                          const QString& user) {
    // Widened to 64 bits first, so values from 2147483648 up are stored as positive numbers.
    return Write(name, machine, user, [&](auto& s) { s.BindInt(2, int64_t(value)); });
}

bool KSSettingsStore::Set(const QString& name, double value, const QString& machine,
                          const QString& user) {
    return Write(name, machine, user, [&](auto& s) { s.BindDouble(2, value); });
}

bool KSSettingsStore::Set(const QString& name, const QString& value, const QString& machine,
                          const QString& user) {
    return Write(name, machine, user, [&](auto& s) { s.BindString(1, value); });
}

bool KSSettingsStore::Set(const QString& name, const COleDateTime& value, const QString& machine,
                          const QString& user) {
    return Write(name, machine, user, [&](auto& s) { s.BindDouble(2, value.m_dt); });
}

bool KSSettingsStore::Set(const QString& name, const KSBlob* value, const QString& machine,
                          const QString& user) {
    return Write(name, machine, user, [&](auto& s) { s.BindBlob(1, value); });
}

bool KSSettingsStore::Set(const QString& name, CTQFile* value, const QString& machine,
                          const QString& user) {
    // Write refuses a null name as well, but testing it here avoids reading the file for nothing.
    if (name.isNull()) {
        return false;
    }
    try {
        std::vector<unsigned char> bytes(static_cast<size_t>(value->GetFileSize()));
        if (!bytes.empty()) {
            value->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        }
        // bytes outlives the call to Write, so the bound memory is still there when the statement
        // runs.
        return Write(name, machine, user, [&](auto& s) {
            s.BindBytes(1, bytes.data(), static_cast<uint32_t>(bytes.size()));
        });
    } catch (...) {
        return false;
    }
}
