// The self test of a healthy database of 1,000,000 files (each with its thumbnail),
// 10,000 folders and 1,000 categories of 1,000 files each, against a plain pass over the
// same stores' keys that checks each file's folder and thumbnail key in memory: the floor
// of any check that visits every file. Time, and peak resident growth, per file.
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQSQLite.h"
#include "TQURI.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Files must divide evenly by Folders and by Categories: the loops below give each folder
// 1,000,000 / 10,000 = 100 files and each category 1,000, and a remainder would leave files
// outside them.
constexpr uint32_t Files = 1'000'000;
constexpr uint32_t Folders = 10'000;
constexpr uint32_t Categories = 1'000;
constexpr uint32_t FirstCategory = 2; // 1 is "@Interactive"

// Reads the status text word by word and returns the number after the word equal to key, so key
// must include the colon, as in "VmRSS:". A key that is not found gives 0.
int64_t StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            int64_t kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

// Starts a new peak of the resident set, so that each run's peak is its own.
int64_t ResetPeak() {
    // Hands freed heap memory back to the system first, so that leftovers of earlier work do not
    // raise the starting value. Writing 5 to clear_refs then sets the kernel's peak, VmHWM, back
    // to the present resident size. The temporary stream is closed at the end of its statement,
    // before the size is read.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKb("VmRSS:");
}

template <class Record> void Put(CTQBlobStore& store, uint32_t oid, const Record& record) {
    CTQMemFile mem(false, 4096, 4096);
    mem << record;
    store.Set(oid, mem, true);
}

// Writes the records straight into the tables of a new database in one transaction.
void WriteDatabase(const QString& path) {
    CTQEngine::STQCreateInfo info;
    info.Path = path;
    {
        // The scope ends the engine's life, so it no longer holds the new file when the plain
        // connection below opens it.
        CTQEngine engine;
        engine.Create(info);
    }
    CTQSQLite db;
    db.Open(path, CTQSQLite::SyncOff, false);
    CSQLiteTransaction transaction(&db, true);
    transaction.BeginTrans();
    // The file loop and the folder loop must agree on this number. File 101 records folder 1 + 100
    // / 100 = 2, and folder 2 lists the files 101 to 200.
    const uint32_t perFolder = Files / Folders;
    CTQBlobStore files, thumbs, folders, groups, header;
    files.Attach(QStringLiteral("b4ttqc3"), false, &db);
    thumbs.Attach(QStringLiteral("b4ttqt3"), false, &db);
    const unsigned char thumb[64] = {};
    for (uint32_t oid = 1; oid <= Files; ++oid) {
        CTQCatFile file(oid, QStringLiteral("IMG_%1.JPG").arg(oid, 7, 10, QChar(u'0')), 1 + (oid - 1) / perFolder);
        file.Properties().FileSize = 8'000'000 + oid;
        Put(files, oid, file);
        thumbs.Set(oid, thumb, sizeof thumb, false);
    }
    folders.Attach(QStringLiteral("b4ttqc2"), false, &db);
    for (uint32_t oid = 1; oid <= Folders; ++oid) {
        CTQFolder folder(CTQURI(QStringLiteral("/bench/f%1").arg(oid, 5, 10, QChar(u'0')), true), oid, 0);
        for (uint32_t file = (oid - 1) * perFolder + 1; file <= oid * perFolder; ++file)
            folder.AddFile(file);
        Put(folders, oid, folder);
    }
    groups.Attach(QStringLiteral("b4ttqc4"), false, &db);
    const uint32_t perCategory = Files / Categories;
    // Category i holds the files i x 1,000 + 1 to (i + 1) x 1,000, so the first, with oid 2, holds
    // 1 to 1,000 and the last ends at 1,000,000.
    for (uint32_t i = 0; i < Categories; ++i) {
        CTQGroup group(FirstCategory + i);
        group.Name() = QStringLiteral("Category %1").arg(i);
        for (uint32_t file = i * perCategory + 1; file <= (i + 1) * perCategory; ++file)
            group.Images().Set(file, 1);
        Put(groups, group.Oid(), group);
    }
    // The records went straight into the tables, so the header's last oids are filled in by hand
    // to match them; the last group is 2 + 1,000 - 1 = 1001.
    STQCatalogHeader stored;
    stored.LastFileOID = Files;
    stored.LastFolderOID = Folders;
    stored.LastGroupOID = FirstCategory + Categories - 1;
    unsigned char bytes[STQCatalogHeader::StoredSize];
    stored.ToBytes(bytes);
    header.Attach(QStringLiteral("b4ttqc1"), false, &db);
    header.Set(1, bytes, sizeof bytes, true);
    transaction.Commit();
}

// The database, made once and opened for the whole process.
CTQEngine& Engine() {
    // The folder is declared before the engine because statics are destroyed in reverse order: the
    // engine goes first, and then the folder with its database is removed.
    static QTemporaryDir dir;
    static CTQEngine engine;
    static const bool opened = [] {
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath(QStringLiteral("selftest.tqd4"));
        WriteDatabase(info.Path);
        return engine.Open(info, nullptr, 0) == 10001;
    }();
    // The function returns a reference and has no way to report a failure, so the process stops
    // here.
    if (!opened)
        std::abort();
    return engine;
}

// Turns the growth in kB into bytes per file: 100,000 kB would be 102.4 bytes.
void Report(benchmark::State& state, int64_t peakKb) {
    state.SetItemsProcessed(int64_t(state.iterations()) * Files);
    state.counters["peak_bytes_per_file"] = double(peakKb) * 1024 / Files;
}

void BM_SelfTest(benchmark::State& state) {
    // Called ahead of the loop, so that writing and opening the database are not timed.
    CTQEngine& engine = Engine();
    int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int64_t before = ResetPeak();
        CTQMemFile report(false, 0, 0);
        uint32_t errors = 0;
        state.ResumeTiming();
        if (engine.SelfTest(&report, errors, nullptr, 0) != 10001 || errors != 0)
            state.SkipWithError("self test failed");
        state.PauseTiming();
        // The size before the run is subtracted, which leaves out the memory already resident
        // then. Each iteration overwrites the value, so the last one is reported.
        peak = StatusKb("VmHWM:") - before;
        state.ResumeTiming();
    }
    Report(state, peak);
}

void BM_PlainKeyPass(benchmark::State& state) {
    CTQEngine& engine = Engine();
    const CTQCatalog& catalog = engine.Catalog();
    CTQBlobStore thumbs, files, folders;
    thumbs.Attach(QStringLiteral("b4ttqt3"), false, engine.DB());
    files.Attach(QStringLiteral("b4ttqc3"), false, engine.DB());
    folders.Attach(QStringLiteral("b4ttqc2"), false, engine.DB());
    int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int64_t before = ResetPeak();
        state.ResumeTiming();
        // Declared inside the timed part, so that filling the key lists counts towards both the
        // time and the peak.
        std::vector<uint32_t> fileKeys, folderKeys, thumbKeys;
        files.GetOids(fileKeys);
        folders.GetOids(folderKeys);
        thumbs.GetOids(thumbKeys);
        // The binary searches below need these two lists sorted; the file keys are only walked
        // through.
        std::sort(folderKeys.begin(), folderKeys.end());
        std::sort(thumbKeys.begin(), thumbKeys.end());
        uint32_t problems = 0;
        for (uint32_t oid : fileKeys) {
            const CTQCatFile* file = catalog.GetFile(oid);
            // A missing file ends the expression before its properties are read. The result is a
            // bool, so a file adds at most 1 even when both its folder and its thumbnail are
            // missing.
            problems += !file ||
                        !std::binary_search(folderKeys.begin(), folderKeys.end(), file->Properties().FolderOid) ||
                        !std::binary_search(thumbKeys.begin(), thumbKeys.end(), oid);
        }
        // The count is checked as well, because an empty or short key list would pass with no
        // problems found.
        if (problems != 0 || fileKeys.size() != Files)
            state.SkipWithError("pass failed");
        state.PauseTiming();
        peak = StatusKb("VmHWM:") - before;
        state.ResumeTiming();
    }
    Report(state, peak);
}

} // namespace

BENCHMARK(BM_SelfTest)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainKeyPass)->Unit(benchmark::kMillisecond)->Iterations(3);
