// Deletions made outside the program, applied from the receiver's queue by a document over
// a database of 1,000,000 files, against the same removals called on its engine directly;
// and the document's quick rescan of an unchanged tree of 100,000 files in that database
// against the engine's scan of the same tree. The tree holds 100 folders of 1,000 files:
// the catalog stores a folder's whole record at each file it adds, so one folder of
// 100,000 files takes hours to scan in the first place.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "ImgFixtures.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "foundation/ShellNotifyHandler.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <QFile>
#include <memory>
#include <unistd.h>

namespace {

constexpr uint32_t Folders = 10000;
constexpr uint32_t FilesPerFolder = 100;
constexpr uint32_t Deletes = 500;
constexpr int TreeFolders = 100;
constexpr int TreeFolderFiles = 1000;
constexpr int FolderFiles = TreeFolders * TreeFolderFiles;

// The database (its folders are not on disk, so every file counts as deleted) opened as a
// document with its change receiver, the documents' clock moved by hand.
struct SDocumentHost {
    SDocumentHost() {
        app.SetSettings(std::make_unique<CSettings>());
        auto made = std::make_unique<TQMultiDocTemplate>(
            129, u"Database"_qs, [] { return std::make_unique<CTavoraDoc>(); },
            [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<TQView>(); });
        TQMultiDocTemplate* databases = made.get();
        app.AddDocTemplate(std::move(made));
        CTavoraDoc::Services().TickCount = [this] { return tick; };
        info = MakeSettledBigCatalog(dir, Folders, FilesPerFolder);
        document = static_cast<CTavoraDoc*>(databases->OpenDocumentFile(info.Path, false));
        if (document)
            document->CreateShellNotifyHandler();
    }
    // The next files of the database that are still in it, folder by folder.
    std::vector<uint32_t> NextFiles(uint32_t count) {
        std::vector<uint32_t> files;
        CTQWinEngine& engine = *document->GetWinEngine();
        while (files.size() < count && nextFolder < folders.size()) {
            std::vector<uint32_t> inFolder;
            engine.GetFolderFiles(folders[nextFolder++], inFolder, false);
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        }
        files.resize(std::min<size_t>(files.size(), count));
        return files;
    }
    void LoadFolders() { document->GetWinEngine()->GetFolders(folders); }

    QApplication& qt = BenchApplication();
    CTavoraApp app;
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    CTavoraDoc* document = nullptr;
    uint32_t tick = 1;
    std::vector<uint32_t> folders;
    size_t nextFolder = 0;
};

SDocumentHost& Host() {
    static SDocumentHost host;
    if (host.folders.empty() && host.document)
        host.LoadFolders();
    return host;
}

void BM_ShellEventDeletes(benchmark::State& state) {
    SDocumentHost& host = Host();
    CShellNotifyHandler* handler = host.document ? host.document->GetShellNotifyHandler() : nullptr;
    if (!handler) {
        state.SkipWithError("no document");
        return;
    }
    CTQWinEngine& engine = *host.document->GetWinEngine();
    for (auto _ : state) {
        state.PauseTiming();
        for (const uint32_t file : host.NextFiles(Deletes)) {
            SShellNotifyEvent e;
            e.event = ShellNotifyCode::Delete;
            CTQURI address;
            engine.GetFileURI(file, address);
            e.path = address.WindowsPath();
            e.fileOid = file;
            engine.GetFileFolder(file, e.folderOid);
            handler->AddEvent(e);
        }
        host.tick += 30001;
        state.ResumeTiming();
        host.document->ProcessShellEvents();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Deletes);
}
BENCHMARK(BM_ShellEventDeletes)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_EngineRemoveFile(benchmark::State& state) {
    SDocumentHost& host = Host();
    if (!host.document) {
        state.SkipWithError("no document");
        return;
    }
    CTQWinEngine& engine = *host.document->GetWinEngine();
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<uint32_t> files = host.NextFiles(Deletes);
        state.ResumeTiming();
        for (const uint32_t file : files)
            benchmark::DoNotOptimize(engine.RemoveFile(file));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Deletes);
}
BENCHMARK(BM_EngineRemoveFile)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// One small JPEG linked 100,000 times into a tree, scanned into the database once.
struct SBigFolder {
    explicit SBigFolder(CTQWinEngine& engine) {
        path = dir.filePath(u"big"_qs);
        QDir().mkpath(path);
        const QString first = path + u"/f0.jpg"_qs;
        QFile out(first);
        out.open(QIODevice::WriteOnly);
        out.write(fixtures::MakeJpeg(fixtures::Pattern(64, 48)));
        out.close();
        const QByteArray source = QFile::encodeName(first);
        for (int f = 0; f < TreeFolders; ++f) {
            const QString folder = path + QStringLiteral("/%1").arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < TreeFolderFiles; ++i)
                ::link(source.constData(), QFile::encodeName(folder + QStringLiteral("/f%1.jpg").arg(i)).constData());
        }
        QFile::remove(first);
        scanned = engine.ScanFolder(path, {u"*.jpg"_qs}, {}, CTQWinEngine::ScanSubFolders, nullptr, 0);
    }
    QTemporaryDir dir;
    QString path;
    uint32_t scanned = 0;
};

SBigFolder* BigFolder() {
    SDocumentHost& host = Host();
    if (!host.document)
        return nullptr;
    static SBigFolder folder(*host.document->GetWinEngine());
    return folder.scanned == 10001 ? &folder : nullptr;
}

void BM_RescanUnchangedTree100k(benchmark::State& state) {
    SBigFolder* folder = BigFolder();
    if (!folder) {
        state.SkipWithError("no folder");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Host().document->RescanFolder(folder->path, true, false));
    state.SetItemsProcessed(int64_t(state.iterations()) * FolderFiles);
}
BENCHMARK(BM_RescanUnchangedTree100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ScanFolderUnchangedTree100k(benchmark::State& state) {
    SBigFolder* folder = BigFolder();
    if (!folder) {
        state.SkipWithError("no folder");
        return;
    }
    CTQWinEngine& engine = *Host().document->GetWinEngine();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine.ScanFolder(folder->path, {u"*.jpg"_qs}, {}, CTQWinEngine::ScanSubFolders, nullptr, 0));
    state.SetItemsProcessed(int64_t(state.iterations()) * FolderFiles);
}
BENCHMARK(BM_ScanFolderUnchangedTree100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
