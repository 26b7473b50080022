// The document's commands over many files against the bare work they are built on, in the
// same run: the rating of 100,000 files with deferred XMP writes against the XMP object's
// SetRank of the same files in one transaction; the refresh of their XMP cache against
// the XMP object's LoadFile of each, in one transaction and committed as the refresh
// commits; the bookmarks of 1,000,000 files against a bit-set union of them (and the
// engine's store of that union).
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "ImgFixtures.h"
#include "SQLiteTransaction.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQURI.h"
#include "TQXMP.h"
#include "document/TavoraDoc.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr uint32_t Folders = 100;
constexpr uint32_t FilesPerFolder = 1000;
constexpr uint32_t Bookmarked = 1000000;

QByteArray RatedJpeg() {
    fixtures::SJpegOptions options;
    options.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                  "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt>"
                  "<rdf:li xml:lang=\"x-default\">Bench</rdf:li></rdf:Alt></dc:title>"
                  "</rdf:Description></rdf:RDF></x:xmpmeta>";
    return fixtures::MakeJpeg(fixtures::Pattern(16, 16), options);
}

// 100,000 catalogued files on disk: each folder's files are hard links to one JPEG with
// XMP of its own.
struct SBenchDatabase {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/tavora4_xmp_XXXXXX")};
    CTQEngine::STQCreateInfo info;
    std::vector<uint32_t> oids;

    SBenchDatabase() {
        const QString root = dir.filePath(u"photos"_qs);
        const QByteArray jpeg = RatedJpeg();
        for (uint32_t f = 1; f <= Folders; ++f) {
            const QString folder = root + u'/' + QString::number(f);
            QDir().mkpath(folder);
            const QString source = dir.filePath(QStringLiteral("source%1.jpg").arg(f));
            QFile file(source);
            if (file.open(QIODevice::WriteOnly))
                file.write(jpeg);
            file.close();
            for (uint32_t i = 0; i < FilesPerFolder; ++i)
                ::link(QFile::encodeName(source).constData(),
                       QFile::encodeName(folder + u'/' + BenchFileName(i)).constData());
        }
        info = MakeBigCatalog(dir, Folders, FilesPerFolder, [](uint32_t, uint32_t i) { return BenchFileName(i); },
                              root);
        // The folders get the medium of the volume they are on, as a folder the engine adds.
        CTQWinEngine engine;
        engine.Open(info);
        const QString probePath = dir.filePath(u"probe"_qs);
        QDir().mkpath(probePath);
        CTQFolder probe;
        engine.AddFolder(CTQURI(probePath + u'/', true), probe);
        for (uint32_t f = 1; f <= Folders; ++f) {
            CTQFolder folder;
            engine.GetFolder(f, folder);
            folder.MediaID() = probe.MediaID();
            folder.MediaSerial() = probe.MediaSerial();
            engine.SetFolder(folder);
        }
        engine.Close();
        for (uint32_t oid = 1; oid <= Folders * FilesPerFolder; ++oid)
            oids.push_back(oid);
    }
};

// The application with deferred XMP writes and the database open as a document.
struct SDocumentHost {
    SDocumentHost() {
        auto settings = std::make_unique<CSettings>();
        settings->Data.AsyncXMPUpdates = 1;
        app.SetSettings(std::move(settings));
        auto made = std::make_unique<TQMultiDocTemplate>(
            129, u"Database"_qs, [] { return std::make_unique<CTavoraDoc>(); },
            [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<TQView>(); });
        TQMultiDocTemplate* databases = made.get();
        app.AddDocTemplate(std::move(made));
        // A box would wait for a user: each is told and answered Yes.
        TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t) {
            if (boxes++ == 0)
                fprintf(stderr, "%s\n", qPrintable(text));
            return IDYES;
        });
        document = static_cast<CTavoraDoc*>(databases->OpenDocumentFile(Database().info.Path, false));
        // The cache holds every file once before any run.
        if (document)
            document->RefreshXMPCache({SXMPCacheRequest::FileList, Database().oids});
    }
    static const SBenchDatabase& Database() {
        static const SBenchDatabase database;
        return database;
    }

    QApplication& qt = BenchApplication();
    CTavoraApp app;
    CTavoraDoc* document = nullptr;
    int boxes = 0;
};

SDocumentHost& Host() {
    static SDocumentHost host;
    return host;
}

// The open document, or null with the benchmark skipped.
CTavoraDoc* Document(benchmark::State& state) {
    CTavoraDoc* document = Host().document;
    if (!document)
        state.SkipWithError("open failed");
    return document;
}

// Each run gives every file a rating other than the one before.
int32_t NextRating() {
    static int32_t rating = 0;
    return rating = rating % 5 + 1;
}

void BM_DocumentSetRating100k(benchmark::State& state) {
    CTavoraDoc* document = Document(state);
    if (!document)
        return;
    for (auto _ : state)
        document->SetRating(SDocumentHost::Database().oids, NextRating(), false);
    state.counters["files"] = double(SDocumentHost::Database().oids.size());
    state.counters["boxes"] = Host().boxes;
}
BENCHMARK(BM_DocumentSetRating100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_XMPSetRank100k(benchmark::State& state) {
    CTavoraDoc* document = Document(state);
    if (!document)
        return;
    CTQXMP& xmp = *document->GetXMP();
    for (auto _ : state) {
        const int32_t rating = NextRating();
        CSQLiteTransaction transaction(document->m_WinEngine.DB(), true);
        transaction.BeginTrans();
        for (uint32_t oid : SDocumentHost::Database().oids)
            xmp.SetRank(oid, rating);
        transaction.Commit();
    }
}
BENCHMARK(BM_XMPSetRank100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_DocumentRefreshXMPCache100k(benchmark::State& state) {
    CTavoraDoc* document = Document(state);
    if (!document)
        return;
    for (auto _ : state)
        document->RefreshXMPCache({SXMPCacheRequest::FileList, SDocumentHost::Database().oids});
}
BENCHMARK(BM_DocumentRefreshXMPCache100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The same loads, with the same options (the file read), in one transaction (argument 0),
// and committed as the refresh commits them, after the 102nd file and every 101 files
// after (argument 1): the share of the refresh's time that its commits take.
void BM_XMPLoadFile100k(benchmark::State& state) {
    CTavoraDoc* document = Document(state);
    if (!document)
        return;
    CTQXMP& xmp = *document->GetXMP();
    const bool committed = state.range(0) != 0;
    for (auto _ : state) {
        const uint32_t options = xmp.LoadOptions;
        xmp.LoadOptions |= CTQXMP::eLoadReadFile;
        CSQLiteTransaction transaction(document->m_WinEngine.DB(), true);
        transaction.BeginTrans();
        int processed = 0;
        for (uint32_t oid : SDocumentHost::Database().oids) {
            xmp.LoadFile(oid, nullptr, nullptr);
            if (committed && processed > 100) {
                transaction.Commit();
                transaction.BeginTrans();
                processed = 0;
            }
            ++processed;
        }
        transaction.Commit();
        xmp.LoadOptions = options;
    }
}
BENCHMARK(BM_XMPLoadFile100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

std::vector<uint32_t> BookmarkedFiles() {
    std::vector<uint32_t> oids;
    for (uint32_t oid = 1; oid <= Bookmarked; ++oid)
        oids.push_back(oid);
    return oids;
}

// Each run sets the bookmarks of all or, all being set, takes them away.
void BM_DocumentSetBookmarks1M(benchmark::State& state) {
    CTavoraDoc* document = Document(state);
    if (!document)
        return;
    const std::vector<uint32_t> oids = BookmarkedFiles();
    for (auto _ : state)
        document->SetBookmarks(oids);
}
BENCHMARK(BM_DocumentSetBookmarks1M)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// The bare union (argument 0), and the union stored by the engine as the command stores
// it (argument 1): the store's share of the command.
void BM_BitVectorUnion1M(benchmark::State& state) {
    CTavoraDoc* document = Document(state);
    if (!document)
        return;
    const std::vector<uint32_t> oids = BookmarkedFiles();
    const bool store = state.range(0) != 0;
    for (auto _ : state) {
        CBitVector bookmarks = document->m_WinEngine.Bookmarks();
        bookmarks |= CBitVector(oids);
        if (store)
            document->m_WinEngine.SetBookmarks(bookmarks);
        benchmark::DoNotOptimize(bookmarks.Count());
    }
}
BENCHMARK(BM_BitVectorUnion1M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace
