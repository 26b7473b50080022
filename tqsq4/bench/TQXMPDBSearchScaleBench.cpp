// Searching the XMP store at scale: 10,000, 100,000 and 1,000,000 files of 30 tags each
// (1,000 distinct values per tag), one word and three words joined by AND over the tags
// of a LIKE pattern. Side by side for each size:
//   Earlier      the statements searches ran before: a join through idx_txdata_tagid, one
//                statement per AND term intersected in memory, no index on the values;
//   NoValueIndex FTIQuery on a store without the value index (a read-only database made
//                before it existed);
//   Store        FTIQuery with the value index.
// Each fixture is built once per run, in a temporary folder, in one transaction, and
// removed before the next size is built (the 1,000,000-file one takes about 3 GB).
#include "BitVector.h"
#include "SQLiteTransaction.h"
#include "TQXMPDB.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int TagsPerFile = 30;
constexpr int ValuesPerTag = 1000;
const QString TagPattern = u"http://ns.example.com/bench/1.0/b:%"_qs;
// v7, v20 and v33 are the values of file 1 in its first three tags.
const QString OneWord = u"v7"_qs;
const QString ThreeAnd = u"v7 AND v20 AND v33"_qs;

class CScaleDB {
public:
    explicit CScaleDB(uint32_t files) : m_files(files) {
        m_db.Create(m_dir.filePath(u"scale.tqd"_qs), CTQSQLite::SyncOff);
        m_xmp.Attach(true, nullptr);
        m_db.Execute(u"DROP INDEX tqidx_txdata_value"_qs);
        Fill();
    }
    ~CScaleDB() {
        m_xmp.Close();
        m_db.Close();
    }
    uint32_t Files() const { return m_files; }
    bool HasValueIndex() const { return m_indexBuildSeconds > 0; }
    double IndexBuildSeconds() const { return m_indexBuildSeconds; }
    // A writable attach adds the value index: the first one after an upgrade builds it
    // over every value.
    void AddValueIndex() {
        const auto start = std::chrono::steady_clock::now();
        m_xmp.Attach(false, nullptr);
        m_indexBuildSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    sqlite3* Raw() { return m_db.GetInstance(); }
    CTQXMPDB& Store() { return m_xmp; }

private:
    // Values go in before the indexes are built, as a bulk load would.
    void Fill() {
        for (const char16_t* index :
             {u"DROP INDEX idx_txdata_oid", u"DROP INDEX idx_txdata_tagid"}) {
            m_db.Execute(QString::fromUtf16(index));
        }
        sqlite3* db = Raw();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* tag = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO txtag (id,tag,type,schema) VALUES(?1,?2,0,1)", -1, &tag,
                           nullptr);
        for (int k = 0; k < TagsPerFile; ++k) {
            std::string text = "http://ns.example.com/bench/1.0/b:Tag";
            text += std::to_string(k);
            sqlite3_bind_int(tag, 1, k + 1);
            sqlite3_bind_text(tag, 2, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(tag);
            sqlite3_reset(tag);
        }
        sqlite3_finalize(tag);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO txdata (oid,tagid,value,frmval) VALUES(?1,?2,?3,NULL)",
                           -1, &insert, nullptr);
        for (uint32_t oid = 1; oid <= m_files; ++oid) {
            for (int k = 0; k < TagsPerFile; ++k) {
                std::string value = "v";
                value += std::to_string((oid * 7 + k * 13) % ValuesPerTag);
                sqlite3_bind_int64(insert, 1, oid);
                sqlite3_bind_int(insert, 2, k + 1);
                sqlite3_bind_text(insert, 3, value.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
        }
        sqlite3_finalize(insert);
        for (const QString& index : CTQXMPDB::IndexStatements()) {
            m_db.Execute(index);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

    uint32_t m_files;
    double m_indexBuildSeconds = 0;
    QTemporaryDir m_dir;
    CTQSQLite m_db;
    CTQXMPDB m_xmp{&m_db};
};

// The fixture of a size; the one of the previous size is removed first.
CScaleDB& Fixture(uint32_t files) {
    static std::unique_ptr<CScaleDB> db;
    if (!db || db->Files() != files) {
        db.reset();
        db = std::make_unique<CScaleDB>(files);
    }
    return *db;
}

// One statement of the earlier search: the files with the word among the pattern's tags.
void EarlierTerm(sqlite3* db, const QString& word, CBitVector& oids) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT DISTINCT oid FROM txdata d INNER JOIN txtag t ON (d.tagid = t.id) "
                       "AND (t.schema = 1) AND t.tag LIKE ?1 WHERE IFNULL(d.frmval,d.value) = ?2",
                       -1, &stmt, nullptr);
    const std::string pattern = TagPattern.toStdString();
    const std::string text = word.toStdString();
    sqlite3_bind_text(stmt, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    oids.Clear();
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        oids.Set(static_cast<uint32_t>(sqlite3_column_int64(stmt, 0)), 32);
    }
    sqlite3_finalize(stmt);
}

void Earlier(benchmark::State& state, uint32_t files, const QString& value) {
    CScaleDB& db = Fixture(files);
    std::vector<uint32_t> oids;
    for (auto _ : state) {
        const QStringList words = value.split(u" AND "_qs);
        CBitVector result;
        EarlierTerm(db.Raw(), words[0], result);
        for (qsizetype i = 1; i < words.size(); ++i) {
            CBitVector term;
            EarlierTerm(db.Raw(), words[i], term);
            result &= term;
        }
        result.Convert(oids);
    }
    state.counters["files"] = static_cast<double>(oids.size());
}

void Store(benchmark::State& state, uint32_t files, const QString& value, bool valueIndex) {
    CScaleDB& db = Fixture(files);
    if (valueIndex && !db.HasValueIndex()) {
        db.AddValueIndex();
    }
    std::vector<uint32_t> oids;
    for (auto _ : state) {
        db.Store().FTIQuery(TagPattern, value, false, oids, 0, 0, 0);
    }
    state.counters["files"] = static_cast<double>(oids.size());
    if (valueIndex) {
        state.counters["index_build_s"] = db.IndexBuildSeconds();
    }
}

// "Search_<form>_<variant>/<files>"; appended piece by piece, as g++ 12 warns wrongly
// about a chain of + on strings.
std::string Name(const char* form, const char* variant, uint32_t files) {
    std::string name = "Search_";
    name.append(form).append("_").append(variant).append("/").append(std::to_string(files));
    return name;
}

// Registered size by size, so that each fixture is built once and the value index is
// added after the searches that must run without it.
const bool Registered = [] {
    for (const uint32_t files : {10000u, 100000u, 1000000u}) {
        const int slow = files >= 1000000 ? 1 : 0;
        for (const auto& [name, value] :
             {std::pair{"OneWord", OneWord}, std::pair{"ThreeAnd", ThreeAnd}}) {
            auto* b = benchmark::RegisterBenchmark(
                Name(name, "Earlier", files).c_str(),
                [files, value](benchmark::State& s) { Earlier(s, files, value); });
            b->Unit(benchmark::kMillisecond);
            if (slow) {
                b->Iterations(1);
            }
            benchmark::RegisterBenchmark(
                Name(name, "NoValueIndex", files).c_str(),
                [files, value](benchmark::State& s) { Store(s, files, value, false); })
                ->Unit(benchmark::kMillisecond);
        }
        for (const auto& [name, value] :
             {std::pair{"OneWord", OneWord}, std::pair{"ThreeAnd", ThreeAnd}}) {
            benchmark::RegisterBenchmark(
                Name(name, "Store", files).c_str(),
                [files, value](benchmark::State& s) { Store(s, files, value, true); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
