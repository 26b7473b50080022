// What the off-line cache costs. The images of a folder of 1,000 generated 4000 x 3000
// JPEGs made by the document, against the same decode, fit and save through the image
// engine alone; the refresh of the 1,000,000 files of a catalog of 10,000 folders of 100
// with 1,000 of the folders cached (10,000 of their files on disk with current images, the
// rest records only), against reading the same files' folders alone; and 10,000 file
// removals told to a document with the cache off, against the same removals by an engine
// that tells no one.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "ImgFixtures.h"
#include "TQImgEngine.h"
#include "TQProfile.h"
#include "TQURI.h"
#include "document/TavoraDoc.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int PhotoCount = 1000;
constexpr int CacheSide = 400;
constexpr uint32_t BigFolders = 10000;
constexpr uint32_t BigPerFolder = 100;
constexpr uint32_t CachedFolders = 1000;
constexpr uint32_t RealFolders = 100;
constexpr uint32_t Removals = 10000;

struct SHost {
    SHost() {
        CTQProfile::SetFile(settings.filePath(u"Tavora4.conf"_qs));
        app.SetSettings(std::make_unique<CSettings>());
        app.GetImgEngine().Startup();
    }
    CSettings& Settings() { return *app.GetSettings(); }
    QApplication& qt = BenchApplication();
    QTemporaryDir settings;
    CTavoraApp app;
};

SHost& Host() {
    static SHost host;
    return host;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A folder of copies of one 4000 x 3000 photograph, scanned into a database once.
struct SPhotos {
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    QString folder;
    std::vector<QString> paths;
};

const SPhotos& Photos() {
    static SPhotos photos;
    static const bool made = [] {
        photos.folder = photos.dir.filePath(u"card/DCIM"_qs);
        QDir().mkpath(photos.folder);
        const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(4000, 3000));
        for (int i = 0; i < PhotoCount; ++i) {
            photos.paths.push_back(photos.folder + u"/IMG_%1.jpg"_qs.arg(i, 4, 10, QChar(u'0')));
            WriteBytes(photos.paths.back(), jpeg);
        }
        photos.info.Path = photos.dir.filePath(u"photos.tqd4"_qs);
        CTQWinEngine engine;
        engine.SetImageEngine(&Host().app.GetImgEngine());
        engine.Create(photos.info, {}, QString());
        engine.SetScanWorkers(4);
        engine.ScanFolder(photos.folder, {u"*.jpg"_qs}, {}, 0, nullptr, 0);
        engine.Close();
        return true;
    }();
    static_cast<void>(made);
    return photos;
}

uint32_t FolderOf(CTQWinEngine& engine, const QString& path) {
    CTQFolder folder;
    engine.GetFolderProperties(path, folder);
    return engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
}

// 0: the decode, fit and save through the image engine; 1: the document's cache of the folder.
void BM_CacheImagesOfAFolder(benchmark::State& state) {
    const bool document = state.range(0) != 0;
    SHost& host = Host();
    const SPhotos& photos = Photos();
    CTQImgEngine& images = host.app.GetImgEngine();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir cache;
        host.Settings().Data.CacheFolder = cache.path();
        host.Settings().Data.CacheImageSize = CacheSide;
        host.Settings().Data.CacheSizeRelative = false;
        host.Settings().Data.CacheQuality = 50;
        CTavoraDoc doc;
        doc.m_WinEngine.Open(photos.info);
        const uint32_t folder = FolderOf(doc.m_WinEngine, photos.folder);
        state.ResumeTiming();
        bool done = true;
        if (document) {
            done = doc.CreateOfflineCache(folder, false);
        } else {
            CTQImgEngine::SSaveFileInfo save;
            save.FileFormat = 10;
            save.BitsPerPixel = 24;
            save.QualityFactor = 50;
            for (size_t i = 0; i < photos.paths.size() && done; ++i) {
                CTQImgBitmap bitmap;
                STQImgFileInfo info;
                int pages = 0;
                done = images.LoadImageForProcessing(photos.paths[i], bitmap, info, pages, nullptr, CacheSide, false) == 10001;
                const QSize fitted = CTQImgEngine::FitIntoBox(info.Width, info.Height, CacheSide, CacheSide);
                done = done && bitmap.Size(fitted.width(), fitted.height(), LBitmap::SizeResample) == LBase::Success &&
                       CTQImgEngine::SaveImage(bitmap, cache.filePath(u"%1.jpg"_qs.arg(i)), save) == 10001;
            }
        }
        state.PauseTiming();
        if (!done || QDir(cache.path()).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot).isEmpty())
            state.SkipWithError("no cache images made");
        doc.m_WinEngine.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PhotoCount);
    state.SetLabel(document ? "CreateOfflineCache" : "LoadImageForProcessing, fit, SaveImage");
}
BENCHMARK(BM_CacheImagesOfAFolder)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The big catalog below a folder of its own; the first 100 folders real on disk with a
// small JPEG per file, and each of their files' cache images written after them.
struct SBigCache {
    QTemporaryDir dir;
    QTemporaryDir cache;
    CTQEngine::STQCreateInfo info;
    std::vector<uint32_t> files;
};

const SBigCache& BigCache() {
    static SBigCache big;
    static const bool made = [] {
        const QString root = big.dir.filePath(u"photos"_qs);
        big.info = MakeBigCatalog(big.dir, BigFolders, BigPerFolder, [](uint32_t, uint32_t i) { return BenchFileName(i); }, root);
        const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 48));
        for (uint32_t f = 1; f <= RealFolders; ++f) {
            QDir().mkpath(u"%1/%2"_qs.arg(root).arg(f));
            for (uint32_t i = 0; i < BigPerFolder; ++i)
                WriteBytes(u"%1/%2/%3"_qs.arg(root).arg(f).arg(BenchFileName(i)), jpeg);
        }
        Host().Settings().Data.CacheFolder = big.cache.path();
        CTavoraDoc doc;
        doc.m_WinEngine.Open(big.info);
        for (uint32_t f = 1; f <= BigFolders; ++f) {
            std::vector<uint32_t> in;
            doc.m_WinEngine.GetFolderFiles(f, in, false);
            big.files.insert(big.files.end(), in.begin(), in.end());
            if (f > RealFolders)
                continue;
            for (uint32_t file : in)
                WriteBytes(doc.GetOfflineCacheImagePath(file, false), jpeg);
        }
        doc.m_WinEngine.Close();
        return true;
    }();
    static_cast<void>(made);
    return big;
}

// 0: each file's folder read; 1: UpdateOfflineCacheImages(false) with 1,000 folders cached.
void BM_UpdateCacheImagesOfAMillionFiles(benchmark::State& state) {
    const bool document = state.range(0) != 0;
    SHost& host = Host();
    const SBigCache& big = BigCache();
    std::vector<uint32_t> cached(CachedFolders);
    for (uint32_t f = 0; f < CachedFolders; ++f)
        cached[f] = f + 1;
    for (auto _ : state) {
        state.PauseTiming();
        host.Settings().Data.CacheFolder = big.cache.path();
        CTavoraDoc doc;
        doc.m_WinEngine.Open(big.info);
        doc.SetOfflineFolderList(cached);
        uint64_t sum = 0;
        state.ResumeTiming();
        if (document) {
            doc.UpdateOfflineCacheImages(big.files, false);
        } else {
            for (uint32_t file : big.files) {
                uint32_t folder = 0;
                doc.m_WinEngine.GetFileFolder(file, folder);
                sum += folder;
            }
        }
        state.PauseTiming();
        benchmark::DoNotOptimize(sum);
        if (big.files.size() != BigFolders * BigPerFolder)
            state.SkipWithError("catalog not made");
        doc.m_WinEngine.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(big.files.size()));
    state.SetLabel(document ? "UpdateOfflineCacheImages" : "GetFileFolder alone");
}
BENCHMARK(BM_UpdateCacheImagesOfAMillionFiles)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// 0: the engine of no document removes the files; 1: a document's engine, the cache off.
void BM_RemovalsWithTheCacheOff(benchmark::State& state) {
    const bool document = state.range(0) != 0;
    SHost& host = Host();
    for (auto _ : state) {
        state.PauseTiming();
        host.Settings().Data.CacheFolder.clear();
        QTemporaryDir dir;
        const CTQEngine::STQCreateInfo info = MakeBigCatalog(dir, 100, Removals / 100);
        auto doc = std::make_unique<CTavoraDoc>();
        CTQWinEngine plain;
        CTQWinEngine& engine = document ? doc->m_WinEngine : plain;
        engine.Open(info);
        std::vector<uint32_t> files;
        for (uint32_t f = 1; f <= 100; ++f) {
            std::vector<uint32_t> in;
            engine.GetFolderFiles(f, in, false);
            files.insert(files.end(), in.begin(), in.end());
        }
        state.ResumeTiming();
        for (uint32_t file : files)
            engine.RemoveFile(file);
        state.PauseTiming();
        if (files.size() != Removals)
            state.SkipWithError("catalog not made");
        engine.Close();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Removals);
    state.SetLabel(document ? "told to the document, cache off" : "no one told");
}
// Processor time: each removal waits for its commit to reach the disk, which on a shared
// machine is most of the wall time and the same for both.
BENCHMARK(BM_RemovalsWithTheCacheOff)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace
