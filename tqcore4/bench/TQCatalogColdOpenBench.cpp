// Opening a full catalog whose pages are not in the system's file cache. The catalog holds
// 1,000,000 files (TAVORA_COLD_FILES) in 10,000 folders, each file's record added in one
// transaction with its 6 KB thumbnail and its signature, as a scan adds them, so that the
// record table's pages lie spread over the whole file (about 8 GB). It is built once and
// kept in $TAVORA_BENCH_DIR (else the temporary folder).
//
// The open runs warm and cold (the file's cached pages dropped before each run), beside
// the floor a better order can reach: a cold read, in file order, of only the pages that
// hold the record table.
#include "BenchSignatures.h"
#include "BigCatalog.h"
#include "SQLiteTablePages.h"
#include "TQResultCodes.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <random>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t FilesPerFolder = 100;
constexpr uint32_t ThumbnailSize = 6 * 1024;
constexpr uint32_t FilesPerTransaction = 10000;
const QString RecordTable = QStringLiteral("b4ttqc3");

uint32_t FileCount() {
    const int wanted = qEnvironmentVariableIntValue("TAVORA_COLD_FILES");
    return wanted > 0 ? uint32_t(wanted) : 1000000;
}

QString DatabasePath() {
    const QByteArray dir = qgetenv("TAVORA_BENCH_DIR");
    return (dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir)) +
           QStringLiteral("/coldopen-%1.tqd4").arg(FileCount());
}

// Record, thumbnail and signature of each file in turn, as adding files writes them.
void BuildOnce(const QString& path) {
    if (QFile::exists(path))
        return;
    CTQEngine engine;
    CTQEngine::STQCreateInfo info;
    info.Path = path + ".part.tqd4";
    if (engine.Create(info) != TQErr::Ok)
        return;
    CTQBlobStore& files = engine.Catalog().Store(CTQCatalog::StoreFiles);
    CTQBlobStore& folders = engine.Catalog().Store(CTQCatalog::StoreFolders);
    CTQBlobStore thumbs;
    thumbs.Attach(QStringLiteral("b4ttqt3"), false, engine.DB());
    CTQBlobStore shapes;
    shapes.Attach(QStringLiteral("b4ttqd2"), false, engine.DB());
    std::mt19937 random(7);
    std::vector<unsigned char> thumbnail(ThumbnailSize);
    const uint32_t count = FileCount();
    CSQLiteTransaction transaction(engine.DB(), true);
    transaction.BeginTrans();
    for (uint32_t f = 1, oid = 0; oid < count; ++f) {
        CTQFolder folder(CTQURI(QStringLiteral("/photos/%1").arg(f), true), f, 0);
        for (uint32_t i = 0; i < FilesPerFolder && oid < count; ++i) {
            ++oid;
            CTQCatFile file(oid, BenchFileName(i), f);
            file.Properties().CRC = oid * 2654435761u;
            CTQMemFile mem(false, 4096, 4096);
            mem << file;
            files.Set(oid, mem, true);
            for (unsigned char& byte : thumbnail)
                byte = static_cast<unsigned char>(random());
            thumbs.Set(oid, thumbnail.data(), ThumbnailSize, false);
            const STQDBRec_3 shape = PhotoShape(random);
            shapes.Set(oid, &shape, sizeof shape, false);
            folder.Files().push_back(oid);
            if (oid % FilesPerTransaction == 0) {
                transaction.Commit();
                transaction.BeginTrans();
            }
        }
        CTQMemFile record(false, 131072, 4096);
        record << folder;
        folders.Set(f, record, true);
    }
    transaction.Commit();
    thumbs.Close();
    shapes.Close();
    engine.Close();
    QFile::rename(info.Path, path);
}

const QString& Database() {
    static const QString path = [] {
        BuildOnce(DatabasePath());
        return DatabasePath();
    }();
    return path;
}

void DropCache(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void Open(benchmark::State& state, bool cold) {
    if (!QFile::exists(Database()))
        return state.SkipWithError("no database");
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            DropCache(Database());
            state.ResumeTiming();
        }
        CTQEngine engine;
        CTQEngine::STQCreateInfo info;
        info.Path = Database();
        info.ReadOnly = true;
        if (engine.Open(info, nullptr, 0) != TQErr::Ok ||
            engine.Catalog().NumberOfFiles() != FileCount())
            return state.SkipWithError("open failed");
        state.PauseTiming();
        engine.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * FileCount());
}

void BM_OpenWarm(benchmark::State& state) {
    Open(state, false);
}
BENCHMARK(BM_OpenWarm)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

void BM_OpenCold(benchmark::State& state) {
    Open(state, true);
}
BENCHMARK(BM_OpenCold)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// Every page of the record table (leaves, interior and overflow pages), as SQLite's page
// statistics list them, in file order.
std::vector<uint32_t> RecordPages() {
    std::vector<uint32_t> pages;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Database()).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name=?1 ORDER BY pageno", -1,
                           &statement, nullptr);
        const QByteArray table = RecordTable.toUtf8();
        sqlite3_bind_text(statement, 1, table.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW)
            pages.push_back(uint32_t(sqlite3_column_int64(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return pages;
}

// The floor: those pages alone, cold, asked for ahead and read in file order.
void BM_ColdReadOfRecordPages(benchmark::State& state) {
    if (!QFile::exists(Database()))
        return state.SkipWithError("no database");
    static const std::vector<uint32_t> pages = RecordPages();
    if (pages.empty())
        return state.SkipWithError("no record pages");
    const int fd = ::open(QFile::encodeName(Database()).constData(), O_RDONLY | O_CLOEXEC);
    const uint32_t pageSize = CSQLiteTablePages::PageSize(fd);
    std::vector<unsigned char> page(pageSize);
    for (auto _ : state) {
        state.PauseTiming();
        DropCache(Database());
        state.ResumeTiming();
        CSQLiteTablePages::WillNeed(fd, pages, pageSize);
        for (uint32_t number : pages)
            benchmark::DoNotOptimize(::pread(fd, page.data(), pageSize, off_t(number - 1) * pageSize));
    }
    ::close(fd);
    state.counters["pages"] = double(pages.size());
    state.counters["MB"] = double(pages.size()) * pageSize / (1 << 20);
    state.SetItemsProcessed(state.iterations() * FileCount());
}
BENCHMARK(BM_ColdReadOfRecordPages)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
