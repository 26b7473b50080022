/*
 * Keeps one XMP record per oid in the SQLite table tblob, its packet compressed, beside value rows
 * in txdata whose tag ids point into txtag. Attach comes first: it creates or upgrades the tables,
 * then Init compiles the member statements, loads the tag ids and tidies the store. Get, Set,
 * Delete, Copy and Move run inside Guarded, which turns exceptions into result codes, and
 * RunMember binds and runs their statements again after a schema change. Set packs data into
 * m_buffer. The statements and m_buffer are shared between calls, so calls must not overlap.
 */
#include "TQXMPDB.h"

#include "CCITT32.h"
#include "QDLLogfile.h"
#include "SQLLog.h"
#include "SQLiteTransaction.h"
#include "StatementReset.h"
#include "TQCompressor.h"
#include "TQException.h"
#include "TQXMPDBSearch.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

constexpr char16_t Source[] = u"TQXMPDB";
constexpr uint32_t InitialBufferSize = 0x40000;
constexpr uint32_t BufferMargin = 32768;

// In the order Prepare compiles them; the parameter numbers are shared by all writes.
const char16_t* const MemberSql[] = {
    u"INSERT INTO tblob (oid,crc,ts,rnk,lbl,pupd,bdata,docid,instid,dfdocid,dfinstid,bcrc,lupd,"
    u"rversion,src) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15)",
    u"INSERT INTO tblob (oid,crc,ts,rnk,lbl,pupd,docid,instid,dfdocid,dfinstid,lupd,rversion,src) "
    u"VALUES (?1,?2,?3,?4,?5,?6,?8,?9,?10,?11,?13,?14,?15)",
    u"UPDATE tblob SET crc=?2,ts=?3,rnk=?4,lbl=?5,pupd=?6,bdata=?7,docid=?8,instid=?9,dfdocid=?10,"
    u"dfinstid=?11,bcrc=?12,lupd=?13,rversion=?14,src=?15 WHERE oid=?1",
    u"UPDATE tblob SET crc=?2,ts=?3,rnk=?4,lbl=?5,pupd=?6,docid=?8,instid=?9,dfdocid=?10,"
    u"dfinstid=?11,lupd=?13,rversion=?14,src=?15 WHERE oid=?1",
    u"SELECT oid,crc,ts,rnk,lbl,pupd,docid,instid,dfdocid,dfinstid,lupd,rversion,src,bdata,bcrc "
    u"FROM tblob WHERE oid=?1",
    u"SELECT oid,crc,ts,rnk,lbl,pupd,docid,instid,dfdocid,dfinstid,lupd,rversion,src FROM tblob "
    u"WHERE oid=?1",
    u"DELETE FROM tblob WHERE oid=?1",
    u"SELECT t.tag,d.value FROM txdata d INNER JOIN txtag t ON d.tagid = t.id AND d.oid = ?1 AND "
    u"t.tag like '%GPS%'",
    // A file's index rows go with every removal of the file: compiled once, not each time.
    u"DELETE FROM txdata WHERE oid=?1",
};

// CreateStore picks these by position, so their order matters. No foreign key ties txdata to the
// other tables: code that removes a tblob or txtag row has to deal with its txdata rows as well.
const char16_t* const CreateTables[] = {
    u"CREATE TABLE IF NOT EXISTS tblob (oid INTEGER PRIMARY KEY, crc INTEGER, ts REAL, rnk "
    u"INTEGER, lbl TEXT, pupd INTEGER, docid TEXT, instid TEXT, dfdocid TEXT, dfinstid TEXT, "
    u"lupd REAL, rversion INTEGER, bdata BLOB, bcrc INTEGER, src INTEGER)",
    u"CREATE TABLE IF NOT EXISTS txtag (id INTEGER PRIMARY KEY, tag TEXT, type INT, schema "
    u"INTEGER)",
    u"CREATE TABLE IF NOT EXISTS txdata (oid INTEGER, tagid INTEGER, value TEXT, frmval TEXT)",
};

bool IsDone(int rc) {
    return rc == SQLITE_OK || rc == SQLITE_DONE;
}

// A text column as text, empty for NULL.
QString Text(CTQSQLite::CStatement& statement, int column) {
    return statement.IsNull(column) ? QString() : statement.GetString(column);
}

// Empty text is stored as NULL and Text turns NULL back into an empty string, so the store does
// not tell the two apart.
int BindText(CTQSQLite::CStatement& statement, int index, const QString& text) {
    return text.isEmpty() ? statement.BindNull(index) : statement.BindString(index, text);
}

} // namespace

// CreateStore runs these, and CopyTables runs them on its target. The unique index on txtag(tag)
// allows one id per tag text.
const QStringList& CTQXMPDB::IndexStatements() {
    static const QStringList statements = {
        u"CREATE INDEX IF NOT EXISTS idx_rnk ON tblob(rnk)"_qs,
        u"CREATE INDEX IF NOT EXISTS idx_lbl ON tblob(lbl)"_qs,
        u"CREATE INDEX IF NOT EXISTS idx_docid on tblob (docid)"_qs,
        u"CREATE INDEX IF NOT EXISTS idx_dfdocid on tblob (dfdocid)"_qs,
        u"CREATE INDEX IF NOT EXISTS idx_pupd on tblob (pupd)"_qs,
        u"CREATE UNIQUE INDEX IF NOT EXISTS idx_txtag_tag ON txtag (tag)"_qs,
        u"CREATE INDEX IF NOT EXISTS idx_txtag_schema ON txtag (schema)"_qs,
        u"CREATE INDEX IF NOT EXISTS idx_txdata_oid ON txdata (oid)"_qs,
        u"CREATE INDEX IF NOT EXISTS idx_txdata_tagid ON txdata (tagid)"_qs,
    };
    return statements;
}

SXMPRecord::SXMPRecord(uint32_t oidIn) : oid(oidIn) {}

void SXMPGPSInfo::Reset() {
    Longitude = Latitude = Altitude = 0.0;
    AltitudeRef = 0;
    LongitudeRef.clear();
    LatitudeRef.clear();
    TimeStamp.clear();
    VersionID.clear();
    MapDatum.clear();
    Satellites.clear();
}

CTQXMPDB::CTQXMPDB(CTQSQLite* connection)
    : m_db(connection),
      m_buffer(std::make_unique_for_overwrite<unsigned char[]>(InitialBufferSize)),
      m_bufferSize(InitialBufferSize) {
    for (auto& statement : m_statements) {
        statement = std::make_unique<CTQSQLite::CStatement>(connection);
    }
}

CTQXMPDB::~CTQXMPDB() {
    // SQLite statements have to be finalized before their connection is closed, so close or
    // destroy this object first.
    Close();
}

// Keeps what follows the last colon: uuid:12AB gives 12AB. Without a colon lastIndexOf returns -1,
// mid starts at 0 and the id comes back whole.
QString CTQXMPDB::StripIdPrefix(const QString& id) {
    return id.mid(id.lastIndexOf(u':') + 1);
}

// ---- logging and running statements

void CTQXMPDB::LogError(const QString& text, int line) const {
    CSQLLog::Error(m_db ? m_db->Logfile() : nullptr, text, line, Source);
}

void CTQXMPDB::LogLastError(int line) const {
    LogError(m_db ? m_db->GetLastErrorMsg() : u"No database connection"_qs, line);
}

int CTQXMPDB::Logged(int rc, int line) const {
    if (rc != SQLITE_OK) {
        LogLastError(line);
    }
    return rc;
}

void CTQXMPDB::LogException(const std::exception& e, int line) const {
    if (CQDLLogfile* log = m_db ? m_db->Logfile() : nullptr) {
        log->AddError(e, line, Source);
    }
}

// The body's locals, transactions included, are destroyed before a handler runs. An exception,
// such as bad_alloc from growing m_buffer, reaches the caller as SQLITE_ERROR; otherwise the
// body's own result is passed on unchanged.
int CTQXMPDB::Guarded(const std::function<int()>& body, int line) {
    try {
        return body();
    } catch (const std::exception& e) {
        LogException(e, line);
    } catch (...) {
        LogError(u"..."_qs, line);
    }
    LogLastError(line);
    return SQLITE_ERROR;
}

// After a schema change the result stays SQLITE_SCHEMA, because recompiling loses the bindings:
// the caller has to bind and run again, as RunMember and RunFresh do.
int CTQXMPDB::Execute(CTQSQLite::CStatement& statement) {
    if (!m_db) {
        return SQLITE_MISUSE;
    }
    const int rc = m_db->Execute(statement);
    if (rc == SQLITE_SCHEMA) {
        CSQLLog::Warning(m_db->Logfile(), u"Schema changed"_qs, 1, __LINE__, Source);
        // The member statements are recompiled in place, so references to them stay valid, but one
        // that stands on a row loses its place.
        Prepare();
    }
    return rc;
}

int CTQXMPDB::Execute(const QString& sql) {
    if (!m_db) {
        return SQLITE_MISUSE;
    }
    int rc = m_db->Execute(sql);
    if (rc == SQLITE_SCHEMA) {
        CSQLLog::Warning(m_db->Logfile(), u"Schema changed"_qs, 1, __LINE__, Source);
        Prepare();
        // Plain SQL has no bindings to restore, so it can be repeated right here, once.
        rc = m_db->Execute(sql);
    }
    return rc;
}

// Starting from SQLITE_SCHEMA lets the first pass in; a further pass needs that same code again,
// up to MaxSchemaRetries passes in all. The binder runs on each pass, so it must give the same
// bindings when repeated.
int CTQXMPDB::RunMember(CTQSQLite::CStatement& statement, const Binder& bind, bool recompile) {
    int rc = SQLITE_SCHEMA;
    for (int run = 0; rc == SQLITE_SCHEMA && run < MaxSchemaRetries; ++run) {
        // Execute has already recompiled the member statements by now. The flag serves a statement
        // outside m_statements, which has to be compiled again from its own SQL.
        if (recompile && run > 0) {
            statement.Prepare(statement.SQL());
        }
        statement.Reset();
        rc = bind ? bind(statement) : SQLITE_OK;
        if (rc == SQLITE_OK) {
            rc = Execute(statement);
        }
    }
    return rc;
}

// Compiling is part of each pass, so this suits statements made on the spot. On SQLITE_ROW the
// statement stands on its first row and the caller reads on from there.
int CTQXMPDB::RunFresh(CTQSQLite::CStatement& statement, const QString& sql, const Binder& bind) {
    if (!m_db) {
        return SQLITE_MISUSE;
    }
    statement.DB() = m_db;
    int rc = SQLITE_SCHEMA;
    for (int run = 0; rc == SQLITE_SCHEMA && run < MaxSchemaRetries; ++run) {
        rc = statement.Prepare(sql);
        if (rc == SQLITE_OK && bind) {
            rc = bind(statement);
        }
        if (rc == SQLITE_OK) {
            rc = Execute(statement);
        }
    }
    return rc;
}

// Takes the result of the first step, so the first row is read before Step is called. An error
// handed in skips the loop and comes back as it is. No rows at all is SQLITE_OK, which a caller
// notices only because read was not called.
int CTQXMPDB::ReadRows(CTQSQLite::CStatement& statement, int rc, const RowReader& read) {
    while (rc == SQLITE_ROW) {
        read(statement);
        rc = statement.Step();
    }
    return IsDone(rc) ? SQLITE_OK : rc;
}

int CTQXMPDB::Query(const QString& sql, const Binder& bind, const RowReader& read) {
    CTQSQLite::CStatement statement(m_db);
    return ReadRows(statement, RunFresh(statement, sql, bind), read);
}

// BeginTrans has already failed when this is called, so a success code must not come out: a null
// connection, or a last code of OK, DONE or ROW, gives SQLITE_MISUSE.
int CTQXMPDB::BeginFailure(const CTQSQLite* db) {
    const int rc = db ? db->GetLastErrorCode() : 0;
    return IsDone(rc) || rc == SQLITE_ROW ? SQLITE_MISUSE : rc;
}

int CTQXMPDB::CommitResult(CSQLiteTransaction& transaction) {
    return transaction.Commit() ? SQLITE_OK : transaction.Result();
}

// ---- life cycle

void CTQXMPDB::Prepare() {
    Finalize();
    // The index i runs through m_statements and MemberSql alike, so a new statement needs its text
    // and its enumerator at the same position.
    for (int i = 0; i < StCount; ++i) {
        m_statements[i]->DB() = m_db;
        m_statements[i]->Prepare(QString::fromUtf16(MemberSql[i]));
    }
}

void CTQXMPDB::Finalize() {
    for (auto& statement : m_statements) {
        statement->Finalize();
    }
}

void CTQXMPDB::ResetAll() {
    for (auto& statement : m_statements) {
        // The try sits inside the loop so that one statement that throws does not keep the others
        // from being reset.
        try {
            statement->Reset();
        } catch (...) {
            LogError(u"Resetting a statement failed"_qs, __LINE__);
        }
    }
}

int CTQXMPDB::Close() {
    m_tagIDs.clear();
    m_provisionalTags.clear();
    Finalize();
    return SQLITE_OK;
}

// With create set, the existing tables are dropped and the cached records are lost. A null
// connection keeps the present one. Init runs only after SQLITE_OK; before that the member
// statements are not compiled for this connection.
int CTQXMPDB::Attach(bool create, CTQSQLite* connection) {
    if (connection) {
        m_db = connection;
    }
    if (!m_db) {
        return SQLITE_MISUSE;
    }
    return Guarded(
        [&] {
            int rc = create ? CreateStore() : UpgradeStore();
            // Stores made before the value index gain it at their first writable attach;
            // searches work without it, only slower.
            if (rc == SQLITE_OK && !m_db->IsReadOnly() &&
                Execute(CTQXMPDBSearch::ValueIndexSql) != SQLITE_OK) {
                CSQLLog::Warning(m_db->Logfile(), m_db->GetLastErrorMsg(), 1, __LINE__, Source);
            }
            if (rc == SQLITE_OK) {
                Init();
            }
            return rc;
        },
        __LINE__);
}

int CTQXMPDB::CreateStore() {
    for (const char16_t* drop : {u"DROP TABLE IF EXISTS tblob", u"DROP TABLE IF EXISTS txtag",
                                 u"DROP TABLE IF EXISTS txdata"}) {
        if (Execute(QString::fromUtf16(drop)) != SQLITE_OK) {
            LogLastError(__LINE__);
        }
    }
    const int tblob = Execute(QString::fromUtf16(CreateTables[0]));
    CSQLLog::Info(m_db->Logfile(), u"SQXMP Database Init START"_qs, 2);
    if (tblob == SQLITE_OK && Execute(QString::fromUtf16(CreateTables[1])) == SQLITE_OK) {
        Execute(QString::fromUtf16(CreateTables[2]));
    }
    int rc = SQLITE_OK;
    for (const QString& index : IndexStatements()) {
        rc = Execute(index);
    }
    return rc;
}

// SQLite refuses the SELECT when the column schema does not exist, and that failure is how the
// previous layout is recognised. The ALTER decides the result, so a read-only store without the
// column cannot be attached.
int CTQXMPDB::UpgradeStore() {
    if (Execute(u"SELECT schema FROM txtag WHERE schema = 1"_qs) == SQLITE_OK) {
        return SQLITE_OK;
    }
    // A store of the previous layout: its tags keep schema NULL and stay hidden.
    const int rc = Execute(u"ALTER TABLE txtag ADD COLUMN schema INTEGER"_qs);
    Execute(u"CREATE INDEX IF NOT EXISTS idx_txtag_schema ON txtag (schema)"_qs);
    return rc;
}

// Failures in here do not reach Attach: a transaction that cannot begin just skips its step. Only
// tags with schema 1 enter m_tagIDs.
void CTQXMPDB::Init() {
    CSQLLog::Info(m_db->Logfile(), u"SQXMP Database Init START"_qs, 4);
    Prepare();
    m_tagIDs.clear();
    m_provisionalTags.clear();
    Query(u"SELECT id,tag FROM txtag WHERE schema = 1"_qs, nullptr,
          [&](CTQSQLite::CStatement& row) { m_tagIDs[row.GetString(1)] = row.GetInt(0); });
    ResetAll();
    {
        // Rows under oid 0 are cleared at each attach, so 0 cannot serve as the oid of a file
        // whose data should last.
        CSQLiteTransaction transaction(m_db, false);
        if (transaction.BeginTrans()) {
            Execute(u"DELETE FROM txdata WHERE oid = 0"_qs);
            Execute(u"DELETE FROM tblob WHERE oid = 0"_qs);
            transaction.Commit();
        }
    }
    {
        // A transaction of its own, so the clean-up above stays committed if the repair fails. The
        // new names have the form that GetTagPrefix35 builds: 1.0/Rating becomes 1.0/xap:Rating.
        CSQLiteTransaction transaction(m_db, false);
        if (transaction.BeginTrans()) {
            RepairRenamedTag(u"http://ns.adobe.com/xap/1.0/Rating"_qs,
                             u"http://ns.adobe.com/xap/1.0/xap:Rating"_qs);
            RepairRenamedTag(u"http://ns.adobe.com/xap/1.0/Label"_qs,
                             u"http://ns.adobe.com/xap/1.0/xap:Label"_qs);
            transaction.Commit();
        }
    }
    CSQLLog::Info(m_db->Logfile(), u"SQXMP Database Init END"_qs, 4);
}

// Moves the values of a tag of the previous naming to its current name. The current tag
// is entered first, so the values never end with a NULL tag id.
void CTQXMPDB::RepairRenamedTag(const QString& oldTag, const QString& currentTag) {
    bool exists = false;
    Query(
        u"SELECT id FROM txtag WHERE tag = ?1"_qs,
        [&](CTQSQLite::CStatement& s) { return s.BindString(1, oldTag); },
        [&](CTQSQLite::CStatement&) { exists = true; });
    int64_t id = 0;
    if (!exists || TagID(currentTag, id) != SQLITE_OK) {
        return;
    }
    // The names go straight into quoted SQL literals, so they must not contain a single quote;
    // Init passes constants. The update precedes the delete because its subselect still needs the
    // row of oldTag.
    const QString subselect = u"(select id from txtag where tag = '%1')"_qs;
    Execute(u"update txdata set tagid = "_qs + subselect.arg(currentTag) + u" where tagid = "_qs +
            subselect.arg(oldTag));
    Execute(u"delete from txtag where tag = '%1'"_qs.arg(oldTag));
}

// ---- records

bool CTQXMPDB::EnsureCapacity(uint64_t n) {
    // Growing replaces the buffer without copying it, so earlier pointers into it and bytes packed
    // before are gone afterwards.
    if (n <= m_bufferSize) {
        return true;
    }
    if (n > MaxPacketSize + uint64_t(BufferMargin)) {
        return false;
    }
    m_buffer = std::make_unique_for_overwrite<unsigned char[]>(n);
    m_bufferSize = static_cast<uint32_t>(n);
    return true;
}

int CTQXMPDB::Inflate(const void* bytes, uint32_t size, CTQMemFile& data) {
    uint32_t length = 0;
    const auto result = CTQCompressor::UnCompressStream(bytes, size, data, MaxPacketSize, length);
    if (result == CTQCompressor::Ok) {
        return SQLITE_OK;
    }
    // A packet that does not inflate whole leaves no part of it behind.
    data.SetSize(0);
    // Damaged data, or a packet beyond any real XMP: unreadable.
    return result == CTQCompressor::NoMemory ? SQLITE_NOMEM : SQLITE_CORRUPT;
}

int CTQXMPDB::Deflate(CTQMemFile& data, uint32_t& length) {
    const int64_t size = data.GetFileSize();
    if (size > MaxPacketSize) {
        return SQLITE_TOOBIG;
    }
    const auto n = static_cast<uint32_t>(size);
    // A packet that does not fit gets its own size plus the margin: 300000 bytes lead to a buffer
    // of 332768. The result needs no check, since size is at most MaxPacketSize here and the sum
    // stays within the limit of EnsureCapacity.
    EnsureCapacity(n > m_bufferSize ? uint64_t(n) + BufferMargin : n);
    for (;;) {
        // Carries the capacity in and the packed size out, so it is set again for each try. A
        // buffer that proves too small is doubled, for example from 262144 to 524288, until
        // EnsureCapacity refuses.
        length = m_bufferSize;
        const auto result =
            CTQCompressor::CompressBuffer(data.GetBuffer(), n, m_buffer.get(), length, 0);
        if (result == CTQCompressor::Ok) {
            return SQLITE_OK;
        }
        // Incompressible data can come out a little longer than it went in.
        if (result != CTQCompressor::BufferTooSmall ||
            !EnsureCapacity(uint64_t(m_bufferSize) * 2)) {
            length = 0;
            return result == CTQCompressor::NoMemory ? SQLITE_NOMEM : SQLITE_TOOBIG;
        }
    }
}

// The column numbers follow the two SELECT texts in MemberSql, which agree up to src at 12; bdata
// at 13 and bcrc at 14 are there only with withData. Column 11, rversion, is not read.
int CTQXMPDB::ReadRow(CTQSQLite::CStatement& row, SXMPRecord& record, bool withData) {
    record.crc = static_cast<uint32_t>(row.GetInt(1));
    record.ts = COleDateTime(row.GetDouble(2));
    record.rnk = static_cast<int32_t>(row.GetInt(3));
    record.lbl = Text(row, 4);
    record.pupd = row.GetInt(5) != 0;
    record.docid = Text(row, 6);
    record.instid = Text(row, 7);
    record.dfdocid = Text(row, 8);
    record.dfinstid = Text(row, 9);
    record.lupd = COleDateTime(row.GetDouble(10));
    record.src = static_cast<int32_t>(row.GetInt(12));
    if (!withData) {
        return SQLITE_OK;
    }
    uint32_t size = 0;
    const void* bytes = row.GetBytes(13, size);
    // A blob of size 0 is a valid record without a packet. The other fields are filled even when
    // inflating fails.
    const int rc = size > 0 ? Inflate(bytes, size, record.data) : SQLITE_OK;
    record.bcrc = static_cast<uint32_t>(row.GetInt(14));
    if (rc != SQLITE_OK) {
        LogError(u"The XMP packet of file %1 is unreadable"_qs.arg(record.oid), __LINE__);
    }
    return rc;
}

int CTQXMPDB::Get(SXMPRecord& record, bool withData) {
    return Guarded(
        [&] {
            ResetAll();
            CTQSQLite::CStatement& select = *m_statements[withData ? StSelectData : StSelectNoData];
            CStatementReset reset(&select);
            record.data.Create(QString(), false, 4096, 4096);
            int rc = RunMember(select,
                               [&](CTQSQLite::CStatement& s) { return s.BindInt(1, record.oid); });
            if (rc == SQLITE_ROW) {
                rc = ReadRow(select, record, withData);
            } else if (IsDone(rc)) {
                // A missing row gets its own code and is not logged, since Copy and Move treat it
                // as a normal case.
                rc = SQLITE_NOTFOUND;
            }
            if (rc != SQLITE_OK && rc != SQLITE_NOTFOUND) {
                LogLastError(__LINE__);
            }
            ResetAll();
            return rc;
        },
        __LINE__);
}

// Packs first, then binds: m_buffer and m_lastLength must stay untouched until the statement has
// run. Without data, parameters 7 and 12 are skipped, so an update leaves bdata and bcrc as they
// are. With data that is not open, a blob of length 0 and a bcrc of 0 are stored.
int CTQXMPDB::InnerSet(CTQSQLite::CStatement& statement, SXMPRecord& record, bool withData) {
    m_lastLength = 0;
    if (withData) {
        record.bcrc = 0;
        if (record.data.IsOpen()) {
            const int rc = Deflate(record.data, m_lastLength);
            if (rc != SQLITE_OK) {
                return rc;
            }
            // The checksum covers the compressed bytes as stored, not the XMP text.
            record.bcrc = CCCITT32::CalcBlockCRC(m_buffer.get(), 0, m_lastLength);
        }
    }
    record.lupd = COleDateTime::GetCurrentTime();
    if (record.lupd.GetStatus() != COleDateTime::valid) {
        record.lupd = COleDateTime(0.0);
        record.lupd.SetStatus(COleDateTime::invalid);
    }
    CStatementReset reset(&statement);
    return RunMember(statement, [&](CTQSQLite::CStatement& s) {
        // Each line binds only while rc is still 0, so the first error is the one returned. The
        // ids lose their prefix here, so Get gives back the short form, and a rnk of 0 is stored
        // as NULL.
        int rc = s.BindInt(1, record.oid);
        rc = rc ? rc : s.BindInt(2, record.crc);
        rc = rc ? rc : s.BindDouble(3, record.ts.m_dt);
        rc = rc ? rc : record.rnk ? s.BindInt(4, record.rnk) : s.BindNull(4);
        rc = rc ? rc : BindText(s, 5, record.lbl);
        rc = rc ? rc : s.BindInt(6, record.pupd ? 1 : 0);
        rc = rc || !withData ? rc : s.BindBytes(7, m_buffer.get(), m_lastLength);
        rc = rc ? rc : BindText(s, 8, StripIdPrefix(record.docid));
        rc = rc ? rc : BindText(s, 9, StripIdPrefix(record.instid));
        rc = rc ? rc : BindText(s, 10, StripIdPrefix(record.dfdocid));
        rc = rc ? rc : BindText(s, 11, StripIdPrefix(record.dfinstid));
        rc = rc || !withData ? rc : s.BindInt(12, record.bcrc);
        rc = rc ? rc : s.BindDouble(13, record.lupd.m_dt);
        rc = rc ? rc : s.BindInt(14, 1);
        return rc ? rc : s.BindInt(15, record.src);
    });
}

int CTQXMPDB::Set(SXMPRecord& record, bool withData) {
    return Guarded(
        [&] {
            ResetAll();
            CTQSQLite::CStatement& update = *m_statements[withData ? StUpdateData : StUpdateNoData];
            // SQLite counts matched rows even if their values stay the same, so 0 changes means
            // that the oid has no row. The count belongs to the latest write on the connection:
            // nothing may be written between this update and the test.
            int rc = InnerSet(update, record, withData);
            // Only a row that is not there yet is inserted: an update that failed (a full
            // disk, say) reports its own error rather than the insert's clash with the row.
            if (rc == SQLITE_OK && sqlite3_changes(m_db->GetInstance()) == 0) {
                update.Reset();
                rc = InnerSet(*m_statements[withData ? StInsertData : StInsertNoData], record,
                              withData);
            }
            if (rc != SQLITE_OK) {
                LogLastError(__LINE__);
            }
            ResetAll();
            return rc;
        },
        __LINE__);
}

int CTQXMPDB::Delete(uint32_t oid) {
    return Guarded(
        [&] {
            ResetAll();
            CSQLiteTransaction transaction(m_db, false);
            if (!transaction.BeginTrans()) {
                return BeginFailure(m_db);
            }
            // The commit is reached only if the record and its value rows were both deleted
            // without error. An oid without a row is no failure, as a DELETE that matches nothing
            // succeeds.
            int rc = RunMember(*m_statements[StDelete],
                               [&](CTQSQLite::CStatement& s) { return s.BindInt(1, oid); });
            rc = rc ? rc : FTIDelete(oid);
            rc = rc ? rc : CommitResult(transaction);
            if (rc != SQLITE_OK) {
                LogLastError(__LINE__);
            }
            ResetAll();
            return rc;
        },
        __LINE__);
}

// The source is read completely before the transaction begins. If it has no record the target
// stays as it is, whereas Move clears its target first.
int CTQXMPDB::Copy(uint32_t fromOid, uint32_t toOid) {
    return Guarded(
        [&] {
            ResetAll();
            SXMPRecord record(fromOid);
            int rc = Get(record, true);
            if (rc != SQLITE_OK) {
                // A file without cached XMP has nothing to give.
                return rc == SQLITE_NOTFOUND ? SQLITE_OK : rc;
            }
            CSQLiteTransaction transaction(m_db, false);
            if (!transaction.BeginTrans()) {
                return BeginFailure(m_db);
            }
            record.oid = toOid;
            std::vector<SFTIRecord> values;
            rc = Set(record, true);
            rc = rc ? rc : FTIGet(fromOid, values);
            rc = rc ? rc : FTISet(toOid, values);
            return rc ? rc : CommitResult(transaction);
        },
        __LINE__);
}

int CTQXMPDB::Move(uint32_t fromOid, uint32_t toOid) {
    return Guarded(
        [&] {
            ResetAll();
            if (fromOid == toOid) {
                // Clearing the target first would destroy the very data to be moved.
                return SQLITE_OK;
            }
            CSQLiteTransaction transaction(m_db, false);
            if (!transaction.BeginTrans()) {
                return BeginFailure(m_db);
            }
            // Delete opens its own transaction inside this one, so Move depends on
            // CSQLiteTransaction accepting a nested begin on one connection. If the source has no
            // record, the target still ends up cleared and receives only the index values.
            int rc = Delete(toOid);
            SXMPRecord record(fromOid);
            if (rc == SQLITE_OK) {
                rc = Get(record, true);
                if (rc == SQLITE_OK) {
                    record.oid = toOid;
                    rc = Set(record, true);
                } else if (rc == SQLITE_NOTFOUND) {
                    rc = SQLITE_OK;
                }
            }
            std::vector<SFTIRecord> values;
            rc = rc ? rc : FTIGet(fromOid, values);
            rc = rc ? rc : FTISet(toOid, values);
            rc = rc ? rc : CommitResult(transaction);
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

// Touches only rows whose pupd is 1; the others keep their ts even when resetTimeStamps is set.
int CTQXMPDB::ResetPendingUpdates(bool resetTimeStamps) {
    return Guarded(
        [&] {
            ResetAll();
            CTQSQLite::CStatement statement(m_db);
            const int rc =
                RunFresh(statement,
                         resetTimeStamps ? u"UPDATE tblob SET pupd=0,TS=0 WHERE pupd=1"_qs
                                         : u"UPDATE tblob SET pupd=0 WHERE pupd=1"_qs,
                         nullptr);
            return Logged(rc, __LINE__);
        },
        __LINE__);
}
