/*
 * Stores binary records in one SQLite table under 32-bit OIDs, each with a time stamp and a flag
 * that tells whether the bytes are compressed. Attach must come first: it names the table, creates
 * it and prepares the statements that the other calls share. Writes go through Write or WriteRow,
 * reads through Deliver, which inflates when needed and passes the bytes to a sink. Compression
 * and inflation share one work buffer, and nearly all calls reset all statements, an iteration
 * included. A set of the known OIDs is loaded on demand and kept in step with writes made here.
 */
#include "TQBlobStore.h"

#include "KSBlob.h"
#include "OleDateTime.h"
#include "SQLLog.h"
#include "SQLiteTransaction.h"
#include "TQChunkCompressor.h"
#include "TQCompressor.h"
#include "TQException.h"
#include "TQMemFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sqlite3.h>
#include <zlib.h>

namespace {

constexpr char16_t Source[] = u"TQBlobStore";
constexpr uint32_t InitialWork = 65536;
constexpr uint32_t WorkGrowth = 32768;
// Upper bound on the runs of one statement in ExecuteBound, so a schema that keeps changing ends
// in SQLITE_SCHEMA instead of an endless loop.
constexpr int SchemaRetries = 10;
// Records are written far more often than their size matters: touching a thousand folder
// records spent nine tenths of its time in zlib's default level. Its fastest level makes
// streams every reader inflates alike, about as small for these records, several times
// sooner.
constexpr int CompressLevel = 1;
// Keys further apart than this start a new range statement: stepping over the rows
// between them would cost more than seeking anew.
constexpr uint32_t MaxRangeGap = 32;

// Columns of the read and iteration statements.
constexpr int DataColumn = 1;
// Bit 0 set means that bdata is compressed.
constexpr int FlagsColumn = 2;
constexpr int TimeColumn = 3;

} // namespace

// Nothing is prepared here, since the statements need the table name that Attach brings. The
// connection is used but not owned: Close finalizes the statements and leaves it open.
CTQBlobStore::CTQBlobStore(CTQSQLite* db) : m_db(db), m_work(false, InitialWork, WorkGrowth) {}

CTQBlobStore::~CTQBlobStore() {
    Close();
}

QString CTQBlobStore::Sql(const char16_t* text) const {
    return QString::fromUtf16(text).replace(u"%s"_qs, m_table);
}

void CTQBlobStore::LogError(const QString& text, int line) const {
    CSQLLog::Error(m_db ? m_db->Logfile() : nullptr, text, line, Source);
}

// Logs the exception being handled: the system's own text, or "..." for others.
void CTQBlobStore::LogException(int line) const {
    // Rethrows to find the type, so this may be called only from inside a catch block; with no
    // exception being handled, a bare throw ends the program.
    try {
        throw;
    } catch (const CTQException& e) {
        LogError(e.GetErrorMessage(), line);
    } catch (const std::exception& e) {
        LogError(QString::fromLocal8Bit(e.what()), line);
    } catch (...) {
        LogError(u"..."_qs, line);
    }
}

// A SELECT left standing on a row keeps its read open and can make SQLite refuse a DROP TABLE.
// Resetting covers m_iterate too, so an iteration loses its place when another operation comes
// between two of its steps.
void CTQBlobStore::ResetAll() {
    for (CTQSQLite::CStatement* s : {&m_insert, &m_replace, &m_read, &m_range, &m_delete, &m_oidList,
                                     &m_iterate, &m_timeStamp, &m_count}) {
        s->Reset();
    }
}

void CTQBlobStore::Finalize() {
    for (CTQSQLite::CStatement* s : {&m_insert, &m_replace, &m_read, &m_range, &m_delete, &m_oidList,
                                     &m_iterate, &m_timeStamp, &m_count}) {
        s->Finalize();
    }
}

// Compiles all statements for the current connection and table, and again after a schema change.
// The SELECTs that deliver records must keep the order oid, bdata, flags, ts, because the column
// constants count on it. The insert starts at ?2 so that WriteRow can use the same numbers for it
// and for the replace.
void CTQBlobStore::Prepare() {
    Finalize();
    const std::pair<CTQSQLite::CStatement*, const char16_t*> texts[] = {
        {&m_insert, u"INSERT INTO %s (bdata,flags,ts) VALUES (?2,?3,?4)"},
        {&m_replace, u"INSERT OR REPLACE INTO %s (oid,bdata,flags,ts) VALUES(?1,?2,?3,?4)"},
        {&m_read, u"SELECT oid,bdata,flags,ts FROM %s WHERE oid=?1"},
        {&m_range, u"SELECT oid,bdata,flags,ts FROM %s WHERE oid BETWEEN ?1 AND ?2 ORDER BY oid"},
        {&m_delete, u"DELETE FROM %s WHERE oid=?1"},
        {&m_oidList, u"SELECT oid FROM %s"},
        {&m_iterate, u"SELECT oid,bdata,flags,ts FROM %s"},
        {&m_timeStamp, u"SELECT ts FROM %s WHERE oid=?1"},
        {&m_count, u"SELECT COUNT(oid) FROM %s"},
    };
    for (const auto& [statement, text] : texts) {
        // Set each time, as Attach may have switched to another connection.
        statement->DB() = m_db;
        statement->Prepare(Sql(text));
    }
}

void CTQBlobStore::Init() {
    CQDLLogfile* log = m_db ? m_db->Logfile() : nullptr;
    CSQLLog::Info(log, u"CTQBlobStore Database Init %1 START"_qs.arg(m_table), 4);
    Prepare();
    ResetAll();
    CSQLLog::Info(log, u"CTQBlobStore Database Init END"_qs, 4);
}

int CTQBlobStore::Execute(CTQSQLite::CStatement& statement) {
    const int rc = m_db ? m_db->Execute(statement) : SQLITE_MISUSE;
    if (rc == SQLITE_SCHEMA) {
        // All statements are compiled anew in place, so the caller's reference stays good, but
        // their bindings are gone. The code is still returned, which tells ExecuteBound to bind
        // and run again.
        CSQLLog::Warning(m_db->Logfile(), u"Schema changed"_qs, 1, __LINE__, Source);
        Prepare();
    }
    return rc;
}

int CTQBlobStore::Execute(const QString& sql) {
    const int rc = m_db ? m_db->Execute(sql) : SQLITE_MISUSE;
    if (rc == SQLITE_SCHEMA) {
        CSQLLog::Warning(m_db->Logfile(), u"Schema changed"_qs, 1, __LINE__, Source);
        // Only the stored statements are renewed; the given SQL text is not run a second time.
        Prepare();
    }
    return rc;
}

// Reset, bind and run, again while the schema changed under the statement.
template <class Bind>
int CTQBlobStore::ExecuteBound(CTQSQLite::CStatement& statement, const Bind& bind) {
    // Starts as SQLITE_SCHEMA so that the loop is entered at least once.
    int rc = SQLITE_SCHEMA;
    for (int run = 0; rc == SQLITE_SCHEMA && run < SchemaRetries; ++run) {
        statement.Reset();
        // Called for each run, because preparing again drops the bindings. What it binds must
        // therefore stay unchanged until the loop ends.
        bind();
        rc = Execute(statement);
    }
    return rc;
}

double CTQBlobStore::Now() {
    const int64_t second = std::time(nullptr);
    // The conversion is done once per second and reused, so records written within the same second
    // carry the same stamp.
    if (second != m_nowSecond) {
        m_now = COleDateTime::FromTimeT(second);
        m_nowSecond = second;
    }
    return m_now;
}

void CTQBlobStore::CreateTable(bool recreate) {
    // A read still open on the table would block the drop.
    ResetAll();
    if (recreate && Execute(Sql(u"DROP TABLE IF EXISTS %s")) != SQLITE_OK) {
        LogError(m_db->GetLastErrorMsg(), __LINE__);
    }
    // An INTEGER PRIMARY KEY is SQLite's own row number. That is why Add can take the last
    // inserted row ID as the new OID, and why a range of OIDs is found without a further index.
    Execute(Sql(u"CREATE TABLE IF NOT EXISTS %s (oid INTEGER PRIMARY KEY, flags INTEGER, ts "
                u"REAL, bdata BLOB)"));
}

int CTQBlobStore::Attach(const QString& table, bool recreate, CTQSQLite* db) {
    try {
        if (db && db != m_db) {
            // The statements belong to the old connection and have to go before m_db points to the
            // new one.
            Finalize();
            m_db = db;
        }
        ResetAll();
        m_oids.Clear();
        m_preloaded = false;
        // CreateTable and Init build their SQL from this name, so it is set before both. The OID
        // set was emptied above because it described the previous table.
        m_table = table;
        CreateTable(recreate);
        Init();
        return SQLITE_OK;
    } catch (...) {
        return SQLITE_ERROR;
    }
}

int CTQBlobStore::Close() {
    m_oids.Clear();
    m_preloaded = false;
    Finalize();
    return SQLITE_OK;
}

int CTQBlobStore::Drop() {
    const int rc = Execute(Sql(u"DROP TABLE IF EXISTS %s"));
    if (rc != SQLITE_OK) {
        LogError(m_db ? m_db->GetLastErrorMsg() : QString(), __LINE__);
    }
    return rc;
}

// Binds and runs an insert or replace. A compression that fails stores the record as
// given (flags 0), never partial compressed bytes.
int CTQBlobStore::Write(CTQSQLite::CStatement& statement, const uint32_t* oid, const void* data,
                        uint32_t size, bool compress) {
    const void* bytes = data;
    uint32_t length = size;
    int flags = 0;
    if (compress && size >= MinCompressSize) {
        // compressBound gives the largest size the output can have, so the buffer is big enough.
        // The variable goes in as the capacity and comes back as the compressed length.
        m_workLength = static_cast<uint32_t>(compressBound(size));
        unsigned char* work = m_work.GetBuffer(m_workLength);
        if (CTQCompressor::CompressBuffer(data, size, work, m_workLength, CompressLevel) ==
            CTQCompressor::Ok) {
            bytes = work;
            length = m_workLength;
            flags = 1;
        }
    }
    return WriteRow(statement, oid, bytes, length, flags);
}

int CTQBlobStore::WriteRow(CTQSQLite::CStatement& statement, const uint32_t* oid, const void* bytes,
                           uint32_t length, int flags) {
    // Taken once, outside the binding, so a repeated run stores the same time.
    const double now = Now();
    return ExecuteBound(statement, [&] {
        // Without an OID this is the insert, which has no ?1, and SQLite chooses the key.
        if (oid) {
            statement.BindInt(1, *oid);
        }
        statement.BindBytes(2, bytes, length);
        statement.BindInt(3, flags);
        statement.BindDouble(4, now);
    });
}

int CTQBlobStore::Add(const void* data, uint32_t size, uint32_t& newOid, bool compress) {
    int rc = SQLITE_ERROR;
    newOid = 0;
    try {
        // Ends reads that are still open before writing; the call after the write releases the
        // insert again.
        ResetAll();
        rc = Write(m_insert, nullptr, data, size, compress);
        if (rc == SQLITE_OK) {
            newOid = static_cast<uint32_t>(m_db->GetLastInsertedRowID());
            // Without a loaded set nothing is noted: the next load finds the row in the table.
            if (m_preloaded) {
                m_oids.Insert(newOid);
            }
        }
    } catch (...) {
        LogException(__LINE__);
        rc = SQLITE_ERROR;
    }
    ResetAll();
    if (rc != SQLITE_OK) {
        LogError(m_db ? m_db->GetLastErrorMsg() : QString(), __LINE__);
    }
    return rc;
}

int CTQBlobStore::Set(uint32_t oid, const void* data, uint32_t size, bool compress) {
    return Replace(oid, [&] { return Write(m_replace, &oid, data, size, compress); });
}

// Stores the file as pieces made by the given compressor; runBegin and runEnd are handed to it as
// they are. Its output is marked with the same flag as other compressed records, so it must be a
// stream that Decompress can read. Small files, and those whose compression fails, are stored as
// given.
int CTQBlobStore::Set(uint32_t oid, const CTQMemFile& file, CTQChunkCompressor& compressor,
                      uint32_t runBegin, uint32_t runEnd) {
    return Replace(oid, [&] {
        const void* data = file.GetBuffer();
        const auto size = static_cast<uint32_t>(file.GetFileSize());
        if (size < MinCompressSize ||
            compressor.Compress(data, size, runBegin, runEnd, CompressLevel, m_chunked) != CTQCompressor::Ok)
            return Write(m_replace, &oid, data, size, false);
        return WriteRow(m_replace, &oid, m_chunked.data(), static_cast<uint32_t>(m_chunked.size()), 1);
    });
}

// The frame shared by both ways of setting a record: it resets the statements, runs write, notes
// the OID and turns exceptions into SQLITE_ERROR. The OID is inserted even when the row existed,
// as the set may already hold it.
int CTQBlobStore::Replace(uint32_t oid, const std::function<int()>& write) {
    int rc = SQLITE_ERROR;
    try {
        ResetAll();
        rc = write();
        if (rc == SQLITE_OK && m_preloaded) {
            m_oids.Insert(oid);
        }
    } catch (...) {
        LogException(__LINE__);
        rc = SQLITE_ERROR;
    }
    ResetAll();
    if (rc != SQLITE_OK) {
        LogError(m_db ? m_db->GetLastErrorMsg() : QString(), __LINE__);
    }
    return rc;
}

int CTQBlobStore::Add(const CTQMemFile& file, uint32_t& newOid, bool compress) {
    // Needed besides the try block of the inner Add, because the file's buffer and size are
    // fetched before that call begins.
    try {
        return Add(file.GetBuffer(), static_cast<uint32_t>(file.GetFileSize()), newOid, compress);
    } catch (...) {
        LogException(__LINE__);
        newOid = 0;
        return SQLITE_ERROR;
    }
}

int CTQBlobStore::Add(const KSBlob& blob, uint32_t& newOid, bool compress) {
    return Add(blob.Buffer(), blob.Size(), newOid, compress);
}

int CTQBlobStore::Set(uint32_t oid, const CTQMemFile& file, bool compress) {
    try {
        return Set(oid, file.GetBuffer(), static_cast<uint32_t>(file.GetFileSize()), compress);
    } catch (...) {
        LogException(__LINE__);
        return SQLITE_ERROR;
    }
}

int CTQBlobStore::Set(uint32_t oid, const KSBlob& blob, bool compress) {
    return Set(oid, blob.Buffer(), blob.Size(), compress);
}

// Inflates into the work buffer in one pass, growing it as the output streams. A
// record larger than the limit, or one that does not inflate, is damaged.
int CTQBlobStore::Decompress(const void* data, uint32_t size) {
    // Empties the buffer, so the output starts at offset 0 with nothing left from an earlier
    // record.
    m_work.Rewind();
    m_work.SetEndOfFile();
    const auto result =
        CTQCompressor::UnCompressStream(data, size, m_work, MaxRecordSize, m_workLength);
    if (result == CTQCompressor::Ok) {
        return SQLITE_OK;
    }
    // Leaves no length that could be taken for a valid result.
    m_workLength = 0;
    return SQLITE_CORRUPT;
}

// Hands the record of the current row to the sink.
int CTQBlobStore::Deliver(CTQSQLite::CStatement& statement, const Sink& sink) {
    uint32_t size = 0;
    const void* bytes = statement.GetBytes(DataColumn, size);
    // An empty record reaches the sink as a null pointer with size 0, whatever its flags say, so
    // sinks must not copy from it unchecked.
    if (size == 0) {
        sink(nullptr, 0);
        return SQLITE_OK;
    }
    if ((statement.GetInt(FlagsColumn) & 1) == 0) {
        sink(static_cast<const unsigned char*>(bytes), size);
        return SQLITE_OK;
    }
    const int rc = Decompress(bytes, size);
    // A sink is not called for a damaged record. The bytes it gets otherwise lie in the row or in
    // the shared work buffer, and it must copy them before it returns.
    if (rc == SQLITE_OK) {
        sink(m_work.GetBuffer(), m_workLength);
    }
    return rc;
}

// Runs the single-row SELECT and hands the record to the sink. A missing record gives
// SQLITE_NOTFOUND, and an exception from the sink, such as a failed allocation, gives
// SQLITE_ERROR. The time stamp is set before the record is delivered, so it is there even when the
// record turns out to be damaged.
int CTQBlobStore::Read(uint32_t oid, const Sink& sink, double* timeStamp) {
    int rc = SQLITE_ERROR;
    try {
        ResetAll();
        rc = ExecuteBound(m_read, [&] { m_read.BindInt(1, oid); });
        if (rc == SQLITE_ROW) {
            if (timeStamp) {
                *timeStamp = m_read.GetDouble(TimeColumn);
            }
            rc = Deliver(m_read, sink);
        } else if (rc == SQLITE_OK) {
            rc = SQLITE_NOTFOUND;
        }
    } catch (...) {
        rc = SQLITE_ERROR;
    }
    // Only now, after the sink has copied: a reset makes the row's bytes invalid.
    ResetAll();
    LogReadError(rc, oid);
    return rc;
}

void CTQBlobStore::LogReadError(int rc, uint32_t oid) const {
    // Damage is found while inflating, not by SQLite, so the connection has no message for it and
    // the text is made here. A missing record is an ordinary answer and is not logged.
    if (rc == SQLITE_CORRUPT) {
        LogError(u"Record %1 of %2 cannot be decompressed"_qs.arg(oid).arg(m_table), __LINE__);
    } else if (rc != SQLITE_OK && rc != SQLITE_NOTFOUND) {
        LogError(m_db ? m_db->GetLastErrorMsg() : QString(), __LINE__);
    }
}

// Walks one range statement over ascending keys, merging its rows with them: rows
// between the keys are stepped over, a key without its row is missing. done counts the
// slots filled; on a failure it is the failing key's index.
int CTQBlobStore::ReadRun(const uint32_t* oids, size_t count, unsigned char* cells, uint32_t slotSize,
                          size_t& done) {
    // Needs at least one key, in ascending order. For keys 5, 7, 7 and rows 5, 6, 7, the first
    // slot is filled from row 5, then row 6 is stepped over, and row 7 fills both remaining slots.
    int rc = ExecuteBound(m_range, [&] {
        m_range.BindInt(1, oids[0]);
        m_range.BindInt(2, oids[count - 1]);
    });
    // The current row's key, read once per row: every column read takes the connection's lock.
    int64_t key = rc == SQLITE_ROW ? m_range.GetInt(0) : 0;
    for (done = 0; done < count; ++done) {
        while (rc == SQLITE_ROW && key < int64_t(oids[done])) {
            rc = m_range.Step();
            key = rc == SQLITE_ROW ? m_range.GetInt(0) : 0;
        }
        unsigned char* slot = cells + done * size_t(slotSize);
        // Either the rows have ended or the current one is already past the key. The slot is
        // zeroed in both cases, and done stays at this key. A real error of the step is passed on
        // instead of SQLITE_NOTFOUND.
        if (rc != SQLITE_ROW || key != int64_t(oids[done])) {
            std::memset(slot, 0, slotSize);
            return rc == SQLITE_ROW || rc == SQLITE_OK || rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc;
        }
        // The row stays current: an equal key that follows reads it again. Only the part
        // of the slot that the record does not fill is zeroed.
        uint32_t filled = 0;
        rc = Deliver(m_range, [&](const unsigned char* data, uint32_t size) {
            // A record longer than the slot is cut. With slots of 16 bytes, a record of 10 is
            // copied and 6 bytes are zeroed, while one of 20 loses its last 4. After a failed
            // inflation filled is still 0, so the whole slot is zeroed.
            filled = std::min(size, slotSize);
            if (filled > 0)
                std::memcpy(slot, data, filled);
        });
        std::memset(slot + filled, 0, slotSize - filled);
        if (rc != SQLITE_OK)
            return rc;
        // Deliver returned SQLITE_OK, but the statement still stands on its row; the loop needs
        // SQLITE_ROW to compare that row with the next key.
        rc = SQLITE_ROW;
    }
    return SQLITE_OK;
}

// Fills one slot per key, in the order of the keys, and stops at the first failure. failedAt is
// then the index of the failing key, and equals count on success; slots after the failing one are
// not touched. Keys need not be sorted, but ascending ones close together need fewer statements.
int CTQBlobStore::GetRange(const uint32_t* oids, size_t count, void* cells, uint32_t slotSize,
                           size_t& failedAt) {
    auto* out = static_cast<unsigned char*>(cells);
    int rc = SQLITE_OK;
    size_t first = 0;
    // Slots filled of the current run; where it stopped when the run throws.
    size_t done = 0;
    try {
        ResetAll();
        while (first < count && rc == SQLITE_OK) {
            size_t end = first + 1;
            // Keys 10, 12, 40, 80 have gaps of 2, 28 and 40, so the first three form one run and
            // 80 starts another. A smaller key also starts a new run; testing that first keeps the
            // unsigned subtraction from wrapping round.
            while (end < count && oids[end] >= oids[end - 1] && oids[end] - oids[end - 1] <= MaxRangeGap)
                ++end;
            rc = ReadRun(oids + first, end - first, out + first * size_t(slotSize), slotSize, done);
            first += done;
            // Cleared because the next run may throw before it sets its own count; the handler
            // would then add the old count again.
            done = 0;
        }
    } catch (...) {
        first += done;
        rc = SQLITE_ERROR;
    }
    ResetAll();
    failedAt = first;
    // After a success first equals count and there is no key to name, hence the 0.
    LogReadError(rc, first < count ? oids[first] : 0);
    return rc;
}

namespace {
void FillFile(CTQMemFile& file, const unsigned char* data, uint32_t size) {
    // Sized before the copy, so the buffer holds the whole record and nothing of a longer earlier
    // content counts as part of the file.
    file.SetSize(size);
    if (size > 0) {
        std::memcpy(file.GetBuffer(), data, size);
    }
    file.Rewind();
}

void FillBlob(KSBlob& blob, const unsigned char* data, uint32_t size) {
    if (size == 0) {
        blob.Clear();
    } else if (!blob.Create(size, data)) {
        // Thrown through Deliver and caught by Read or IterateInto, which report it as a failed
        // read.
        throw std::bad_alloc();
    }
}
} // namespace

int CTQBlobStore::Get(uint32_t oid, CTQMemFile& file, double* timeStamp) {
    // When the record is missing the sink does not run: the file keeps its content and is only
    // rewound.
    file.Rewind();
    const int rc = Read(
        oid, [&](const unsigned char* data, uint32_t size) { FillFile(file, data, size); },
        timeStamp);
    file.Rewind();
    return rc;
}

int CTQBlobStore::Get(uint32_t oid, KSBlob& blob, double* timeStamp) {
    return Read(
        oid, [&](const unsigned char* data, uint32_t size) { FillBlob(blob, data, size); },
        timeStamp);
}

// Copies at most size bytes. The length of the record is not reported, and the rest of the buffer
// keeps what it held, unlike the slots of GetRange.
int CTQBlobStore::Get(uint32_t oid, void* buffer, uint32_t size, double* timeStamp) {
    return Read(
        oid,
        [&](const unsigned char* data, uint32_t length) {
            if (length > 0) {
                std::memcpy(buffer, data, std::min(size, length));
            }
        },
        timeStamp);
}

int CTQBlobStore::Delete(uint32_t oid) {
    int rc = SQLITE_ERROR;
    try {
        ResetAll();
        rc = ExecuteBound(m_delete, [&] { m_delete.BindInt(1, oid); });
        // Deleting an OID that has no row also succeeds, and CopyRow counts on that when the
        // destination does not exist yet.
        if (rc == SQLITE_OK && m_preloaded) {
            m_oids.Erase(oid);
        }
    } catch (...) {
        rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        LogError(m_db ? m_db->GetLastErrorMsg() : QString(), __LINE__);
    }
    ResetAll();
    return rc;
}

// Reads the source and writes it to the destination within one transaction. An existing
// destination row is replaced either way; deleteFirst removes it beforehand, and the source row
// stays in both cases. The new row gets the current time, and compression is requested whatever
// form the source had.
int CTQBlobStore::CopyRow(uint32_t source, uint32_t destination, bool deleteFirst) {
    ResetAll();
    // The answer when the transaction cannot begin and the connection gives no error of its own.
    int rc = SQLITE_BUSY;
    {
        CSQLiteTransaction guard(m_db, false);
        if (guard.BeginTrans()) {
            KSBlob record;
            rc = Get(source, record);
            const bool found = rc == SQLITE_OK;
            if (rc == SQLITE_OK && deleteFirst) {
                rc = Delete(destination);
            }
            if (rc == SQLITE_OK) {
                rc = Set(destination, record, true);
            }
            if (rc == SQLITE_OK && !guard.Commit()) {
                rc = guard.Result();
            }
            // Without a source record nothing was written, so the OID set is still right and need
            // not be loaded again.
            if (found && rc != SQLITE_OK) {
                // The rollback undoes writes the OID set has already taken in.
                m_preloaded = false;
            }
        } else if (m_db && m_db->GetLastErrorCode() != SQLITE_OK) {
            rc = m_db->GetLastErrorCode();
        }
    }
    ResetAll();
    if (rc != SQLITE_OK) {
        LogError(m_db ? m_db->GetLastErrorMsg() : QString(), __LINE__);
    }
    return rc;
}

int CTQBlobStore::Copy(uint32_t source, uint32_t destination) {
    return CopyRow(source, destination, false);
}

int CTQBlobStore::Move(uint32_t source, uint32_t destination) {
    return CopyRow(source, destination, true);
}

int CTQBlobStore::GetCount(int64_t& count) {
    count = 0;
    int rc = SQLITE_ERROR;
    try {
        ResetAll();
        rc = ExecuteBound(m_count, [] {});
        if (rc == SQLITE_ROW) {
            count = m_count.GetInt(0);
            rc = SQLITE_OK;
        }
    } catch (...) {
        rc = SQLITE_ERROR;
    }
    ResetAll();
    return rc;
}

int CTQBlobStore::GetOids(std::vector<uint32_t>& oids) {
    // Scans the table each time, even when the OID set is loaded, and renews that set on the way.
    oids.clear();
    return LoadOids(&oids);
}

// Scans the table's OIDs into the OID set, and into oids when given.
int CTQBlobStore::LoadOids(std::vector<uint32_t>* oids) {
    m_preloaded = false;
    m_oids.Clear();
    // Noted before the scan, so a rollback that happens during or after it makes PreloadOids load
    // again.
    m_rollbacksSeen = m_db ? m_db->GetRollbackCount() : 0;
    int rc = SQLITE_ERROR;
    try {
        ResetAll();
        rc = ExecuteBound(m_oidList, [] {});
        // One row per OID of the table: stepped on the raw statement, as plain as a scan
        // can be.
        sqlite3_stmt* stmt = m_oidList.Stmt();
        // An empty table gives SQLITE_OK at once and skips the loop; otherwise the last step gives
        // SQLITE_DONE, which is turned into SQLITE_OK below.
        while (rc == SQLITE_ROW) {
            const auto oid = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
            if (oids) {
                oids->push_back(oid);
            }
            m_oids.Insert(oid);
            rc = sqlite3_step(stmt);
        }
        if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    } catch (...) {
        rc = SQLITE_ERROR;
    }
    ResetAll();
    if (rc == SQLITE_OK) {
        // Set only after a complete scan, so a partly filled set is not taken for the whole table
        // and the next PreloadOids scans again.
        m_preloaded = true;
    } else {
        LogError(m_db ? m_db->GetLastErrorMsg() : QString(), __LINE__);
    }
    return rc;
}

// A rollback undoes writes the set has taken in: it is read again after one.
void CTQBlobStore::PreloadOids() {
    if (m_preloaded && m_db && m_db->GetRollbackCount() != m_rollbacksSeen) {
        m_preloaded = false;
    }
    if (!m_preloaded) {
        LoadOids(nullptr);
    }
}

// The first call costs a scan of the whole table, later ones are answered from memory. Rows that
// are added or removed without going through this object are not noticed.
bool CTQBlobStore::HasOid(uint32_t oid) {
    PreloadOids();
    return m_oids.Contains(oid);
}

// Delivers one record per call: restart runs the SELECT and takes its first row, later calls step
// on. It returns false both at the end and on a failure. The order is whatever SQLite's scan
// gives, as the statement has no ORDER BY.
bool CTQBlobStore::IterateInto(bool restart, uint32_t& oid, const Sink& sink) {
    int rc = SQLITE_ERROR;
    bool found = false;
    try {
        if (restart) {
            ResetAll();
            rc = ExecuteBound(m_iterate, [] {});
        } else {
            rc = m_iterate.Step();
        }
        if (rc == SQLITE_ROW) {
            oid = static_cast<uint32_t>(m_iterate.GetInt(0));
            rc = Deliver(m_iterate, sink);
            found = rc == SQLITE_OK;
        } else {
            // Releases the read at the end of the rows. SQLite's reset repeats the error of a
            // failed step, so a plain end is not logged below while an error is.
            rc = m_iterate.Reset();
        }
    } catch (...) {
        rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        LogError(m_db ? m_db->GetLastErrorMsg() : QString(), __LINE__);
        // Ends the walk after a failure: a damaged record is not skipped, and the caller has to
        // restart.
        ResetAll();
    }
    return found;
}

bool CTQBlobStore::Iterate(bool restart, uint32_t& oid, KSBlob& blob) {
    return IterateInto(restart, oid, [&](const unsigned char* data, uint32_t size) {
        FillBlob(blob, data, size);
    });
}

bool CTQBlobStore::Iterate(bool restart, uint32_t& oid, CTQMemFile& file) {
    file.Rewind();
    return IterateInto(restart, oid, [&](const unsigned char* data, uint32_t size) {
        FillFile(file, data, size);
    });
}

// For callers that stop before the last row: until the statement is reset, its read on the table
// stays open.
int CTQBlobStore::IterateFinish() {
    try {
        ResetAll();
        return SQLITE_OK;
    } catch (...) {
        return SQLITE_ERROR;
    }
}
