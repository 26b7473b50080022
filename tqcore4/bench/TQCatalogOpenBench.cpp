// Opening a database loads its whole catalog into memory. A database of 1,000,000 files,
// 10,000 folders (100 files each, three levels) and 1,000 categories (1,000 files each)
// must open close to the speed of a plain SQLite scan that decodes the same rows, and
// grow linearly: each size runs once with the folder tree stored connected and once
// with every folder a root, at 1,000, 100,000 and 1,000,000 files.
#include "BigCatalog.h"
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQCompressor.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQSQLite.h"
#include "TQURI.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t FilesPerFolder = 100;
constexpr uint32_t FilesPerCategory = 1000;
constexpr uint32_t FirstCategory = 2; // 1 is "@Interactive"

enum ELayout { Connected = 0, Roots = 1 };

int64_t HeapInUse() {
    return int64_t(mallinfo2().uordblks + mallinfo2().hblkhd);
}

// Gives memory freed by the previous run back, so that each run's growth is its own.
void Settle() {
    malloc_trim(0);
}

// The folders of one layout: OIDs 1..count, the parent of each (0 for a root) and its
// path. Connected: a cube root of top folders, their children, and the rest spread
// over those children. Roots: the same number of folders side by side under a path that
// is no folder of the catalog.
struct SFolderPlan {
    std::vector<uint32_t> parents{0};
    std::vector<QString> paths{QString()};

    SFolderPlan(uint32_t count, ELayout layout) {
        const uint32_t top = std::max<uint32_t>(1, uint32_t(std::cbrt(double(count))));
        const uint32_t middle = std::min(count - std::min(count, top), top * top);
        for (uint32_t oid = 1; oid <= count; ++oid) {
            uint32_t parent = 0;
            if (layout == Connected && oid > top + middle && middle > 0)
                parent = top + 1 + (oid - top - middle - 1) % middle;
            else if (layout == Connected && oid > top)
                parent = 1 + (oid - top - 1) % top;
            parents.push_back(parent);
            paths.push_back((parent ? paths[parent] : QStringLiteral("/bench")) +
                            QStringLiteral("/f%1").arg(oid, 6, 10, QChar(u'0')));
        }
    }
};

// Writes the records straight into the tables of a new database, as the catalog
// stores them, inside one transaction.
class CBenchDatabase {
public:
    CBenchDatabase(const QString& path, uint32_t files, ELayout layout) : m_path(path) {
        CTQEngine::STQCreateInfo info;
        info.Path = path;
        CTQEngine engine;
        engine.Create(info);
        engine.Close();
        CTQSQLite db;
        db.Open(path, CTQSQLite::SyncFull, false);
        {
            CSQLiteTransaction transaction(&db, true);
            transaction.BeginTrans();
            WriteRecords(db, files, layout);
        }
        db.Close();
    }
    const QString& Path() const { return m_path; }

private:
    template <class Record> static void Put(CTQBlobStore& store, uint32_t oid, const Record& record) {
        CTQMemFile mem(false, 4096, 4096);
        mem << record;
        store.Set(oid, mem, true);
    }

    static void WriteRecords(CTQSQLite& db, uint32_t files, ELayout layout) {
        const uint32_t folders = std::max<uint32_t>(1, files / FilesPerFolder);
        const uint32_t categories = std::max<uint32_t>(1, files / FilesPerCategory);
        CTQBlobStore fileStore;
        fileStore.Attach(QStringLiteral("b4ttqc3"), false, &db);
        for (uint32_t oid = 1; oid <= files; ++oid) {
            CTQCatFile file(oid, QStringLiteral("IMG_%1.JPG").arg(oid, 7, 10, QChar(u'0')),
                            1 + (oid - 1) / FilesPerFolder);
            auto& d = file.Properties();
            d.Width = 6000;
            d.Height = 4000;
            d.FileSize = 8'000'000 + oid;
            d.CRC = oid * 2654435761u;
            Put(fileStore, oid, file);
        }
        fileStore.Close();

        const SFolderPlan plan(folders, layout);
        std::vector<CTQFolder> records;
        records.emplace_back();
        for (uint32_t oid = 1; oid <= folders; ++oid) {
            records.emplace_back(CTQURI(plan.paths[oid], true), oid, plan.parents[oid]);
            for (uint32_t file = (oid - 1) * FilesPerFolder + 1; file <= std::min(files, oid * FilesPerFolder); ++file)
                records.back().AddFile(file);
            if (plan.parents[oid])
                records[plan.parents[oid]].AddChild(oid);
        }
        CTQBlobStore folderStore;
        folderStore.Attach(QStringLiteral("b4ttqc2"), false, &db);
        for (uint32_t oid = 1; oid <= folders; ++oid)
            Put(folderStore, oid, records[oid]);
        folderStore.Close();

        CTQBlobStore groupStore;
        groupStore.Attach(QStringLiteral("b4ttqc4"), false, &db);
        for (uint32_t i = 0; i < categories; ++i) {
            CTQGroup group(FirstCategory + i);
            group.Name() = QStringLiteral("Category %1").arg(i);
            for (uint32_t file = i * FilesPerCategory + 1; file <= std::min(files, (i + 1) * FilesPerCategory); ++file)
                group.Images().Set(file, 1);
            Put(groupStore, group.Oid(), group);
        }
        groupStore.Close();

        STQCatalogHeader header;
        header.LastFileOID = files;
        header.LastFolderOID = folders;
        header.LastGroupOID = FirstCategory + categories - 1;
        unsigned char bytes[STQCatalogHeader::StoredSize];
        header.ToBytes(bytes);
        CTQBlobStore headerStore;
        headerStore.Attach(QStringLiteral("b4ttqc1"), false, &db);
        headerStore.Set(1, bytes, sizeof bytes, true);
        headerStore.Close();
    }

    QString m_path;
};

// One database per size and layout, made on first use and kept for the process.
const CBenchDatabase& Database(uint32_t files, ELayout layout) {
    static QTemporaryDir dir;
    static std::map<std::pair<uint32_t, int>, std::unique_ptr<CBenchDatabase>> made;
    auto& entry = made[{files, int(layout)}];
    if (!entry)
        entry = std::make_unique<CBenchDatabase>(
            dir.filePath(QStringLiteral("bench%1_%2.tqd4").arg(files).arg(int(layout))), files, layout);
    return *entry;
}

void ReportMemory(benchmark::State& state, uint32_t files, int64_t resident, int64_t heap) {
    state.SetItemsProcessed(int64_t(state.iterations()) * files);
    state.counters["resident_per_file"] = double(resident) / files;
    state.counters["heap_per_file"] = double(heap) / files;
}

void BM_Open(benchmark::State& state) {
    const uint32_t files = uint32_t(state.range(0));
    const CBenchDatabase& database = Database(files, ELayout(state.range(1)));
    CTQEngine::STQCreateInfo info;
    info.Path = database.Path();
    int64_t resident = 0;
    int64_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<CTQEngine>();
        Settle();
        const int64_t residentBefore = ResidentBytes();
        const int64_t heapBefore = HeapInUse();
        state.ResumeTiming();
        if (engine->Open(info, nullptr, 0) != 10001 || engine->Catalog().NumberOfFiles() != files)
            state.SkipWithError("open failed");
        state.PauseTiming();
        resident = ResidentBytes() - residentBefore;
        heap = HeapInUse() - heapBefore;
        engine.reset();
        state.ResumeTiming();
    }
    ReportMemory(state, files, resident, heap);
}

// The catalog read again after a rolled-back transaction, against Open above.
void BM_ReloadAfterRollback(benchmark::State& state) {
    const uint32_t files = uint32_t(state.range(0));
    const CBenchDatabase& database = Database(files, ELayout(state.range(1)));
    CTQEngine::STQCreateInfo info;
    info.Path = database.Path();
    CTQEngine engine;
    if (engine.Open(info, nullptr, 0) != 10001)
        state.SkipWithError("open failed");
    int64_t resident = 0;
    int64_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Settle();
        const int64_t residentBefore = ResidentBytes();
        const int64_t heapBefore = HeapInUse();
        CSQLiteTransaction transaction(engine.DB(), false);
        transaction.BeginTrans();
        state.ResumeTiming();
        transaction.Rollback();
        state.PauseTiming();
        if (engine.Catalog().NumberOfFiles() != files)
            state.SkipWithError("reload failed");
        resident = ResidentBytes() - residentBefore;
        heap = HeapInUse() - heapBefore;
        state.ResumeTiming();
    }
    ReportMemory(state, files, resident, heap);
}

// Reads every row of a table and inflates it where it was stored compressed.
template <class Record>
void ScanTable(sqlite3* db, const char* sql, std::vector<Record>& records) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    CTQMemFile mem(false, 131072, 4096);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
        const uint32_t size = uint32_t(sqlite3_column_bytes(statement, 1));
        mem.Rewind();
        mem.SetEndOfFile();
        if (sqlite3_column_int(statement, 2) & 1) {
            uint32_t length = 0;
            CTQCompressor::UnCompressStream(data, size, mem, 64u << 20, length);
        } else {
            mem.Write(data, size);
        }
        mem.Rewind();
        Record& record = records.emplace_back();
        mem >> record;
        record.Oid() = uint32_t(sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement);
}

// The floor: the same rows read with a bare statement and decoded into plain vectors.
void BM_PlainScan(benchmark::State& state) {
    const uint32_t files = uint32_t(state.range(0));
    const CBenchDatabase& database = Database(files, ELayout(state.range(1)));
    const QByteArray path = database.Path().toUtf8();
    int64_t resident = 0;
    int64_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Settle();
        const int64_t residentBefore = ResidentBytes();
        const int64_t heapBefore = HeapInUse();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::vector<CTQCatFile> fileRecords;
        std::vector<CTQFolder> folderRecords;
        std::vector<CTQGroup> groupRecords;
        ScanTable(db, "SELECT oid,bdata,flags FROM b4ttqc3", fileRecords);
        ScanTable(db, "SELECT oid,bdata,flags FROM b4ttqc2", folderRecords);
        ScanTable(db, "SELECT oid,bdata,flags FROM b4ttqc4", groupRecords);
        if (fileRecords.size() != files)
            state.SkipWithError("scan failed");
        state.PauseTiming();
        resident = ResidentBytes() - residentBefore;
        heap = HeapInUse() - heapBefore;
        sqlite3_close(db);
        fileRecords = {};
        folderRecords = {};
        groupRecords = {};
        state.ResumeTiming();
    }
    ReportMemory(state, files, resident, heap);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    for (int64_t files : {1'000, 100'000, 1'000'000})
        for (int64_t layout : {Connected, Roots})
            bench->Args({files, layout});
    bench->ArgNames({"files", "roots"});
    bench->Unit(benchmark::kMillisecond);
    bench->MinTime(2.0);
}

} // namespace

BENCHMARK(BM_Open)->Apply(Sizes);
BENCHMARK(BM_ReloadAfterRollback)->Apply(Sizes);
BENCHMARK(BM_PlainScan)->Apply(Sizes);
