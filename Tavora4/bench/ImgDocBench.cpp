// The image document's steps through a database's files, its saves and its navigation
// list, each beside what it is made of: the engine's decode of the same files, the
// engine's save with its EXIF copy, and a plain copy of the list with a search. Files go
// to /dev/shm when it exists, so the disk's speed does not enter the ratios.
#include "BigThumbDatabase.h"
#include "BigWinCatalog.h"
#include "ImgBenchPhoto.h"
#include "ImgFixtures.h"
#include "TQWinEngine.h"
#include "ImgVarDocument.h"
#include "foundation/TQSaveFormats.h"
#include "imageeditor/TQImgDoc.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <numeric>
#include <unistd.h>

namespace {

// Has to stay kFolders * kPerFolder, because the list holds one oid for each file of the catalog.
constexpr uint32_t kListed = 1000000;
constexpr uint32_t kFolders = 1000;
constexpr uint32_t kPerFolder = 1000;
// The files the steps load: the first folder's thousand, links to a few distinct photos.
constexpr int kDistinct = 10;
constexpr QSize k12MP(4000, 3000);

QString Folder() { return QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath(); }

// A 1,000,000-file catalog whose first folder holds real 12-megapixel JPEGs.
struct SPhotoCatalog {
    // Members are destroyed in reverse order, so the engine goes before the image engine it points
    // to, and the directory is removed last.
    QTemporaryDir dir{Folder() + u"/tavora4_bench_imgdoc-XXXXXX"_qs};
    CTQImgEngine images;
    CTQWinEngine engine;
    ImgVarDocument database{&engine};
    std::vector<int32_t> oids;
    QStringList paths;

    SPhotoCatalog() {
        bigthumbs::Application();
        const QString root = dir.filePath(u"photos"_qs);
        QDir().mkpath(root + u"/1"_qs);
        QStringList distinct;
        for (int i = 0; i < kDistinct; ++i) {
            distinct << dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            QFile file(distinct.back());
            file.open(QIODevice::WriteOnly);
            // Each photo is one pixel wider than the one before, 4000 to 4009, so no two of the
            // ten files are the same.
            file.write(fixtures::MakeJpeg(fixtures::Pattern(k12MP.width() + i, k12MP.height())));
        }
        // Hard links give a thousand names while only ten photos take up space; i = 23 links to
        // photo3.jpg. Links cannot cross file systems, so photos and links both live under dir.
        for (uint32_t i = 0; i < kPerFolder; ++i) {
            paths << root + u"/1/"_qs + BenchFileName(i);
            ::link(QFile::encodeName(distinct[int(i) % kDistinct]).constData(),
                   QFile::encodeName(paths.back()).constData());
        }
        engine.SetImageEngine(&images);
        // The name function ignores the folder number, so the same thousand names recur in each
        // folder. It uses BenchFileName as the links do, which keeps the catalog's names equal to
        // those on disk.
        engine.Open(MakeBigCatalog(dir, kFolders, kPerFolder,
                                   [](uint32_t, uint32_t i) { return BenchFileName(i); }, root));
        oids.resize(kListed);
        // Oids run from 1 to 1,000,000 in order, so oid n sits at index n - 1. The position check
        // and the search for the last element rely on this.
        std::iota(oids.begin(), oids.end(), 1);
    }
};

// Built on first use and shared by the benchmarks, which fetch it before their loops so that
// writing the photos and the catalog is not timed.
SPhotoCatalog& Catalog() {
    static SPhotoCatalog catalog;
    return catalog;
}

// The notifier does nothing, so what the document reports through it costs next to nothing and
// needs no one to answer.
std::unique_ptr<CTQImgDoc> QuietDocument() {
    auto document = std::make_unique<CTQImgDoc>();
    document->SetNotifier([](TQDocument*, int32_t, const QString&) {});
    return document;
}

void BM_ImgDocNext_12MP(benchmark::State& state) {
    SPhotoCatalog& catalog = Catalog();
    auto document = QuietDocument();
    document->SetPathName(catalog.paths.front());
    // The current file is given as an oid, not an index: oid 1 puts the document at index 0, and
    // the first step loads index 1.
    document->SetNavigationList(catalog.oids, 1, &catalog.database);
    for (auto _ : state) {
        // Only the first thousand files exist on disk, so at index 999 the list is set again and
        // stepping resumes from index 0. A run of 250 steps ends at index 250 and does not get
        // there; a longer one would.
        if (document->GetCurrentIndex() + 1 >= int32_t(kPerFolder))
            document->SetNavigationList(catalog.oids, 1, &catalog.database);
        document->Navigate(CTQImgDoc::NavNext);
        if (!document->GetBitmap())
            state.SkipWithError("step failed");
    }
}
BENCHMARK(BM_ImgDocNext_12MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(250)->Repetitions(4);

void BM_LoadImageW_12MP(benchmark::State& state) {
    SPhotoCatalog& catalog = Catalog();
    CTQImgEngine& engine = TavoraApp()->GetImgEngine();
    const CTQImgEngine::SLoadFileInfo load;
    // A step loads at the depth the previous load reported: 24 for these photos.
    constexpr int depth = 24;
    // Starts at 1 and wraps from 999 back to 1, the order in which the document's steps visit the
    // files, so both benchmarks decode the same photos.
    int next = 1;
    for (auto _ : state) {
        CTQImgBitmap bitmap;
        STQImgFileInfo info;
        if (engine.LoadImageW(catalog.paths[next], bitmap, info, load, depth, 1, 0, 0, 4) != 10001)
            state.SkipWithError("load failed");
        next = next + 1 >= int(kPerFolder) ? 1 : next + 1;
    }
}
BENCHMARK(BM_LoadImageW_12MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(250)->Repetitions(4);

// The current oid is the last in the list, so a search from the front has to pass all the others.
// The check after the loop expects index 999,999.
void BM_ImgDocSetNavigationList_1M(benchmark::State& state) {
    SPhotoCatalog& catalog = Catalog();
    auto document = QuietDocument();
    for (auto _ : state)
        document->SetNavigationList(catalog.oids, int32_t(kListed), &catalog.database);
    if (document->GetCurrentIndex() != int32_t(kListed) - 1)
        state.SkipWithError("wrong position");
}
BENCHMARK(BM_ImgDocSetNavigationList_1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_VectorCopyAndFind_1M(benchmark::State& state) {
    SPhotoCatalog& catalog = Catalog();
    std::vector<int32_t> copy;
    for (auto _ : state) {
        // The vector lives outside the loop, so after the first round the assignment reuses its
        // storage, and the figure is the copy and the search without an allocation.
        copy = catalog.oids;
        benchmark::DoNotOptimize(std::find(copy.begin(), copy.end(), int32_t(kListed)));
    }
}
BENCHMARK(BM_VectorCopyAndFind_1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The 24 MP photo as a JPEG with EXIF, IPTC and XMP, opened in a document.
struct SSavedPhoto {
    QString path = Folder() + u"/tavora4_bench_imgdoc_save.jpg"_qs;
    std::unique_ptr<CTQImgDoc> document;

    SSavedPhoto() {
        bigthumbs::Application();
        fixtures::SJpegOptions options;
        options.exif = fixtures::MakeExif(1, fixtures::MakeJpeg(fixtures::Pattern(160, 120)));
        // The length is given because the bytes contain a zero; read as a C string they would end
        // after three.
        options.iptc = QByteArray("\x1c\x02\x78\x00\x07", 5) + "Harbour";
        options.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                      "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                      "dc:format=\"image/jpeg\"/></rdf:RDF></x:xmpmeta>";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(fixtures::MakeJpeg(BenchPhoto(), options));
        // Closed here so that buffered bytes reach the file before the document opens it.
        file.close();
        document = QuietDocument();
        document->OnOpenDocument(path);
        document->SetPathName(path);
    }
    // The saved photo is a static outside any temporary directory, so its file is removed here,
    // when the program ends.
    ~SSavedPhoto() { QFile::remove(path); }
};

SSavedPhoto& Saved() {
    static SSavedPhoto saved;
    return saved;
}

void BM_ImgDocSave_24MP(benchmark::State& state) {
    CTQImgDoc& document = *Saved().document;
    for (auto _ : state)
        if (!document.OnFileSave())
            state.SkipWithError("save failed");
}
BENCHMARK(BM_ImgDocSave_24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);

// Saves the bitmap the document has already decoded, so no decode is timed. The target is a second
// file, because saved.path is the source of the EXIF copy and must not be overwritten.
void BM_SaveImageAndCopyEXIF_24MP(benchmark::State& state) {
    SSavedPhoto& saved = Saved();
    const CTQSaveFormats formats;
    SSaveFormatChoice choice;
    // The choice has to be filled first, as the save options are derived from it.
    formats.GetFormatInfo(1, choice);
    CTQImgEngine::SSaveFileInfo info;
    formats.GetSaveOptions(choice, info);
    const QString target = Folder() + u"/tavora4_bench_imgdoc_engine.jpg"_qs;
    // The EXIF copy runs only when the save succeeded, since it needs the target to exist.
    for (auto _ : state)
        if (CTQImgEngine::SaveImage(*saved.document->GetBitmap(), target, info) != 10001 ||
            !CTQImgEngine::CopyEXIFData(saved.path, target, false))
            state.SkipWithError("save failed");
    QFile::remove(target);
}
BENCHMARK(BM_SaveImageAndCopyEXIF_24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);

} // namespace
