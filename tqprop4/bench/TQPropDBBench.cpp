#include "HeapCounter.h"
#include "KSBlob.h"
#include "SQLiteTransaction.h"
#include "TQPropDB.h"
#include "TQSQLite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

// The image set's bulk cache at 10,000, 100,000 and 1,000,000 records of 10 columns of
// mixed types, against a plain SELECT of the same rows: time per fill, and the heap the
// filled cache holds (bytes_per_record) and the most the fill held on its way
// (peak_per_record), both per record. Then writes of many records with and without
// reading each first.

namespace {

constexpr int Columns = 10;

// Exposes the cache filling, which empties the cache first.
class BenchPropDB : public CTQPropDB {
public:
    using CTQPropDB::CTQPropDB;
    uint32_t Fill() { return FillBulkCache(); }
    void Clear() { ClearBulkCache(); }
};

// What a catalog's image set holds: ratings, repeated texts (clients, keywords), a title
// of its own per image, numbers, dates and amounts.
CTQProperty CellValue(int column, uint32_t record) {
    CTQProperty v;
    switch (column) {
    case 0:
        v.SetInt(int32_t(record % 6));
        break;
    case 1:
        v.SetString(u"Client "_qs + QString::number(record % 997));
        break;
    case 2:
        v.SetDouble(record * 0.25);
        break;
    case 3:
        v.SetDate(40000.0 + record % 3650, 9999);
        break;
    case 4:
        v.SetCurrency(record * 1.5, u"€"_qs);
        break;
    case 5:
        v.SetString(u"IMG_"_qs + QString::number(record).rightJustified(7, u'0') + u".jpg"_qs);
        break;
    case 6:
        v.SetBool(record % 3 == 0);
        break;
    case 7:
        v.SetInt64(int64_t(record) * 4096);
        break;
    case 8:
        v.SetString(u"keyword"_qs + QString::number(record % 50));
        break;
    default:
        v.SetDateTime(40000.5 + record % 1000, 9999);
        break;
    }
    return v;
}

// One database with the image set holding the records; the cells go in as rows of one
// prepared statement inside one transaction.
struct SBenchDatabase {
    QTemporaryDir dir;
    CTQSQLite sql;
    std::unique_ptr<BenchPropDB> props;

    explicit SBenchDatabase(uint32_t records) {
        sql.Create(dir.filePath(u"bench.tqd"_qs), CTQSQLite::SyncOff);
        props = std::make_unique<BenchPropDB>(&sql);
        props->Attach(true);
        CTQTable images(CTQPropDB::ImageSet);
        images.Properties().name = u"Images"_qs;
        for (int c = 0; c < Columns; ++c) {
            CTQTable::STQColumn column;
            column.name = u"c"_qs + QString::number(c);
            column.valueType = CellValue(c, 0).GetType();
            images.Properties().columns.push_back(column);
        }
        props->AddTable(images);
        CTQTable set(CTQPropDB::ImageSet);
        props->GetTable(set);
        CSQLiteTransaction transaction(&sql, false);
        transaction.BeginTrans();
        CTQSQLite::CStatement insert(&sql);
        insert.Prepare(u"INSERT INTO tqtpd (foid,toid,coid,data) VALUES (?1,?2,?3,?4)"_qs);
        for (uint32_t record = 1; record <= records; ++record) {
            for (int c = 0; c < Columns; ++c) {
                KSBlob blob;
                blob << CellValue(c, record);
                insert.BindInt(1, record * 3);
                insert.BindInt(2, CTQPropDB::ImageSet);
                insert.BindInt(3, set.Columns()[size_t(c)].columnOid);
                insert.BindBlob(4, &blob);
                insert.Execute();
                insert.Reset();
            }
        }
        transaction.Commit();
    }
};

SBenchDatabase& Database(uint32_t records) {
    static std::map<uint32_t, std::unique_ptr<SBenchDatabase>> databases;
    auto& db = databases[records];
    if (!db)
        db = std::make_unique<SBenchDatabase>(records);
    return *db;
}

// The same rows in the same order, each column read once, nothing decoded.
void PlainSelect(CTQSQLite& sql) {
    CTQSQLite::CStatement select(&sql);
    select.Prepare(u"SELECT foid,coid,data from tqtpd WHERE toid = ?1 ORDER by foid ASC, toid "
                   u"ASC, coid ASC"_qs);
    select.BindInt(1, CTQPropDB::ImageSet);
    uint64_t sum = 0;
    for (int rc = select.Execute(); rc == 100; rc = select.Step()) {
        uint32_t size = 0;
        sum += uint64_t(select.GetInt(0)) + uint64_t(select.GetInt(1));
        benchmark::DoNotOptimize(select.GetBytes(2, size));
        sum += size;
    }
    benchmark::DoNotOptimize(sum);
}

void BM_FillBulkCache(benchmark::State& state) {
    const auto records = uint32_t(state.range(0));
    SBenchDatabase& db = Database(records);
    PlainSelect(db.sql); // the page cache as warm as for the SELECT below
    for (auto _ : state) {
        db.props->Fill();
        benchmark::DoNotOptimize(db.props->GetBulkRecords()->size());
    }
    db.props->Clear();
    const size_t before = HeapCounter::InUse();
    HeapCounter::ResetPeak();
    db.props->Fill();
    const size_t filled = HeapCounter::InUse();
    const size_t peak = HeapCounter::Peak();
    const double held = double(db.props->GetBulkRecords()->size());
    state.counters["records"] = held;
    state.counters["bytes_per_record"] = double(filled - before) / held;
    state.counters["peak_per_record"] = double(peak - before) / held;
    db.props->Clear();
}

void BM_PlainSelect(benchmark::State& state) {
    SBenchDatabase& db = Database(uint32_t(state.range(0)));
    for (auto _ : state)
        PlainSelect(db.sql);
}

// Writing one changed cell to 10,000 records as an editor of many records does (each
// record read, its cell replaced, the record written back), against writing the same
// records without reading them, each pass in one transaction. The writes ask whether the
// record exists first, as the engine does. Both run the statements the property database
// keeps compiled between calls.
constexpr uint32_t WrittenRecords = 10000;

void WriteRecords(SBenchDatabase& db, bool merge) {
    CTQPropDB::Record cells;
    db.props->GetRecord(CTQPropDB::ImageSet, 3, cells);
    cells[1].value.SetString(u"changed"_qs);
    CSQLiteTransaction transaction(&db.sql, false);
    transaction.BeginTrans();
    for (uint32_t record = 3; record <= WrittenRecords * 3; record += 3) {
        if (merge) {
            CTQPropDB::Record stored;
            db.props->GetRecord(CTQPropDB::ImageSet, record, stored);
            stored[1].value = cells[1].value;
            cells.swap(stored);
        }
        if (db.props->HasRecord(CTQPropDB::ImageSet, record))
            db.props->SetRecord(CTQPropDB::ImageSet, record, cells);
    }
    transaction.Commit();
}

void BM_MergedWrites(benchmark::State& state) {
    SBenchDatabase& db = Database(WrittenRecords);
    for (auto _ : state)
        WriteRecords(db, true);
}

void BM_BareWrites(benchmark::State& state) {
    SBenchDatabase& db = Database(WrittenRecords);
    for (auto _ : state)
        WriteRecords(db, false);
}

} // namespace

BENCHMARK(BM_MergedWrites)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BareWrites)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FillBulkCache)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_PlainSelect)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
