#include "SQLiteTransaction.h"
#include "TQPropDB.h"
#include "TQSQLite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t Records = 100000;
constexpr int Columns = 10;

// Exposes the cache filling, which empties the cache first.
class BenchPropDB : public CTQPropDB {
public:
    using CTQPropDB::CTQPropDB;
    uint32_t Fill() { return FillBulkCache(); }
};

CTQProperty CellValue(int column, uint32_t record) {
    CTQProperty v;
    switch (column % 5) {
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
    default:
        v.SetCurrency(record * 1.5, u"€"_qs);
        break;
    }
    return v;
}

// One database with the image set holding 100,000 records of 10 columns, built inside one
// enclosing transaction, shared by the benchmarks of the run.
struct SBenchDatabase {
    QTemporaryDir dir;
    CTQSQLite sql;
    std::unique_ptr<BenchPropDB> props;

    SBenchDatabase() {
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
        CTQPropDB::Record cells(Columns);
        for (uint32_t record = 1; record <= Records; ++record) {
            for (int c = 0; c < Columns; ++c) {
                cells[size_t(c)].coid = set.Columns()[size_t(c)].columnOid;
                cells[size_t(c)].value = CellValue(c, record);
            }
            uint32_t oid = record * 3;
            props->AddRecord(CTQPropDB::ImageSet, oid, cells, true);
        }
        transaction.Commit();
    }
};

SBenchDatabase& Database() {
    static SBenchDatabase db;
    return db;
}

void BM_FillBulkCache(benchmark::State& state) {
    SBenchDatabase& db = Database();
    for (auto _ : state) {
        db.props->Fill();
        benchmark::DoNotOptimize(db.props->GetBulkRecords().size());
    }
    state.counters["records"] = double(db.props->GetBulkRecords().size());
}

// The same rows in the same order, each column read once, nothing decoded.
void BM_PlainSelect(benchmark::State& state) {
    SBenchDatabase& db = Database();
    CTQSQLite::CStatement select(&db.sql);
    select.Prepare(u"SELECT foid,coid,data from tqtpd WHERE toid = ?1 ORDER by foid ASC, toid "
                   u"ASC, coid ASC"_qs);
    select.BindInt(1, CTQPropDB::ImageSet);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (int rc = select.Execute(); rc == 100; rc = select.Step()) {
            uint32_t size = 0;
            sum += uint64_t(select.GetInt(0)) + uint64_t(select.GetInt(1));
            benchmark::DoNotOptimize(select.GetBytes(2, size));
            sum += size;
        }
        select.Reset();
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_FillBulkCache)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainSelect)->Unit(benchmark::kMillisecond)->MinTime(2.0);
