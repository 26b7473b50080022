#pragma once

#include "TQBase.h"
#include "TQMemFile.h"
#include "TQOidSet.h"
#include "TQSQLite.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CTQChunkCompressor;
class KSBlob;

// Binary records keyed by a 32-bit OID in one table of the database:
// (oid INTEGER PRIMARY KEY, flags INTEGER, ts REAL, bdata BLOB). Records of 256 bytes
// and more may be stored zlib-compressed (flags bit 0) and are decompressed on reading;
// every write stamps ts with the local time as an OLE date. Operations return SQLite's
// codes (0 success, 12 no row for a read). No lock of its own: one caller at a time.
class CTQBlobStore : public CTQBase {
public:
    // Records are compressed only from this size on, and only when asked.
    static constexpr uint32_t MinCompressSize = 256;
    // The largest record a read decompresses; a larger one counts as damaged.
    static constexpr uint32_t MaxRecordSize = 1u << 30;

    explicit CTQBlobStore(CTQSQLite* db = nullptr);
    CTQBlobStore(const CTQBlobStore&) = delete;
    CTQBlobStore& operator=(const CTQBlobStore&) = delete;
    ~CTQBlobStore() override;

    // Binds the store to the table, creating it (dropping it first with recreate).
    int Attach(const QString& table, bool recreate, CTQSQLite* db = nullptr);
    int Close();
    int Drop();

    int Add(const void* data, uint32_t size, uint32_t& newOid, bool compress);
    int Add(const CTQMemFile& file, uint32_t& newOid, bool compress);
    int Add(const KSBlob& blob, uint32_t& newOid, bool compress);
    int Set(uint32_t oid, const void* data, uint32_t size, bool compress);
    int Set(uint32_t oid, const CTQMemFile& file, bool compress);
    int Set(uint32_t oid, const KSBlob& blob, bool compress);
    // Set with compression, through a compressor that keeps the deflated form of the
    // leading part of the run [runBegin, runEnd) of the record's bytes between writes.
    int Set(uint32_t oid, const CTQMemFile& file, CTQChunkCompressor& compressor, uint32_t runBegin,
            uint32_t runEnd);

    // 0 found, 12 no row (the target is left as it is), 11 a damaged record.
    int Get(uint32_t oid, CTQMemFile& file, double* timeStamp = nullptr);
    int Get(uint32_t oid, KSBlob& blob, double* timeStamp = nullptr);
    // Copies at most size bytes of the record; the rest of the buffer is left as it is.
    int Get(uint32_t oid, void* buffer, uint32_t size, double* timeStamp = nullptr);
    // Reads the records of the OIDs into consecutive slots of slotSize bytes, with one
    // range statement per run of close ascending keys. Each slot is zeroed, then takes at
    // most slotSize bytes of its record. Stops at the first key without a row (12) or
    // with a damaged record (11): that code, its index in failedAt, later slots untouched.
    int GetRange(const uint32_t* oids, size_t count, void* cells, uint32_t slotSize, size_t& failedAt);

    int Delete(uint32_t oid);
    // Both write the destination compressed with a new time stamp, in one transaction;
    // Move deletes the destination row first. The source row stays in both.
    int Copy(uint32_t source, uint32_t destination);
    int Move(uint32_t source, uint32_t destination);

    int GetCount(int64_t& count);
    int GetOids(std::vector<uint32_t>& oids);
    bool HasOid(uint32_t oid);

    // restart yields the first row, later calls the following ones; false at the end.
    // No other operation of the store may run between the calls of one iteration.
    bool Iterate(bool restart, uint32_t& oid, KSBlob& blob);
    bool Iterate(bool restart, uint32_t& oid, CTQMemFile& file);
    int IterateFinish();

    const QString& TableName() const { return m_table; }
    CTQSQLite* DBInstance() const { return m_db; }
    CTQSQLite*& DBInstance() { return m_db; }

protected:
    void CreateTable(bool recreate);
    void Init();
    void Prepare();
    void Finalize();
    void ResetAll();
    int Execute(CTQSQLite::CStatement& statement);
    int Execute(const QString& sql);
    void PreloadOids();

private:
    // Where a read puts the record (null and 0 for an empty record).
    using Sink = std::function<void(const unsigned char* data, uint32_t size)>;

    int Write(CTQSQLite::CStatement& statement, const uint32_t* oid, const void* data,
              uint32_t size, bool compress);
    int WriteRow(CTQSQLite::CStatement& statement, const uint32_t* oid, const void* bytes,
                 uint32_t length, int flags);
    // Runs the write of one row under the key, keeping the key set up to date.
    int Replace(uint32_t oid, const std::function<int()>& write);
    int Read(uint32_t oid, const Sink& sink, double* timeStamp);
    int ReadRun(const uint32_t* oids, size_t count, unsigned char* cells, uint32_t slotSize, size_t& done);
    void LogReadError(int rc, uint32_t oid) const;
    int Deliver(CTQSQLite::CStatement& statement, const Sink& sink);
    int Decompress(const void* data, uint32_t size);
    int CopyRow(uint32_t source, uint32_t destination, bool deleteFirst);
    int LoadOids(std::vector<uint32_t>* oids);
    bool IterateInto(bool restart, uint32_t& oid, const Sink& sink);
    template <class Bind> int ExecuteBound(CTQSQLite::CStatement& statement, const Bind& bind);
    // The local time as an OLE date, worked out once per second.
    double Now();
    QString Sql(const char16_t* text) const;
    void LogError(const QString& text, int line) const;
    void LogException(int line) const;

    CTQSQLite* m_db;
    QString m_table;
    // Compressed bytes of a write, the inflated record of a read; kept between calls.
    CTQMemFile m_work;
    // The stream of a write through a chunk compressor.
    std::vector<unsigned char> m_chunked;
    uint32_t m_workLength = 0;
    CTQSQLite::CStatement m_insert;
    CTQSQLite::CStatement m_replace;
    CTQSQLite::CStatement m_read;
    CTQSQLite::CStatement m_range;
    CTQSQLite::CStatement m_delete;
    CTQSQLite::CStatement m_oidList;
    CTQSQLite::CStatement m_iterate;
    CTQSQLite::CStatement m_timeStamp;
    CTQSQLite::CStatement m_count;
    CTQOidSet m_oids;
    bool m_preloaded = false;
    // The connection's rollback count when the OID set was read.
    uint64_t m_rollbacksSeen = 0;
    int64_t m_nowSecond = -1;
    double m_now = 0;
};
