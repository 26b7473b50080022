// What the database document's answers to the engine's changes cost: a scan of 1,000
// generated photographs into a new database with no one told, against the same scan told
// to the document with a recording view, inside a bulk change (actions 13 and 14); and
// beside a large result set: 10,000 file removals by the engine inside a bulk change with
// a 1,000,000-item result held, against the same removals with an empty result list; and
// a rename of a folder holding 1,000 of the 1,000,000 items, against re-reading those
// 1,000 alone.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "ImgFixtures.h"
#include "RecordingView.h"
#include "TQImgEngine.h"
#include "TQProfile.h"
#include "TQCatFile.h"
#include "TQEngineNotification.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "TQURI.h"
#include "document/TavoraDoc.h"
#include "shell/ResultHistory.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t Items = 1000000;
constexpr uint32_t Removals = 10000;
constexpr uint32_t Folders = 1000;
constexpr uint32_t PerFolder = Items / Folders;

constexpr int ScanFolders = 10;
constexpr int ScanFiles = 1000;
constexpr unsigned ScanWorkers = 4;

// The photographs, written once.
const QTemporaryDir& Photographs() {
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int i = 0; i < ScanFiles; ++i) {
            const QString folder = dir.filePath(QStringLiteral("shots/%1").arg(i % ScanFolders));
            QDir().mkpath(folder);
            QImage image = fixtures::Pattern(640, 480);
            image.setPixel(i % 640, 0, qRgb(i % 256, 0, 0));
            QFile file(folder + QStringLiteral("/img%1.jpg").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(fixtures::MakeJpeg(image));
        }
        return true;
    }();
    static_cast<void>(made);
    return dir;
}

struct DocumentHost {
    DocumentHost() { app.SetSettings(std::make_unique<CSettings>()); }
    QApplication& qt = BenchApplication();
    CTavoraApp app;
};

uint32_t ScanInto(CTQWinEngine& engine, const QTemporaryDir& db) {
    CTQEngine::STQCreateInfo info;
    info.Path = db.filePath(u"scan.tqd4"_qs);
    engine.Create(info, {}, QString());
    engine.SetScanWorkers(ScanWorkers);
    return engine.ScanFolder(Photographs().filePath(u"shots"_qs), {u"*.jpg"_qs}, {},
                             CTQWinEngine::ScanSubFolders, nullptr, 0);
}

void BM_ScanToldToTheDocument(benchmark::State& state) {
    const bool told = state.range(0) != 0;
    DocumentHost host;
    Photographs();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir db;
        CTQProfile::SetFile(db.filePath(u"Tavora4.conf"_qs));
        auto document = std::make_unique<CTavoraDoc>();
        CTQWinEngine plain;
        plain.SetImageEngine(&host.app.GetImgEngine());
        RecordingView view;
        view.SetDocument(document.get());
        state.ResumeTiming();
        uint32_t code = 0;
        if (told) {
            const CTavoraDoc::UpdateBracket bracket(*document);
            code = ScanInto(document->m_WinEngine, db);
        } else {
            code = ScanInto(plain, db);
        }
        state.PauseTiming();
        if (code != 10001)
            state.SkipWithError("scan failed");
        // The document goes before its view, so that the view's going closes nothing.
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ScanFiles);
    state.SetLabel(told ? "document, receiver and view told" : "no one told");
}
BENCHMARK(BM_ScanToldToTheDocument)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

int Notify(CTavoraDoc& document, uint32_t code, uint32_t oid, const QString& text = {}) {
    STQEngineNotification record;
    record.Code = CTQWinEngine::CBObjectChanged;
    record.Value1 = code;
    record.ProgressValue = code;
    record.Value2 = oid;
    record.Text = text;
    return document.HandleEngineNotification(record, nullptr);
}

// One item per file, its folder the file's thousand; every tenth item with one match.
const CTQResultSet& BigResult() {
    static const CTQResultSet set = [] {
        CTQResultSet made;
        auto& items = made.Properties().Entries;
        items.resize(Items);
        for (uint32_t i = 0; i < Items; ++i) {
            items[i].Number = i + 1;
            items[i].Original.Oid = i + 1;
            items[i].Original.FolderOid = i / PerFolder + 1;
            if (i % 10 == 0)
                items[i].Matches.push_back({(i + 7) % Items + 1, (i + 7) % Items / PerFolder + 1, 90.0});
        }
        return made;
    }();
    return set;
}

// The engine removes 10,000 files of a catalog of 100 folders of 100, each removal told
// to the document, whose result list holds the 1,000,000 items or nothing.
void BM_RemovalsInABulkChange(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    DocumentHost host;
    const CTQResultSet& big = BigResult();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CTavoraDoc document;
        document.m_WinEngine.Open(MakeBigCatalog(dir, 100, Removals / 100));
        std::vector<uint32_t> files;
        document.m_WinEngine.GetFolders(files);
        std::vector<uint32_t> removed;
        for (uint32_t folder : files) {
            std::vector<uint32_t> in;
            document.m_WinEngine.GetFolderFiles(folder, in, false);
            removed.insert(removed.end(), in.begin(), in.end());
        }
        if (held)
            document.AddResultEntry(u"found"_qs, big, CTQSelector());
        state.ResumeTiming();
        {
            const CTavoraDoc::UpdateBracket bracket(document);
            for (uint32_t file : removed)
                document.m_WinEngine.RemoveFile(file);
        }
        state.PauseTiming();
        if (removed.size() != Removals)
            state.SkipWithError("catalog not made");
        document.m_WinEngine.Close();
        state.ResumeTiming();
    }
    state.SetLabel(held ? "1,000,000 items held" : "no result held");
}
BENCHMARK(BM_RemovalsInABulkChange)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The catalog of 1,000 folders of 1,000 files and one result of all its files with their
// addresses and records, made once; the files of the middle folder are the renamed ones.
struct SRenameData {
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    CTQResultSet set;
    std::vector<uint32_t> renamed;
    QString previous;
};

const SRenameData& RenameData() {
    static SRenameData data;
    static const bool made = [] {
        data.info = MakeBigCatalog(data.dir, Folders, PerFolder);
        CTQWinEngine engine;
        engine.Open(data.info);
        auto& items = data.set.Properties().Entries;
        items.reserve(Items);
        std::vector<uint32_t> files;
        for (uint32_t folder = 1; folder <= Folders; ++folder) {
            files.clear();
            engine.GetFolderFiles(folder, files, false);
            for (uint32_t file : files) {
                STQResultSetEntry& item = items.emplace_back();
                item.Number = uint32_t(items.size());
                item.Original.Oid = file;
                item.Original.FolderOid = folder;
                engine.GetFileURI(file, item.Original.URI);
                engine.GetFile(file, item.File);
                if (folder == Folders / 2)
                    data.renamed.push_back(file);
            }
        }
        CTQFolder folder;
        engine.GetFolder(Folders / 2, folder);
        data.previous = folder.URI().WindowsPath();
        return true;
    }();
    static_cast<void>(made);
    return data;
}

// The database open in a document that holds the result.
struct RenameHost {
    RenameHost() : data(RenameData()) {
        document.m_WinEngine.Open(data.info);
        document.AddResultEntry(u"all"_qs, data.set, CTQSelector());
    }
    const SRenameData& data;
    DocumentHost host;
    CTavoraDoc document;
};

void BM_FolderRenameOverABigResult(benchmark::State& state) {
    RenameHost host;
    for (auto _ : state)
        Notify(host.document, CTQWinEngine::CBFolderURIChanged, Folders / 2, host.data.previous);
    state.SetLabel(std::to_string(host.data.renamed.size()) + " of " +
                   std::to_string(host.data.set.Properties().Entries.size()) + " items in the folder");
}
BENCHMARK(BM_FolderRenameOverABigResult)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ReReadTheRenamedItemsAlone(benchmark::State& state) {
    RenameHost host;
    CTQWinEngine& engine = host.document.m_WinEngine;
    CTQURI uri;
    CTQCatFile file;
    for (auto _ : state)
        for (uint32_t oid : host.data.renamed) {
            engine.GetFileURI(oid, uri);
            engine.GetFile(oid, file);
            benchmark::DoNotOptimize(file);
        }
}
BENCHMARK(BM_ReReadTheRenamedItemsAlone)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
