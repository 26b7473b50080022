#pragma once

#include "OleDateTime.h"
#include "TQBase.h"
#include "TQMemFile.h"
#include "TQSQLite.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CBitVector;

// The cached XMP of one file: the row of tblob with the packet uncompressed.
struct SXMPRecord {
    SXMPRecord() : SXMPRecord(0) {}
    explicit SXMPRecord(uint32_t oidIn);

    uint32_t oid = 0;
    COleDateTime ts;
    COleDateTime lupd;
    uint32_t crc = 0;
    int32_t rnk = 0; // 0: no rating
    QString lbl;
    QString docid;
    QString instid;
    QString dfdocid;
    QString dfinstid;
    uint32_t bcrc = 0;
    bool pupd = false;
    int32_t src = 0; // 1 embedded, 2 sidecar, 0 not set
    CTQMemFile data; // the XMP packet as serialised
};

// One value of the full-text index, texts in UTF-8.
struct SFTIRecord {
    std::string tag;
    std::string value;
    std::string frmval;
    int32_t type = 0;
    int32_t schema = 2;
};

// One entry of the tag dictionary.
struct SFTITag {
    int64_t id = 0;
    QString tag;
    int32_t type = 0;
};

struct SFTISortItem {
    uint32_t oid = 0;
    QString value;
};

struct SFTIGroup {
    QString value;
    std::vector<uint32_t> oids;
};

// Every GPS field of one file as the index holds it.
struct SXMPGPSInfo {
    QString LongitudeText;
    QString LatitudeText;
    QString AltitudeText;
    double Longitude = 0.0;
    QString LongitudeRef;
    double Latitude = 0.0;
    QString LatitudeRef;
    double Altitude = 0.0;
    int32_t AltitudeRef = 0;
    QString TimeStamp;
    QString VersionID;
    QString MapDatum;
    QString Satellites;

    // Clears the values, references and the last four texts; the three raw coordinate
    // texts stay.
    void Reset();
};

struct SGPSRecord {
    double Longitude = 0.0;
    double Latitude = 0.0;
    double Altitude = 0.0;
};

// The XMP cache and full-text index of a database: tables tblob (one row per file with
// the compressed packet and the fields read most often), txtag (the tag dictionary) and
// txdata (one row per indexed value). Results are SQLite codes: 0 success, 12 no row,
// 4 stopped, 1 a caught exception, else the code of the failing step. No lock of its
// own: the owner serialises every call.
class CTQXMPDB : public CTQBase {
public:
    // (percent, rows copied, data)
    using CopyProgress = void (*)(int, int64_t, void*);

    explicit CTQXMPDB(CTQSQLite* connection = nullptr);
    CTQXMPDB(const CTQXMPDB&) = delete;
    CTQXMPDB& operator=(const CTQXMPDB&) = delete;
    ~CTQXMPDB() override;

    // Binds the store to a connection (null keeps the one set) and brings the tables to
    // the current layout; create drops and creates them.
    int Attach(bool create, CTQSQLite* connection);
    int Close();
    CTQSQLite* DBInstance() { return m_db; }
    const CTQSQLite* DBInstance() const { return m_db; }

    // Records.
    int Get(SXMPRecord& record, bool withData);
    int Set(SXMPRecord& record, bool withData);
    int Delete(uint32_t oid);
    int Copy(uint32_t fromOid, uint32_t toOid);
    int Move(uint32_t fromOid, uint32_t toOid);
    int ResetPendingUpdates(bool resetTimeStamps);
    int CopyTables(CTQSQLite* target, CopyProgress progress, void* data);
    // A tag of the previous form ("<namespace URI><name>") in the current form
    // ("<namespace URI><prefix>:<name>").
    static QString GetTagPrefix35(const QString& tag);

    // Full-text index.
    int FTISetU(uint32_t oid, const std::vector<SFTIRecord>& records);
    int FTISet(uint32_t oid, const std::vector<SFTIRecord>& records);
    int FTISet(uint32_t oid, const QString& tag, const QString& value,
               const QString& formattedValue);
    int FTISetU(uint32_t oid, const QString& tag, const QString& value,
                const QString& formattedValue);
    int FTIDelete(uint32_t oid);
    int FTIDelete(uint32_t oid, const QString& tag);
    int FTIGet(uint32_t oid, std::vector<SFTIRecord>& records);
    int FTIGetTags(std::vector<SFTITag>& tags, bool collapse);

    // Queries. FetchResult lets exceptions through.
    int FetchResult(const QString& sql, CBitVector& oids);
    int FetchResult(const QString& sql, std::vector<uint32_t>& oids);
    int FTIQuery(const QString& tag, const QString& value, bool regularExpression,
                 std::vector<uint32_t>& oids, int substringStart, int substringLength,
                 uint32_t flags);
    int FTIGroupTags(const QString& tagPattern, std::vector<QString>& values, int substringStart,
                     int substringLength, uint32_t flags);
    int FTIGroup(const QString& tagPattern, std::vector<SFTIGroup>& groups);
    int FTIGetSorted(const QString& tag, std::vector<SFTISortItem>& items, bool ascending,
                     const CBitVector* restrictTo);
    int GetOidsForRank(int32_t rank, std::vector<uint32_t>& oids);
    int GetOidsWithRank(std::vector<uint32_t>& oids);
    int GetOidsForLabel(const QString& label, std::vector<uint32_t>& oids);
    int GetOidsWithLabel(std::vector<uint32_t>& oids);
    int GetPendingUpdates(std::vector<uint32_t>& oids);
    int GetDerivedDocuments(const QString& documentId, std::vector<uint32_t>& oids);
    int GetDocumentsByDocID(const QString& documentId, std::vector<uint32_t>& oids);

    // GPS data from the index.
    int GetXMPGPSData(uint32_t oid, SXMPGPSInfo& info);
    int GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records);

    // The nine index statements of the store, in the order they are created.
    static const QStringList& IndexStatements();
    // The namespace table that converts tags of the previous form: (prefix, URI), searched
    // from the first row.
    static const std::vector<std::pair<QString, QString>>& NamespacePrefixes();
    // An id text without everything up to and including its last ':'.
    static QString StripIdPrefix(const QString& id);

    // A packet bigger than this is refused as unreadable.
    static constexpr uint32_t MaxPacketSize = 1u << 30;
    // Runs of a statement after SQLite reported a changed schema.
    static constexpr int MaxSchemaRetries = 8;

protected:
    void Init();
    void Prepare();
    void Finalize();
    void ResetAll();
    int Execute(CTQSQLite::CStatement& statement);
    int Execute(const QString& sql);
    int InnerSet(CTQSQLite::CStatement& statement, SXMPRecord& record, bool withData);
    int64_t GetFTIPathID(const QString& tag);
    double GetRational(const QString& text) const;

private:
    enum EStatement {
        StInsertData,
        StInsertNoData,
        StUpdateData,
        StUpdateNoData,
        StSelectData,
        StSelectNoData,
        StDelete,
        StGPS,
        StDeleteValues,
        StCount
    };
    using Binder = std::function<int(CTQSQLite::CStatement&)>;
    using RowReader = std::function<void(CTQSQLite::CStatement&)>;

    // Runs the body, turning an exception into 1 with an error line.
    int Guarded(const std::function<int()>& body, int line);
    void LogError(const QString& text, int line) const;
    void LogLastError(int line) const;
    // rc, with an error line when it is a failure.
    int Logged(int rc, int line) const;
    void LogException(const std::exception& e, int line) const;

    int CreateStore();
    int UpgradeStore();

    // Binds and runs a prepared statement, again (bounded) while the schema changed; a
    // statement that is not a member is compiled again first with recompile.
    int RunMember(CTQSQLite::CStatement& statement, const Binder& bind, bool recompile = false);
    // Compiles the text on a fresh statement, binds and runs it, compiled again (bounded)
    // while the schema changed. 0 done, 100 a row is ready, else the failing code.
    int RunFresh(CTQSQLite::CStatement& statement, const QString& sql, const Binder& bind);
    // Reads every row of a run that gave rc; 0 when the rows are exhausted.
    static int ReadRows(CTQSQLite::CStatement& statement, int rc, const RowReader& read);
    // RunFresh and ReadRows in one.
    int Query(const QString& sql, const Binder& bind, const RowReader& read);
    // Query with column 0 of every row appended to oids; the common lookup shape.
    int LookupOids(const QString& sql, const Binder& bind, std::vector<uint32_t>& oids);
    // The code to report when a transaction of the connection could not begin.
    static int BeginFailure(const CTQSQLite* db);
    // Commits the guard's level; a failing outermost commit gives its SQLite code.
    static int CommitResult(class CSQLiteTransaction& transaction);

    // The tag's dictionary id in id; the SQLite code of the failing step otherwise.
    int TagID(const QString& tag, int64_t& id);
    int AdoptExistingTag(const QString& tag, int32_t type, int64_t& id);
    // Caches the tag's id; one taken inside a transaction stays provisional until it ends.
    void RememberTag(const QString& tag, int64_t id);
    // Drops the provisional ids after a rollback, keeps them once their transaction ended.
    void ForgetRolledBackTags();
    // Removes the file's index rows; the SQLite code.
    int DeleteValues(uint32_t oid);
    int ReplaceValues(uint32_t oid, const std::vector<SFTIRecord>& records);
    int InsertValues(uint32_t oid, const std::vector<SFTIRecord>& records);
    int AddValue(uint32_t oid, const QString& tag, const QString& value,
                 const QString& formattedValue);
    void RepairRenamedTag(const QString& oldTag, const QString& currentTag);

    void ReadGPSValue(const QString& tag, const QString& value, SXMPGPSInfo& info) const;

    int ReadRow(CTQSQLite::CStatement& statement, SXMPRecord& record, bool withData);
    int Inflate(const void* bytes, uint32_t size, CTQMemFile& data);
    int Deflate(CTQMemFile& data, uint32_t& length);
    bool EnsureCapacity(uint64_t n);

    // One run of CopyTables: the target, the progress procedure and the rows so far.
    struct SCopy {
        CTQSQLite* target;
        CopyProgress progress;
        void* data;
        int64_t total = 0;
        int64_t copied = 0;
        // Progress with the given percent.
        void Step(int percent) const;
        // Progress with the share of rows copied, at most cap.
        void Report(int cap) const;
    };
    using CopyBinder = std::function<int(CTQSQLite::CStatement&, CTQSQLite::CStatement&)>;
    int CopyTable(SCopy& copy, const QString& table, const QString& create, const QString& select,
                  const QString& insert, const CopyBinder& bind);
    int CopyLoop(SCopy& copy, const QString& selectSql, CTQSQLite::CStatement& insert,
                 const CopyBinder& bind);
    int CleanUpCopiedTags(CTQSQLite* target);
    int64_t CountRows(const QString& table);

    CTQSQLite* m_db = nullptr;
    std::unique_ptr<unsigned char[]> m_buffer;
    uint32_t m_bufferSize = 0;
    uint32_t m_lastLength = 0;
    std::unique_ptr<CTQSQLite::CStatement> m_statements[StCount];
    std::map<QString, int64_t> m_tagIDs;
    // Tags cached inside a transaction, the thread that cached them (none when several
    // did) and the connection's rollback count when they were first cached.
    std::vector<QString> m_provisionalTags;
    std::thread::id m_provisionalThread;
    uint64_t m_rollbacksSeen = 0;
};
