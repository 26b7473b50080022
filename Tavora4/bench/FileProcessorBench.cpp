// The file processor over a database of 1,000,000 files (10,000 folders of 100) with two
// real folders added: a move of 10,000 files with their 10,000 sidecars between them
// against the accessor's moves of the same 20,000 files alone; a delete of the same into
// a trash that renames into a folder against those renames alone; and the pairs made for
// 10,000 and 100,000 files with sidecars (folders of 1,000) against one listing of their
// folders.
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQThumb.h"
#include "document/FileProcessor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr uint32_t Folders = 10000;
constexpr uint32_t FilesPerFolder = 100;
constexpr int MovedFiles = 10000;
constexpr int ListedFolderFiles = 1000;
using FP = CFileProcessor;

// Pads the number to six digits: Name(42) is "f000042.jpg". Sidecar() gives the same stem for the
// same number, which is what makes the two files a pair.
QString Name(int i) { return QStringLiteral("f%1.jpg").arg(i, 6, 10, QChar(u'0')); }
QString Sidecar(int i) { return QStringLiteral("f%1.xmp").arg(i, 6, 10, QChar(u'0')); }

// The database with two indexed folders "a" and "b" on disk and the folders of the
// listing benchmark, made once; the files recorded in them.
struct SProcessorData {
    SProcessorData() {
        info = MakeSettledBigCatalog(dir, Folders, FilesPerFolder);
        // The closing slash matters, since file names are appended to this string directly.
        trash = dir.filePath(u"trash/"_qs);
        QDir().mkpath(trash);
    }
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    QString a, b, trash;
    // Zero means the folder has not been added yet; the first host fills both in and later hosts
    // reuse them.
    uint32_t aOid = 0, bOid = 0;
    // Counts up across all hosts, so each trashed file gets a new name. QFile::rename refuses a
    // target that exists, and a reused number could make it fail.
    int trashed = 0;
    std::vector<uint32_t> moved;
    std::vector<QString> listedFolders;
    // Filled folder by folder in the order of listedFolders: the files of listedFolders[k] stand
    // at k * 1000 to k * 1000 + 999.
    std::vector<uint32_t> listed;
};

SProcessorData& Data() {
    // Outlives the hosts, which are built anew for each run of a benchmark, so the costly database
    // and the files on disk are made once.
    static SProcessorData data;
    return data;
}

// The program around the database opened as a document, for one benchmark; its trash
// renames into the data's trash folder.
struct SProcessorHost {
    SProcessorHost() : data(Data()) {
        host.app.LoadFileLinks();
        document = host.Open(data.info.Path);
        engine = document->GetWinEngine();
        if (data.aOid == 0) {
            data.a = AddFolder(u"a"_qs, data.aOid);
            data.b = AddFolder(u"b"_qs, data.bOid);
        }
        // The function captures this host, so it may be called only while the host exists. It
        // hands back the result of the rename as the outcome of the trashing.
        engine->FileSys().SetTrash([this](const QString& path) {
            return QFile::rename(path, data.trash + QString::number(++data.trashed));
        });
    }
    // Creates the folder on disk before adding it to the database, writes its id to oid and
    // returns the path with a closing slash, as Fill() and the benchmarks need it.
    QString AddFolder(const QString& name, uint32_t& oid) {
        const QString path = data.dir.filePath(name) + u'/';
        QDir().mkpath(path);
        CTQFolder folder;
        engine->AddFolder(CTQURI(path, true), folder);
        oid = folder.Oid();
        return path;
    }
    // Writes count files with sidecars into the folder and records the files.
    std::vector<uint32_t> Fill(const QString& folder, uint32_t folderOid, int count) {
        std::vector<uint32_t> oids;
        oids.reserve(size_t(count));
        CTQEngine& core = *engine;
        // Begun once before the loop, so the inserts share a transaction instead of each paying
        // for a commit of its own.
        CSQLiteTransaction transaction(engine->DB(), true);
        transaction.BeginTrans();
        // One made-up thumbnail and one shape record serve all the files, since the pictures
        // written below are empty and offer nothing to compute them from.
        CTQThumb thumb;
        const unsigned char pixels[] = {1, 2, 3, 4};
        thumb.Create(160, 120, 1, sizeof pixels, pixels);
        STQDBRec_3 shape;
        std::memset(static_cast<void*>(&shape), 7, sizeof shape);
        for (int i = 0; i < count; ++i) {
            // Opening for writing creates an empty file, and the temporary closes it at the end of
            // the statement. With no content, a move or rename costs only the work on names.
            QFile(folder + Name(i)).open(QIODevice::WriteOnly);
            QFile(folder + Sidecar(i)).open(QIODevice::WriteOnly);
            CTQCatFile file(0, Name(i), folderOid);
            core.AddFile(file, thumb, shape);
            oids.push_back(file.Oid());
        }
        return oids;
    }
    // The 10,000 files of "a", recorded anew when a delete took them.
    const std::vector<uint32_t>& Moved() {
        // An empty list is the signal to write and record the files again. The result refers to
        // data.moved itself, so clearing that list empties what a caller holds by reference.
        if (data.moved.empty())
            data.moved = Fill(data.a, data.aOid, MovedFiles);
        return data.moved;
    }
    // Folders of 1,000 files with sidecars, as many as asked, made once.
    const std::vector<uint32_t>& Listed(int folders) {
        // Adds only the folders still lacking: after a call for 10, a call for 100 makes 90 more.
        // The list never shrinks, so it can hold more files than the caller asked for.
        while (int(data.listedFolders.size()) < folders) {
            uint32_t oid = 0;
            data.listedFolders.push_back(AddFolder(u"list%1"_qs.arg(data.listedFolders.size()), oid));
            const std::vector<uint32_t> files = Fill(data.listedFolders.back(), oid, ListedFolderFiles);
            data.listed.insert(data.listed.end(), files.begin(), files.end());
        }
        return data.listed;
    }

    SProcessorData& data;
    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CTQWinEngine* engine = nullptr;
};

// Moves every file of one folder into the other on disk only.
void MoveAllOnDisk(const QString& from, const QString& to) {
    // The names are listed in full before the first rename, so the moves do not disturb the
    // iteration. Both paths need their closing slash.
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::rename(from + name, to + name);
}

void BM_ProcessorMoveWithSidecars(benchmark::State& state) {
    SProcessorHost h;
    const std::vector<uint32_t>& files = h.Moved();
    for (auto _ : state) {
        FP processor(FP::FP_MOVE | FP::FP_NOPROMPT, h.engine, nullptr, h.document);
        processor.AddFiles(files, h.data.b);
        benchmark::DoNotOptimize(processor.Run());
        // The way back goes through the processor too, untimed, so that the next pass and the
        // later benchmarks start with the files in "a".
        state.PauseTiming();
        FP back(FP::FP_MOVE | FP::FP_NOPROMPT, h.engine, nullptr, h.document);
        back.AddFiles(files, h.data.a);
        back.Run();
        state.ResumeTiming();
    }
    // Each picture and its sidecar count as two items, 20,000 a pass, though only the pictures are
    // handed to the processor.
    state.SetItemsProcessed(state.iterations() * MovedFiles * 2);
}
BENCHMARK(BM_ProcessorMoveWithSidecars)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AccessorMovesAlone(benchmark::State& state) {
    SProcessorHost h;
    // Called for its effect: it makes sure the files are on disk in "a".
    h.Moved();
    CTQFileSystemAccessor& files = h.engine->FileSys();
    for (auto _ : state) {
        for (int i = 0; i < MovedFiles; ++i) {
            files.MoveFileW(CTQURI(h.data.a + Name(i), false), CTQURI(h.data.b + Name(i), false), false);
            files.MoveFileW(CTQURI(h.data.a + Sidecar(i), false), CTQURI(h.data.b + Sidecar(i), false), false);
        }
        state.PauseTiming();
        // Renaming on disk is enough here, because it returns the files to the folder under which
        // Fill() recorded them.
        MoveAllOnDisk(h.data.b, h.data.a);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * MovedFiles * 2);
}
BENCHMARK(BM_AccessorMovesAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ProcessorDeleteWithSidecars(benchmark::State& state) {
    SProcessorHost h;
    for (auto _ : state) {
        state.PauseTiming();
        // A copy taken while the clock stands still, as Moved() may have to write 20,000 files and
        // record half of them first.
        const std::vector<uint32_t> files = h.Moved();
        state.ResumeTiming();
        FP processor(FP::FP_DELETE | FP::FP_NOPROMPT, h.engine, nullptr, h.document);
        processor.AddFiles(files);
        benchmark::DoNotOptimize(processor.Run());
        state.PauseTiming();
        // removeRecursively() deletes the folder itself as well, so both the trash and "a" must be
        // made again before files can go into them.
        QDir(h.data.trash).removeRecursively();
        QDir().mkpath(h.data.trash);
        QDir(h.data.a).removeRecursively();
        QDir().mkpath(h.data.a);
        // Makes the next call of Moved() fill "a" again; without this it would return ids of files
        // that are gone from disk.
        h.data.moved.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * MovedFiles * 2);
}
BENCHMARK(BM_ProcessorDeleteWithSidecars)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TrashRenamesAlone(benchmark::State& state) {
    SProcessorHost h;
    h.Moved();
    for (auto _ : state) {
        // Numbers the targets from 1 in each pass, so picture i becomes 2i + 1 and its sidecar 2i
        // + 2: the last pair, i = 9999, gets 19999 and 20000. The untimed loop finds them again by
        // the same sums.
        int n = 0;
        for (int i = 0; i < MovedFiles; ++i) {
            QFile::rename(h.data.a + Name(i), h.data.trash + QString::number(++n));
            QFile::rename(h.data.a + Sidecar(i), h.data.trash + QString::number(++n));
        }
        state.PauseTiming();
        for (int i = 0; i < MovedFiles; ++i) {
            QFile::rename(h.data.trash + QString::number(2 * i + 1), h.data.a + Name(i));
            QFile::rename(h.data.trash + QString::number(2 * i + 2), h.data.a + Sidecar(i));
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * MovedFiles * 2);
}
BENCHMARK(BM_TrashRenamesAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ProcessorAddItemsWithSidecars(benchmark::State& state) {
    SProcessorHost h;
    const int folders = int(state.range(0)) / ListedFolderFiles;
    h.Listed(folders);
    // Cut to the size asked for, since the shared list may already hold the files of a larger run.
    const std::vector<uint32_t> files(h.data.listed.begin(), h.data.listed.begin() + state.range(0));
    for (auto _ : state) {
        // Run() is never called, so nothing is copied; the time is that of building the processor
        // and adding the files.
        FP processor(FP::FP_COPY, h.engine, nullptr, h.document);
        benchmark::DoNotOptimize(processor.AddFiles(files, h.data.b));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProcessorAddItemsWithSidecars)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_FolderListingAlone(benchmark::State& state) {
    SProcessorHost h;
    const int folders = int(state.range(0)) / ListedFolderFiles;
    h.Listed(folders);
    for (auto _ : state) {
        size_t seen = 0;
        for (int i = 0; i < folders; ++i) {
            // Hidden and system files are listed as well. Each folder yields 2,000 entries, a
            // picture and a sidecar for each number.
            QDirIterator entries(h.data.listedFolders[size_t(i)], QDir::Files | QDir::Hidden | QDir::System);
            while (entries.hasNext()) {
                entries.next();
                // Adding up the name lengths makes the loop fetch each name and gives a result
                // that depends on all of them.
                seen += size_t(entries.fileName().size());
            }
        }
        benchmark::DoNotOptimize(seen);
    }
    // Counts pictures alone, as the benchmark above does, so the two rates compare directly:
    // 10,000 items stand for 20,000 entries.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FolderListingAlone)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
