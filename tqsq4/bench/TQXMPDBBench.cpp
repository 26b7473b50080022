// The XMP store's index against the same work written directly with SQLite prepared
// statements on the same connection: 10,000 files of 30 tags each (1,000 distinct values
// per tag) written in one transaction, then searches for one word, three words joined
// by OR and three joined by AND over the tags of a LIKE pattern.
#include "SQLiteTransaction.h"
#include "TQXMPDB.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Times filling and searching a tag index through CTQXMPDB and through handwritten SQL on the same
// tables. Both fills take their rows from RecordsOf, so they write the same tags and values. Fill
// gives each iteration a new CBenchDB and calls the chosen member function on it, while the
// searches share one database that Filled builds through the store on first use. Each search
// reports its number of files as a counter, so the two sides of a pair can be checked against each
// other.
constexpr uint32_t Files = 10000;
constexpr int TagsPerFile = 30;
constexpr int ValuesPerTag = 1000;
const std::string TagBase = "http://ns.example.com/bench/1.0/b:Tag";
const QString TagPattern = u"http://ns.example.com/bench/1.0/b:%"_qs;

std::string ValueOf(uint32_t oid, int tag) {
    std::string text(1, 'v');
    // File 1 gets v7, v20 and v33 in tags 0, 1 and 2. As 7 and 1,000 share no factor, a tag runs
    // through all 1,000 values in each 1,000 files, so a value occurs in 10 of the 10,000 files
    // per tag.
    text += std::to_string((oid * 7 + tag * 13) % ValuesPerTag);
    return text;
}

// Both fills call this inside their timed loop, so building the strings counts equally for each.
std::vector<SFTIRecord> RecordsOf(uint32_t oid) {
    std::vector<SFTIRecord> records(TagsPerFile);
    for (int k = 0; k < TagsPerFile; ++k) {
        records[k].tag = TagBase + std::to_string(k);
        records[k].value = ValueOf(oid, k);
    }
    return records;
}

// A new database with an empty store.
class CBenchDB {
public:
    CBenchDB() {
        m_db.Create(m_dir.filePath(u"bench.tqd"_qs), CTQSQLite::SyncNormal);
        m_xmp.Attach(true, nullptr);
    }
    ~CBenchDB() {
        m_xmp.Close();
        m_db.Close();
    }
    void FillThroughStore() {
        CSQLiteTransaction transaction(&m_db, true);
        transaction.BeginTrans();
        for (uint32_t oid = 1; oid <= Files; ++oid) {
            m_xmp.FTISetU(oid, RecordsOf(oid));
        }
    }
    void FillDirectly();
    sqlite3* Raw() { return m_db.GetInstance(); }

    QTemporaryDir m_dir;
    CTQSQLite m_db;
    // Declared after m_db, whose address it takes, and so destroyed before it.
    CTQXMPDB m_xmp{&m_db};
};

// Owns one prepared statement. Copying is deleted because two owners would finalize the same
// statement twice.
struct SStmt {
    SStmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~SStmt() { sqlite3_finalize(stmt); }
    SStmt(const SStmt&) = delete;
    SStmt& operator=(const SStmt&) = delete;
    sqlite3_stmt* stmt = nullptr;
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // The length is passed, so no terminator is needed, and SQLite takes its own copy, so the
    // caller's string may change after the call.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void CBenchDB::FillDirectly() {
    sqlite3* db = Raw();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    {
        // The three statements live in an inner block, so they are finalized before COMMIT runs.
        SStmt remove(db, "DELETE FROM txdata WHERE oid=?1");
        SStmt tag(db, "INSERT INTO txtag (tag,type,schema) VALUES(?1,0,1)");
        SStmt insert(db, "INSERT INTO txdata (oid,tagid,value,frmval) VALUES(?1,?2,?3,NULL)");
        std::unordered_map<std::string, int64_t> ids;
        for (uint32_t oid = 1; oid <= Files; ++oid) {
            sqlite3_bind_int64(remove.stmt, 1, oid);
            // Finds nothing in a new database, but its cost per file is part of the time.
            sqlite3_step(remove.stmt);
            sqlite3_reset(remove.stmt);
            for (const SFTIRecord& record : RecordsOf(oid)) {
                // added is true only when a tag is first seen. Of the 300,000 records, 30 insert a
                // tag row and the other 299,970 take the id from the map.
                auto [it, added] = ids.try_emplace(record.tag, 0);
                if (added) {
                    BindText(tag.stmt, 1, record.tag);
                    sqlite3_step(tag.stmt);
                    sqlite3_reset(tag.stmt);
                    // Read before the next insert into txdata, which would replace the last rowid.
                    it->second = sqlite3_last_insert_rowid(db);
                }
                sqlite3_bind_int64(insert.stmt, 1, oid);
                sqlite3_bind_int64(insert.stmt, 2, it->second);
                BindText(insert.stmt, 3, record.value);
                sqlite3_step(insert.stmt);
                sqlite3_reset(insert.stmt);
            }
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Fills a new database per iteration; creating and removing it is not timed.
void Fill(benchmark::State& state, void (CBenchDB::*fill)()) {
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<CBenchDB>();
        state.ResumeTiming();
        ((*db).*fill)();
        state.PauseTiming();
        // Destroyed here, while the clock is stopped, rather than at the end of the scope, where
        // it would be timed.
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Files * TagsPerFile);
}

void BM_FTISetU_Store(benchmark::State& state) {
    Fill(state, &CBenchDB::FillThroughStore);
}

void BM_FTISetU_DirectSQL(benchmark::State& state) {
    Fill(state, &CBenchDB::FillDirectly);
}

// One filled database shared by the searches.
CBenchDB& Filled() {
    static CBenchDB db;
    // Function statics are initialized once and in order, so db is ready when this one fills it;
    // later calls skip the fill.
    static const bool filled = (db.FillThroughStore(), true);
    benchmark::DoNotOptimize(filled);
    return db;
}

// The searches: v7, v20 and v33 are the values of file 1 in its first three tags.
const QString OneWord = u"v7"_qs;
// By ValueOf, v7 alone is in 300 files: 10 for each of 30 tags. The three words together reach
// 320, since most files holding one also hold the others in neighbouring tags.
const QString ThreeOr = u"v7 OR v20 OR v33"_qs;
// 280 files hold all three. A file with v7 in tag k has v20 in tag k + 1 and v33 in tag k + 2, so
// k can only be 0 to 27, with 10 files each.
const QString ThreeAnd = u"v7 AND v20 AND v33"_qs;

void StoreQuery(benchmark::State& state, const QString& value) {
    CBenchDB& db = Filled();
    std::vector<uint32_t> oids;
    for (auto _ : state) {
        db.m_xmp.FTIQuery(TagPattern, value, false, oids, 0, 0, 0);
        benchmark::DoNotOptimize(oids.data());
    }
    state.counters["files"] = static_cast<double>(oids.size());
}

void DirectQuery(benchmark::State& state, const char* sql, int terms) {
    CBenchDB& db = Filled();
    SStmt query(db.Raw(), sql);
    const std::string pattern = TagPattern.toStdString();
    const std::string words[] = {"v7", "v20", "v33"};
    std::vector<uint32_t> oids;
    for (auto _ : state) {
        oids.clear();
        BindText(query.stmt, 1, pattern);
        for (int i = 0; i < terms; ++i) {
            // Parameter 1 is the tag pattern, so words start at 2: three terms fill ?2, ?3 and ?4.
            BindText(query.stmt, i + 2, words[i]);
        }
        while (sqlite3_step(query.stmt) == SQLITE_ROW) {
            oids.push_back(static_cast<uint32_t>(sqlite3_column_int64(query.stmt, 0)));
        }
        // Needed before the next iteration can bind again.
        sqlite3_reset(query.stmt);
        benchmark::DoNotOptimize(oids.data());
    }
    state.counters["files"] = static_cast<double>(oids.size());
}

// #n puts the parameter number into the text: TERM_SQL(2) ends in "= ?2". The pattern is ?1 in
// each copy, so one bind serves several joined SELECTs. IFNULL compares frmval where it is set and
// value otherwise. The text ends inside the WHERE clause, so further conditions can be appended.
#define TERM_SQL(n)                                                                                \
    "SELECT DISTINCT oid FROM txdata d INNER JOIN txtag t ON (d.tagid = t.id) AND (t.schema = 1) " \
    "AND t.tag LIKE ?1 WHERE IFNULL(d.frmval,d.value) = ?" #n

void BM_FTIQuery_OneWord_Store(benchmark::State& state) {
    StoreQuery(state, OneWord);
}
void BM_FTIQuery_OneWord_DirectSQL(benchmark::State& state) {
    DirectQuery(state, TERM_SQL(2), 1);
}
void BM_FTIQuery_ThreeOr_Store(benchmark::State& state) {
    StoreQuery(state, ThreeOr);
}
void BM_FTIQuery_ThreeOr_DirectSQL(benchmark::State& state) {
    DirectQuery(
        state, TERM_SQL(2) " OR IFNULL(d.frmval,d.value) = ?3 OR IFNULL(d.frmval,d.value) = ?4", 3);
}
void BM_FTIQuery_ThreeAnd_Store(benchmark::State& state) {
    StoreQuery(state, ThreeAnd);
}
void BM_FTIQuery_ThreeAnd_DirectSQL(benchmark::State& state) {
    // Intersecting sets of oids lets the three words sit in different tags of a file. Joining the
    // tests with AND in one WHERE would find nothing, as a single row has only one value.
    DirectQuery(state, TERM_SQL(2) " INTERSECT " TERM_SQL(3) " INTERSECT " TERM_SQL(4), 3);
}

} // namespace

BENCHMARK(BM_FTISetU_Store)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FTISetU_DirectSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
// Unlike the fills, the searches set no iteration count and leave it to the library.
BENCHMARK(BM_FTIQuery_OneWord_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FTIQuery_OneWord_DirectSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FTIQuery_ThreeOr_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FTIQuery_ThreeOr_DirectSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FTIQuery_ThreeAnd_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FTIQuery_ThreeAnd_DirectSQL)->Unit(benchmark::kMillisecond);
