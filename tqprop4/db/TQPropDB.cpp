/*
 * Manages a database of sets, each with typed columns, over one SQLite connection. Attach comes
 * first: it creates the schema, or fills m_tables from tqtpt and tqtpc, and lookups and checks
 * then work on m_tables, not on SQL. A change goes through RunWriter, whose body checks the
 * request against m_tables and then writes inside InTransaction, which can reread m_tables after
 * the commit. The public method sends its notification last, and only when the code is Ok.
 */
#include "TQPropDB.h"

#include "PropDBSql.h"
#include "TQPropStatements.h"

#include "KSBlob.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"

#include <algorithm>

namespace {

using namespace propdb;

// Attach with create runs this first, so creating over a database that already holds these tables
// discards their content instead of failing at CREATE TABLE.
constexpr char16_t SchemaDrop[] =
    u"DROP TABLE IF EXISTS tqtpt; DROP TABLE IF EXISTS tqtpc; DROP TABLE IF EXISTS tqtpd";
// An "integer PRIMARY KEY" is SQLite's rowid under another name, so an insert without an oid gets
// one assigned, and AddTable can read it back as the last inserted row id. Each tqtpd row is one
// cell, placed by foid, toid and coid.
constexpr char16_t SchemaTables[] =
    u"CREATE TABLE tqtpt (oid integer PRIMARY KEY,tname Text,tdesc Text); CREATE TABLE tqtpc "
    u"(oid integer PRIMARY KEY,toid integer,ctype integer,cname Text,cdesc Text,crtt integer,crtc "
    u"integer,cdef blob,cdisph integer,cformat text,ccur text,cdo integer); CREATE TABLE tqtpd "
    u"(oid integer PRIMARY KEY,foid integer,toid integer,coid integer,data blob)";
// The unique index allows one cell for each combination of foid, toid and coid; a second insert of
// the same three fails.
constexpr char16_t SchemaIndexes[] = u"CREATE INDEX idx_tqtpd_foid ON tqtpd(foid); CREATE UNIQUE "
                                     u"INDEX idx_tqtpd_foidtoidcoid ON tqtpd(foid,toid,coid);";

constexpr char16_t SelectTables[] = u"SELECT oid,tname,tdesc FROM tqtpt";
// ReadColumn reads these result fields by position, 0 for oid to 10 for cdo, so a change in this
// list must be made there too. No order is requested: a column's place comes from cdo, not from
// its position in the result.
constexpr char16_t SelectColumns[] = u"SELECT oid,ctype,cname,cdesc,crtt,crtc,cdef,cdisph,cformat,"
                                     u"ccur,cdo FROM tqtpc WHERE toid = ?1";
constexpr char16_t InsertTableWithOid[] = u"INSERT INTO tqtpt (oid,tname,tdesc) VALUES(?1,?2,?3)";
// Numbering starts at ?2 so that AddTable binds name and description at the same places as in the
// statement with an oid.
constexpr char16_t InsertTable[] = u"INSERT INTO tqtpt (tname,tdesc) VALUES(?2,?3)";
constexpr char16_t InsertColumn[] =
    u"INSERT INTO tqtpc (toid,ctype,cname,cdesc,crtt,crtc,cdef,cdisph,cformat,ccur,cdo) VALUES "
    u"(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)";
// Takes the display order from the table instead of from ?11: one past the highest in the set, or
// 0 for a set without columns. Orders 0, 1 and 4 give 5.
constexpr char16_t InsertColumnLast[] =
    u"INSERT INTO tqtpc (toid,ctype,cname,cdesc,crtt,crtc,cdef,cdisph,cformat,ccur,cdo) VALUES "
    u"(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,(SELECT IFNULL(MAX(cdo)+1,0) from tqtpc where toid = ?1))";
// The oid sits at ?99, away from the rest, so ?1 to ?11 mean the same in all the column inserts
// and one binding sequence serves them.
constexpr char16_t InsertColumnWithOid[] =
    u"INSERT INTO tqtpc (oid,toid,ctype,cname,cdesc,crtt,crtc,cdef,cdisph,cformat,ccur,cdo) VALUES "
    u"(?99,?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)";
constexpr char16_t InsertColumnWithOidLast[] =
    u"INSERT INTO tqtpc (oid,toid,ctype,cname,cdesc,crtt,crtc,cdef,cdisph,cformat,ccur,cdo) VALUES "
    u"(?99,?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,(SELECT IFNULL(MAX(cdo)+1,0) from tqtpc where toid = "
    u"?1))";
constexpr char16_t UpdateDisplayOrder[] = u"UPDATE tqtpc SET cdo=?2 WHERE oid=?1";
constexpr char16_t DeleteCells[] = u"DELETE FROM tqtpd WHERE toid=?1";
constexpr char16_t DeleteColumns[] = u"DELETE FROM tqtpc WHERE toid=?1";
constexpr char16_t DeleteTable[] = u"DELETE FROM tqtpt WHERE oid=?1";
constexpr char16_t RenameTableSql[] = u"UPDATE tqtpt SET tname=?2 WHERE oid=?1";
constexpr char16_t RenameColumnSql[] = u"UPDATE tqtpc SET cname=?2 WHERE oid=?1";
// Two statements in one text, so it is run directly on the connection and takes its numbers by
// formatting, not by binding. The set and column are needed twice, once for each statement.
constexpr char16_t RemoveColumnSql[] = u"DELETE FROM tqtpd WHERE toid = %lu AND coid = %lu; DELETE "
                                       u"FROM tqtpc WHERE toid = %lu AND oid = %lu";
constexpr char16_t ModifyColumnSql[] =
    u"UPDATE tqtpc SET ctype=?3, cname=?4, cdesc=?5, crtt=?6, crtc=?7, cdef=?8, cdisph=?9, "
    u"cformat=?10, ccur=?11, cdo=?12 WHERE toid=?1 AND oid=?2";

// The characters a set or column name may not hold.
constexpr char16_t ForbiddenInNames[] = u" #%()*,-./:;<>?@[\\]|";

// A display order with this value asks TableAddColumn to put the column last; it then picks an
// insert that works the order out itself. The other writers store the value as given.
constexpr int32_t AppendDisplayOrder = 9999;

// Binds the fields from value type to currency symbol to ?first ... ?first+8.
void BindColumnFields(CStatement& s, int first, const STQTableColumn& c) {
    // The default value goes to the database in its serialized form, the one ReadColumn takes
    // apart again with ReadPropertyBytes.
    KSBlob blob;
    blob << c.defaultValue;
    s.BindInt(first, c.valueType);
    s.BindString(first + 1, c.name);
    s.BindString(first + 2, c.description);
    s.BindInt(first + 3, c.referencedSet);
    s.BindInt(first + 4, c.referencedColumn);
    s.BindBlob(first + 5, &blob);
    s.BindInt(first + 6, c.displayHint);
    s.BindString(first + 7, c.format);
    s.BindString(first + 8, c.currencySymbol);
}

// A default value that does not read (damaged by an outside writer) becomes the null of
// the column's type, so that one damaged row costs neither its set nor the sets after
// it; damaged tells the caller, which reports it once.
STQTableColumn ReadColumn(CStatement& s, bool& damaged) {
    STQTableColumn c;
    c.columnOid = uint32_t(s.GetInt(0));
    c.valueType = CTQProperty::EType(int32_t(s.GetInt(1)));
    c.name = s.GetString(2);
    c.description = s.GetString(3);
    c.referencedSet = uint32_t(s.GetInt(4));
    c.referencedColumn = uint32_t(s.GetInt(5));
    uint32_t size = 0;
    const void* bytes = s.GetBytes(6, size);
    try {
        ReadPropertyBytes(bytes, size, c.defaultValue);
    } catch (const CTQException&) {
        // A failed read may have filled part of the value, so it starts afresh before it gets the
        // column's type. Exceptions of other kinds pass on to LoadTables and end the load there.
        c.defaultValue = CTQProperty();
        c.defaultValue.SetType(c.valueType);
        // Set here and not cleared for a good column, so one flag can gather the damage of a whole
        // load.
        damaged = true;
    }
    c.displayHint = uint32_t(s.GetInt(7));
    c.format = s.GetString(8);
    c.currencySymbol = s.GetString(9);
    c.displayOrder = int32_t(s.GetInt(10));
    return c;
}

// The referenced set counts only for reference columns; a number left in that field of a column of
// another type does not tie it to the set.
bool References(const STQTableColumn& c, uint32_t set) {
    return c.valueType == CTQProperty::eReference && c.referencedSet == set;
}

} // namespace

// Reads nothing yet: the sets stay empty until Attach. A null connection is accepted and counts as
// not open.
CTQPropDB::CTQPropDB(CTQSQLite* db) : m_db(db) {}

// The copy works on the same connection as the source, and its own destructor runs Close as well.
CTQPropDB::CTQPropDB(const CTQPropDB& other) = default;
CTQPropDB& CTQPropDB::operator=(const CTQPropDB& other) = default;

// Close notifies while the connection is open, so the callback and whatever it uses must still be
// alive when this object goes.
CTQPropDB::~CTQPropDB() {
    Close();
}

void CTQPropDB::SetNotifyCallback(NotifyCallback callback, uint32_t user) {
    m_notify = callback;
    m_notifyUser = user;
}

// Without a callback the answer is true, as if the message had been agreed to. The callers here do
// not use the answer.
bool CTQPropDB::DoNotify(EPropDBMessage message, uint32_t first, uint32_t second) {
    return m_notify ? m_notify(message, first, second, m_notifyUser) : true;
}

bool CTQPropDB::IsOpen() const {
    return m_db && m_db->IsOpen();
}

bool CTQPropDB::IsReadOnly() const {
    return m_db && m_db->IsReadOnly();
}

// The pointer leads into m_tables and dies when LoadTables clears it. Callers must copy what they
// need before a reload.
const CTQTable* CTQPropDB::FindSet(uint32_t set) const {
    const auto it = m_tables.find(set);
    return it == m_tables.end() ? nullptr : &it->second;
}

void CTQPropDB::LogError(uint32_t code, int line) const {
    if (m_log)
        m_log->AddError(code, QStringView(), line, Source);
}

void CTQPropDB::LogInformal(QStringView text, int level, int) const {
    if (m_log)
        m_log->AddInformal(text, level);
}

// Call it only from inside a catch block: the bare throw below raises the current exception again
// to learn its type, and without one the program terminates.
void CTQPropDB::LogException(int line) const {
    if (!m_log)
        return;
    try {
        throw;
    } catch (const CTQException& e) {
        m_log->AddError(e, line, Source);
    } catch (const std::exception& e) {
        m_log->AddError(e, line, Source);
    } catch (...) {
        m_log->AddError(u"...", line, Source);
    }
}

// Writes to the log of the connection, not to m_log. Without a connection, or when it has no log,
// nothing is written.
void CTQPropDB::LogConnectionError(uint32_t code, QStringView text, int line) const {
    if (CQDLLogfile* log = m_db ? m_db->Logfile() : nullptr)
        log->AddError(code, text, line, Source);
}

// Logs a refusal as information instead of an error. The true in the result makes RunWriter return
// at once, without its error entry and its closing line. A caller that goes on searching may
// ignore the result and use only the log entry.
CTQPropDB::SStep CTQPropDB::Refuse(uint32_t code, int line) const {
    if (m_log)
        m_log->AddInformal(code, 2, line, Source);
    return {code, true};
}

// The frame around every change: it checks that the database is open and writable, runs the body
// and turns an exception into a code. The body runs only after both checks, so it can use m_db
// without testing it.
uint32_t CTQPropDB::RunWriter(QStringView start, int level, const std::function<SStep()>& body) {
    LogInformal(start, level, __LINE__);
    // Dropped before the checks, so even a refused change costs the bulk cache; in return no
    // writer can leave old values in it.
    ClearBulkCache();
    if (!IsOpen()) {
        LogError(ErrNotOpen, __LINE__);
        return ErrNotOpen;
    }
    if (IsReadOnly()) {
        LogError(ErrReadOnly, __LINE__);
        return ErrReadOnly;
    }
    uint32_t code = TQErr::Ok;
    try {
        const SStep step = body();
        if (step.atOnce)
            return step.code;
        code = step.code;
    } catch (...) {
        LogException(__LINE__);
        // Must stay in the catch block, as the code is taken from the exception being handled.
        code = TQCurrentExceptionCode();
    }
    if (code != TQErr::Ok)
        LogError(code, __LINE__);
    LogInformal(u"- Done", level, __LINE__);
    return code;
}

// Runs work between BEGIN and COMMIT. Any code but Ok from work returns before the commit, so a
// change of several statements is stored whole or not committed at all.
CTQPropDB::SStep CTQPropDB::InTransaction(const std::function<uint32_t()>& work, bool reload) {
    CSQLiteTransaction transaction(m_db, false);
    if (!transaction.BeginTrans())
        return {CTQSQLite::SqlError};
    const uint32_t code = work();
    if (code != TQErr::Ok)
        return {code};
    // A refused COMMIT has rolled everything back: the change did not happen.
    if (!transaction.Commit())
        return {CTQSQLite::SqlError};
    // Comes after the commit, so the sets are read as stored. A failed reload does not change the
    // answer, because the change itself has happened; LoadTables logs its own failure.
    if (reload)
        LoadTables(m_tables);
    return {TQErr::Ok};
}

// Empties sets first and fills it row by row. After an exception it holds the sets read up to
// then, and the answer is that exception's code.
uint32_t CTQPropDB::LoadTables(TableMap& sets) {
    LogInformal(u"+ Loading Tables", 3, __LINE__);
    ClearBulkCache();
    sets.clear();
    uint32_t code = TQErr::Ok;
    bool damaged = false;
    try {
        CStatement tables(m_db);
        // One prepared statement serves all sets: it is bound anew and run to its end for each row
        // of the outer query.
        CStatement columns(m_db);
        tables.Prepare(QString::fromUtf16(SelectTables));
        columns.Prepare(QString::fromUtf16(SelectColumns));
        for (int rc = tables.Execute(); rc == SqliteRow; rc = tables.Step()) {
            CTQTable set(uint32_t(tables.GetInt(0)));
            CTQTable::SData& p = set.Properties();
            p.name = tables.GetString(1);
            p.description = tables.GetString(2);
            p.stored = true;
            columns.BindInt(1, p.oid);
            for (int c = columns.Execute(); c == SqliteRow; c = columns.Step())
                p.columns.push_back(ReadColumn(columns, damaged));
            // SQLite refuses to bind a statement that is still in use, so without this reset the
            // next set could not bind its oid.
            columns.Reset();
            // p refers into set, so it must not be used after this move.
            sets.emplace(p.oid, std::move(set));
        }
    } catch (...) {
        LogException(__LINE__);
        code = TQCurrentExceptionCode();
    }
    // Damaged defaults are logged once for the whole load, however many there are, and the answer
    // stays Ok because the sets themselves were read.
    if (code != TQErr::Ok)
        LogError(code, __LINE__);
    else if (damaged)
        LogError(TQErr::FileRead, __LINE__);
    LogInformal(u"- Done", 3, __LINE__);
    return code;
}

// A null db keeps the connection already held. With create the schema is built anew; otherwise the
// sets are loaded and, unless the database is read-only, their display orders repaired.
uint32_t CTQPropDB::Attach(bool create, CTQSQLite* db) {
    if (db)
        m_db = db;
    // A prepared statement belongs to one connection, and m_db may just have changed, so those
    // held for this object must go before anything is run.
    CTQPropStatements::Instance().Clear(this);
    uint32_t code = TQErr::Ok;
    try {
        ClearBulkCache();
        if (create) {
            // The order matters: old tables go before new ones of the same name come, and indexes
            // need their tables. The loop stops at the first step that fails; the second text only
            // labels the log entry.
            const std::pair<const char16_t*, const char16_t*> steps[] = {
                {SchemaDrop, u"CT"}, {SchemaTables, u"CT"}, {SchemaIndexes, u"CI"}};
            for (const auto& [sql, what] : steps) {
                // Without a connection there is nothing to create the tables in.
                code = m_db ? CTQSQLite::MapTQERR(m_db->Execute(QString::fromUtf16(sql)))
                            : CTQSQLite::SqlError;
                if (code != TQErr::Ok) {
                    LogConnectionError(code, what, __LINE__);
                    break;
                }
            }
            // Creating notifies only on success, while the branch below notifies whatever code the
            // load gave.
            if (code == TQErr::Ok)
                DoNotify(PDBN_ATTACHED, 0, 0);
        } else {
            code = LoadTables(m_tables);
            if (!IsReadOnly())
                code = RepairDisplayOrders(code);
            DoNotify(PDBN_ATTACHED, 0, 0);
        }
    } catch (...) {
        // An exception here, including one from the notify callback, is answered as a plain SQL
        // error.
        code = CTQSQLite::SqlError;
    }
    if (code != TQErr::Ok)
        LogConnectionError(code, QStringView(), __LINE__);
    return code;
}

// Gives every column of a set whose display order is 0, except the first such column,
// the next free display order, so that no two columns share position 0.
uint32_t CTQPropDB::RepairDisplayOrders(uint32_t code) {
    bool repaired = false;
    for (const auto& [oid, set] : m_tables) {
        // Works on a copy, so m_tables keeps showing what is stored until the reload after the
        // loop. Orders 0, 0, 3, 0 give next = 4; the first 0 stays and the others become 4 and 5,
        // so the result is 0, 4, 3, 5.
        CTQTable copy = set;
        auto& columns = copy.Properties().columns;
        // Counted in 64 bits: past the highest 32-bit order the new orders wrap round.
        int64_t next = 0;
        for (const auto& c : columns)
            next = std::max(next, int64_t(c.displayOrder) + 1);
        bool seenZero = false;
        bool changed = false;
        for (auto& c : columns) {
            if (c.displayOrder != 0)
                continue;
            if (!seenZero) {
                seenZero = true;
                continue;
            }
            c.displayOrder = int32_t(next++);
            changed = true;
        }
        if (!changed)
            continue;
        // Each set has its own transaction, so a failure in one does not undo the repair of
        // another.
        CSQLiteTransaction transaction(m_db, false);
        if (!transaction.BeginTrans())
            continue;
        repaired = true;
        CStatement update(m_db);
        update.Prepare(QString::fromUtf16(UpdateDisplayOrder));
        bool failed = false;
        // Writes the orders of all the set's columns, the unchanged ones too.
        for (const auto& c : columns) {
            update.BindInt(1, c.columnOid);
            update.BindInt(2, c.displayOrder);
            code = Run(update);
            if (code != TQErr::Ok) {
                LogError(code, __LINE__);
                failed = true;
                break;
            }
        }
        if (!failed && !transaction.Commit()) {
            code = CTQSQLite::SqlError;
            LogError(code, __LINE__);
        }
    }
    // Must wait until the loop is over: LoadTables clears the map the loop walks through. The code
    // passed in is the answer when no set needed repair.
    if (repaired)
        LoadTables(m_tables);
    return code;
}

// Forgets the statements and sets held for this object but leaves the connection open; closing
// that is up to others. Each call notifies while the connection is open, so the destructor's call
// after an explicit Close sends the message again.
uint32_t CTQPropDB::Close() {
    LogInformal(u"+ Closing Property Database", 2, __LINE__);
    uint32_t code = TQErr::Ok;
    try {
        ClearBulkCache();
        CTQPropStatements::Instance().Clear(this);
        // Happens before the notification, so a callback that asks for sets at closing finds none.
        m_tables.clear();
        if (IsOpen())
            DoNotify(PDBN_CLOSING, 0, 0);
    } catch (...) {
        LogException(__LINE__);
        code = TQCurrentExceptionCode();
    }
    if (code != TQErr::Ok)
        LogError(code, __LINE__);
    LogInformal(u"- Done", 2, __LINE__);
    return code;
}

uint32_t CTQPropDB::Optimize(const QString&, ProgressCallback, uint32_t) {
    ClearBulkCache();
    return TQErr::Ok;
}

uint32_t CTQPropDB::SelfTest(CTQFile*, uint32_t&, ProgressCallback, uint32_t) {
    ClearBulkCache();
    return TQErr::Ok;
}

// An empty name is refused, and so is one with any listed character, the space among them:
// "Unit_Price" passes, "Unit Price" does not.
bool CTQPropDB::IsValidName(QStringView name) {
    if (name.isEmpty())
        return false;
    const QStringView forbidden(ForbiddenInNames);
    return std::none_of(name.begin(), name.end(), [&](QChar c) { return forbidden.contains(c); });
}

// Compares exactly, case included, so "Notes" and "notes" are two different names.
bool CTQPropDB::TableExists(const QString& name) const {
    return std::any_of(m_tables.begin(), m_tables.end(),
                       [&](const auto& entry) { return entry.second.Properties().name == name; });
}

// Answers from m_tables without a query. When the database is not open, oids keeps its old
// content.
uint32_t CTQPropDB::GetTables(std::vector<uint32_t>& oids) {
    LogInformal(u"+ Getting tables", 3, __LINE__);
    if (!IsOpen()) {
        LogError(ErrNotOpen, __LINE__);
        return ErrNotOpen;
    }
    oids.clear();
    oids.reserve(m_tables.size());
    for (const auto& entry : m_tables)
        oids.push_back(entry.first);
    LogInformal(u"- Done", 3, __LINE__);
    return TQErr::Ok;
}

// The oid in set says which one is wanted; on success the whole of set is replaced by the held
// copy, on failure it stays as it was.
uint32_t CTQPropDB::GetTable(CTQTable& set) {
    if (!IsOpen()) {
        LogError(ErrNotOpen, __LINE__);
        return ErrNotOpen;
    }
    const CTQTable* cached = FindSet(set.Properties().oid);
    if (!cached)
        return TQErr::NotFound;
    set = *cached;
    return TQErr::Ok;
}

uint32_t CTQPropDB::TableGetColumn(uint32_t set, uint32_t column, CTQTable::STQColumn& out) {
    LogInformal(u"+ TableGetColumn", 3, __LINE__);
    CTQTable table(set);
    const uint32_t code = GetTable(table);
    if (code == TQErr::Ok && table.GetColumn(column, out))
        return TQErr::Ok;
    if (code != TQErr::Ok)
        LogError(code, __LINE__);
    LogInformal(u"- Done", 3, __LINE__);
    return code;
}

// p refers to the caller's set, so an oid assigned by the database is visible to the caller
// afterwards. Name checks come before the transaction, so a refused name touches no table.
uint32_t CTQPropDB::AddTable(CTQTable& set) {
    CTQTable::SData& p = set.Properties();
    const uint32_t code = RunWriter(u"+ Adding table", 3, [&]() -> SStep {
        if (!IsValidName(p.name))
            return Refuse(ErrInvalidName, __LINE__);
        if (TableExists(p.name))
            return Refuse(ErrNameExists, __LINE__);
        return InTransaction([&]() -> uint32_t {
            CStatement insert(m_db);
            // An oid of 0 means none was chosen, and SQLite assigns one.
            if (p.oid != 0) {
                insert.Prepare(QString::fromUtf16(InsertTableWithOid));
                insert.BindInt(1, p.oid);
            } else {
                insert.Prepare(QString::fromUtf16(InsertTable));
            }
            insert.BindString(2, p.name);
            insert.BindString(3, p.description);
            if (const uint32_t rc = Run(insert); rc != TQErr::Ok)
                return rc;
            // Must be read before the columns go in, since each column insert changes the last
            // inserted row id.
            p.oid = uint32_t(m_db->GetLastInsertedRowID());
            CStatement column(m_db);
            // Columns get their oids from the database here; the columnOid values in the caller's
            // set are neither used nor updated.
            column.Prepare(QString::fromUtf16(InsertColumn));
            for (const auto& c : p.columns) {
                column.BindInt(1, p.oid);
                // The nine fields take ?2 to ?10, which leaves ?11 for the display order.
                BindColumnFields(column, 2, c);
                column.BindInt(11, c.displayOrder);
                if (const uint32_t rc = Run(column); rc != TQErr::Ok)
                    return rc;
            }
            return TQErr::Ok;
        });
    });
    if (code == TQErr::Ok)
        DoNotify(PDBN_TABLE_ADDED, p.oid, 0);
    return code;
}

// Refuses while any column refers to the set. A reference from one of its own columns counts too,
// so such a column must be removed first.
uint32_t CTQPropDB::RemoveTable(uint32_t set) {
    const uint32_t code = RunWriter(u"+ Removing table", 3, [&]() -> SStep {
        const TableMap sets = m_tables;
        if (sets.find(set) == sets.end())
            return {TQErr::NotFound};
        bool referenced = false;
        for (const auto& [oid, table] : sets) {
            const auto& columns = table.Columns();
            if (std::any_of(columns.begin(), columns.end(),
                            [set](const auto& c) { return References(c, set); })) {
                // Only the log entry is wanted here: the loop goes on, so every set that refers to
                // this one is logged before the refusal.
                Refuse(ErrReferenced, __LINE__);
                referenced = true;
            }
        }
        if (referenced)
            return {ErrReferenced};
        return InTransaction([&]() -> uint32_t {
            // Cells and columns go before the set's own row, all in one transaction, so no commit
            // leaves cells or columns without their set.
            for (const char16_t* sql : {DeleteCells, DeleteColumns, DeleteTable}) {
                CStatement remove(m_db);
                remove.Prepare(QString::fromUtf16(sql));
                remove.BindInt(1, set);
                if (const uint32_t rc = Run(remove); rc != TQErr::Ok)
                    return rc;
            }
            return TQErr::Ok;
        });
    });
    if (code == TQErr::Ok)
        DoNotify(PDBN_TABLE_REMOVED, set, 0);
    return code;
}

// The name check includes the set itself, so renaming it to the name it already has is refused as
// an existing name.
uint32_t CTQPropDB::RenameTable(uint32_t set, const QString& name) {
    const uint32_t code = RunWriter(u"+ Renaming Table", 3, [&]() -> SStep {
        if (!FindSet(set))
            return Refuse(TQErr::NotFound, __LINE__);
        if (TableExists(name))
            return Refuse(ErrNameExists, __LINE__);
        if (!IsValidName(name))
            return Refuse(ErrInvalidName, __LINE__);
        return InTransaction([&]() -> uint32_t {
            CStatement update(m_db);
            update.Prepare(QString::fromUtf16(RenameTableSql));
            update.BindInt(1, set);
            update.BindString(2, name);
            return Run(update);
        });
    });
    if (code == TQErr::Ok)
        DoNotify(PDBN_TABLE_CHANGED, set, 0);
    return code;
}

uint32_t CTQPropDB::RenameColumn(uint32_t set, uint32_t column, const QString& name) {
    const uint32_t code = RunWriter(u"+ Renaming Column", 3, [&]() -> SStep {
        if (!IsValidName(name))
            return Refuse(ErrInvalidName, __LINE__);
        const CTQTable* table = FindSet(set);
        if (!table)
            return Refuse(TQErr::NotFound, __LINE__);
        bool found = false;
        for (const auto& c : table->Columns()) {
            // Looks at all columns, the one to be renamed too, so its present name is refused. A
            // clash met in the walk is answered even if the column turns out not to exist.
            if (c.name == name)
                return Refuse(ErrNameExists, __LINE__);
            found = found || c.columnOid == column;
        }
        if (!found)
            return Refuse(TQErr::NotFound, __LINE__);
        return InTransaction([&]() -> uint32_t {
            CStatement update(m_db);
            update.Prepare(QString::fromUtf16(RenameColumnSql));
            // The update goes by column oid alone; the walk above has made sure that the column
            // belongs to this set.
            update.BindInt(1, column);
            update.BindString(2, name);
            return Run(update);
        });
    });
    if (code == TQErr::Ok)
        DoNotify(PDBN_TABLE_CHANGED, set, 0);
    return code;
}

uint32_t CTQPropDB::TableAddColumn(uint32_t set, CTQTable::STQColumn& column) {
    const uint32_t code = RunWriter(u"+ Adding Column", 3, [&]() -> SStep {
        if (!IsValidName(column.name))
            return Refuse(ErrInvalidName, __LINE__);
        const CTQTable* table = FindSet(set);
        if (!table)
            return Refuse(TQErr::NotFound, __LINE__);
        const auto& columns = table->Columns();
        // Checked before the insert, so a set that holds MaxColumns() columns takes no more.
        if (columns.size() >= MaxColumns())
            return Refuse(ErrTooManyColumns, __LINE__);
        if (std::any_of(columns.begin(), columns.end(),
                        [&](const auto& c) { return c.name == column.name; }))
            return Refuse(ErrNameExists, __LINE__);
        return InTransaction([&]() -> uint32_t {
            const bool withOid = column.columnOid != 0;
            const bool last = column.displayOrder == AppendDisplayOrder;
            // Two independent choices, a given oid and the last place, lead to four statements.
            // The binds below must match the choice: ?99 exists only with an oid and ?11 only with
            // a given order.
            const char16_t* sql = withOid ? (last ? InsertColumnWithOidLast : InsertColumnWithOid)
                                          : (last ? InsertColumnLast : InsertColumn);
            CStatement insert(m_db);
            insert.Prepare(QString::fromUtf16(sql));
            if (withOid)
                insert.BindInt(99, column.columnOid);
            insert.BindInt(1, set);
            BindColumnFields(insert, 2, column);
            if (!last)
                insert.BindInt(11, column.displayOrder);
            return Run(insert);
        });
    });
    if (code == TQErr::Ok)
        DoNotify(PDBN_TABLE_CHANGED, set, 0);
    return code;
}

uint32_t CTQPropDB::TableRemoveColumn(uint32_t set, uint32_t column) {
    const uint32_t code = RunWriter(u"+ Removing Column", 3, [&]() -> SStep {
        const CTQTable* table = FindSet(set);
        CTQTable::STQColumn removed;
        if (!table || !table->GetColumn(column, removed))
            return Refuse(TQErr::NotFound, __LINE__);
        // A reference column pointing at the removed column would be left dangling.
        bool referenced = false;
        // The break leaves only the inner loop, so each set that refers to the column is logged
        // once and the search goes on with the next set.
        for (const auto& [oid, other] : m_tables) {
            for (const auto& c : other.Columns()) {
                // A column that refers to itself does not stand in the way, since the reference
                // disappears with it.
                if (References(c, set) && c.referencedColumn == column &&
                    !(oid == set && c.columnOid == column)) {
                    Refuse(ErrReferenced, __LINE__);
                    referenced = true;
                    break;
                }
            }
        }
        if (referenced)
            return {ErrReferenced};
        return InTransaction([&]() -> uint32_t {
            const QString sql = TQFormat(RemoveColumnSql, set, column, set, column);
            return CTQSQLite::MapTQERR(m_db->Execute(sql));
        });
    });
    if (code == TQErr::Ok)
        DoNotify(PDBN_TABLE_CHANGED, set, 0);
    return code;
}

uint32_t CTQPropDB::TableModifyColumn(uint32_t set, CTQTable::STQColumn& column) {
    const uint32_t code = RunWriter(u"+ Updating Column", 3, [&]() -> SStep {
        const CTQTable* table = FindSet(set);
        if (!table)
            return Refuse(TQErr::NotFound, __LINE__);
        CTQTable::STQColumn stored;
        if (!table->GetColumn(column.columnOid, stored))
            return {TQErr::NotFound};
        if (!IsValidName(column.name))
            return Refuse(ErrInvalidName, __LINE__);
        const auto& columns = table->Columns();
        if (std::any_of(columns.begin(), columns.end(), [&](const auto& c) {
                // The column itself is left out, so an update that keeps its name passes, unlike
                // in RenameColumn.
                return c.columnOid != column.columnOid && c.name == column.name;
            }))
            return Refuse(ErrNameExists, __LINE__);
        // Stored cells hold values of the old type, so the type may change only in a set without
        // records. A count that fails is treated like records present.
        if (stored.valueType != column.valueType) {
            uint32_t records = 0;
            if (GetRecordCount(set, records) != TQErr::Ok || records != 0)
                return {ErrTypeChange};
        }
        return InTransaction([&]() -> uint32_t {
            CStatement update(m_db);
            update.Prepare(QString::fromUtf16(ModifyColumnSql));
            update.BindInt(1, set);
            update.BindInt(2, column.columnOid);
            // The nine fields take ?3 to ?11 here, since ?1 and ?2 name the set and the column;
            // the display order follows at ?12.
            BindColumnFields(update, 3, column);
            update.BindInt(12, column.displayOrder);
            return Run(update);
        });
    });
    if (code == TQErr::Ok)
        DoNotify(PDBN_TABLE_CHANGED, set, 0);
    return code;
}

uint32_t CTQPropDB::TableSwapDisplayOrder(uint32_t set, uint32_t first, uint32_t second) {
    const uint32_t code = RunWriter(u"+ TableSwapDisplayOrder", 3, [&]() -> SStep {
        const CTQTable* table = FindSet(set);
        if (!table)
            return Refuse(TQErr::NotFound, __LINE__);
        const STQTableColumn* a = nullptr;
        const STQTableColumn* b = nullptr;
        for (const auto& c : table->Columns()) {
            // One column can fill only one of the two places. With first equal to second, b stays
            // null and the answer is NotFound.
            if (!a && c.columnOid == first)
                a = &c;
            else if (!b && c.columnOid == second)
                b = &c;
        }
        if (!a || !b)
            return {TQErr::NotFound};
        // Taken as values before anything is written, because a and b point into m_tables, which a
        // reload would clear.
        const int32_t orderA = a->displayOrder;
        const int32_t orderB = b->displayOrder;
        return InTransaction([&]() -> uint32_t {
            CStatement update(m_db);
            update.Prepare(QString::fromUtf16(UpdateDisplayOrder));
            // Each column gets the other's order: with 2 and 5 stored, first is set to 5 and then
            // second to 2. Both briefly hold 5, which works because no index demands distinct
            // orders, and the transaction keeps a half-done swap from being committed.
            for (const auto& [oid, order] : {std::pair{first, orderB}, std::pair{second, orderA}}) {
                update.BindInt(1, oid);
                update.BindInt(2, order);
                if (const uint32_t rc = Run(update); rc != TQErr::Ok)
                    return rc;
            }
            return TQErr::Ok;
        });
    });
    if (code == TQErr::Ok)
        DoNotify(PDBN_TABLE_CHANGED, set, 0);
    return code;
}
