// What the database document adds to a search: the CRC search of 1,000 originals through
// HandleSelection over a database of 1,000,000 files (10,000 folders of 100), against one
// SQL query that groups the same files by CRC and size in the same database; the
// duplicate search of one photograph through HandleSelection, against the engine's run
// called directly; and one update pass of the four searches of the selected images with
// 1,000,000 files selected in the view, against the same pass with none.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "DlgPrompt.h"
#include "ImgFixtures.h"
#include "TQCatFile.h"
#include "TQCmdUI.h"
#include "TQFileDescriptor.h"
#include "TQFolder.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultSet.h"
#include "TQSQLite.h"
#include "document/StandInDatabaseView.h"
#include "document/TavoraDoc.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr uint32_t BigFolders = 10000;
constexpr uint32_t PerFolder = 100;
constexpr uint32_t BigFiles = BigFolders * PerFolder;
constexpr uint32_t Originals = 1000;
constexpr int Photos = 300;

using SearchHost = DocumentBenchHost;

// The million-file database, made once.
const QString& BigDatabase() {
    static QTemporaryDir dir;
    static const QString path = MakeBigCatalog(dir, BigFolders, PerFolder).Path;
    return path;
}

// One original of every tenth folder.
std::vector<uint32_t> SpreadOriginals() {
    std::vector<uint32_t> files;
    for (uint32_t i = 0; i < Originals; ++i)
        files.push_back(1 + i * (BigFiles / Originals));
    return files;
}

void BM_CrcSearchThroughTheDocument(benchmark::State& state) {
    SearchHost host;
    CTavoraDoc* document = host.Open(BigDatabase());
    SSelectionRequest request;
    request.Files = SpreadOriginals();
    request.Flags = 2;
    request.Selector = CTavoraDoc::BuildSearchSelector(34218);
    for (auto _ : state)
        document->HandleSelectionForFiles(request);
    state.SetItemsProcessed(state.iterations() * BigFiles);
}
BENCHMARK(BM_CrcSearchThroughTheDocument)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The files' CRC and size as the catalog holds them, in a table of the document's connection.
sqlite3* GroupingTable(CTavoraDoc* document) {
    sqlite3* handle = document->m_WinEngine.DB()->GetInstance();
    sqlite3_exec(handle, "CREATE TEMP TABLE bench_files(oid INTEGER PRIMARY KEY, crc INTEGER, size INTEGER)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(handle, "INSERT INTO bench_files VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    for (uint32_t oid = 1; oid <= BigFiles; ++oid) {
        CTQCatFile file;
        document->m_WinEngine.GetFile(oid, file);
        sqlite3_bind_int64(insert, 1, oid);
        sqlite3_bind_int64(insert, 2, file.Properties().CRC);
        sqlite3_bind_int64(insert, 3, file.Properties().FileSize);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    return handle;
}

void BM_CrcGroupingQuery(benchmark::State& state) {
    SearchHost host;
    sqlite3* db = GroupingTable(host.Open(BigDatabase()));
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT crc, size, COUNT(*) FROM bench_files GROUP BY crc, size HAVING COUNT(*) > 1",
                       -1, &query, nullptr);
    int64_t groups = 0;
    for (auto _ : state) {
        while (sqlite3_step(query) == SQLITE_ROW)
            ++groups;
        sqlite3_reset(query);
    }
    sqlite3_finalize(query);
    benchmark::DoNotOptimize(groups);
    state.SetItemsProcessed(state.iterations() * BigFiles);
}
BENCHMARK(BM_CrcGroupingQuery)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// Photographs of their own, scanned once: bands of colour with a disc, one in ten at half
// the size.
const QString& PhotoDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString photos = dir.filePath(u"photos"_qs);
        QDir().mkpath(photos);
        for (int i = 0; i < Photos; ++i) {
            QImage image(640, 480, QImage::Format_RGB888);
            QPainter painter(&image);
            for (int band = 0; band < 6; ++band)
                painter.fillRect(0, band * 80, 640, 80, QColor::fromHsv((i * 37 + band * 61) % 360, 200, 90 + band * 25));
            painter.setBrush(QColor::fromHsv((i * 53) % 360, 255, 220));
            painter.drawEllipse(QPoint((i * 29) % 640, (i * 17) % 480), 80, 60);
            painter.end();
            QFile file(photos + u"/photo%1.jpg"_qs.arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(fixtures::MakeJpeg(i % 10 == 1 ? image.scaled(320, 240) : image));
        }
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath(u"photos.tqd4"_qs);
        CTQImgEngine images;
        CTQWinEngine engine;
        engine.SetImageEngine(&images);
        engine.Create(info, {}, QString());
        engine.ScanFolder(photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9);
        engine.Close();
        return info.Path;
    }();
    return path;
}

void BM_DuplicateSearch(benchmark::State& state) {
    const bool throughDocument = state.range(0) == 1;
    SearchHost host;
    CTavoraDoc* document = host.Open(PhotoDatabase());
    CTQWinEngine& engine = document->m_WinEngine;
    CBitVector files;
    engine.GetFiles(files);
    STQFileDescriptor original;
    original.Oid = files.FirstSet();
    engine.GetFileFolder(original.Oid, original.FolderOid);
    SSelectionRequest request;
    request.Files = {original.Oid};
    request.Flags = 2;
    request.Selector = CTavoraDoc::BuildSearchSelector(34219);
    for (auto _ : state) {
        if (throughDocument) {
            document->HandleSelectionForFiles(request);
        } else {
            CTQResultSet result;
            bool aborted = false;
            engine.RunSelection({original}, *request.Selector, result, aborted);
            benchmark::DoNotOptimize(result);
        }
    }
}
BENCHMARK(BM_DuplicateSearch)->ArgName("document")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

// One idle pass of the tool bar over the searches that need selected files.
void BM_SearchUpdatePass(benchmark::State& state) {
    SearchHost host;
    CTavoraDoc* document = host.Open(PhotoDatabase());
    StandInDatabaseView* view = SearchHost::View(document);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()))
        host.frame.GetMdiArea()->setActiveSubWindow(frame);
    view->selected.clear();
    if (state.range(0) == 1)
        for (uint32_t oid = 1; oid <= BigFiles; ++oid)
            view->selected.push_back(oid);
    int enabled = 0;
    for (auto _ : state) {
        for (uint32_t id = 34218; id <= 34221; ++id) {
            CCmdUI ui;
            ui.m_nID = id;
            ui.DoUpdate(&host.frame, true);
            enabled += ui.IsEnabled() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(enabled);
    view->selected.clear();
}
BENCHMARK(BM_SearchUpdatePass)->ArgName("selected")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace
