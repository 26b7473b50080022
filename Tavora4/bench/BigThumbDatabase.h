#pragma once

// The 1,000,000-file benchmark catalog of the thumbnail view: every file with a stored
// 160 x 120 thumbnail of a generated JPEG, opened by a document engine, with the
// application and its settings record (whose display sharpening the decodes use).
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "ImgFixtures.h"
#include "TQBlobStore.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQMemFile.h"
#include "TQThumb.h"
#include "TQWinEngine.h"
#include "thumbs/ThumbCache.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace bigthumbs {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 1000;
constexpr uint32_t Files = Folders * FilesPerFolder;
constexpr QSize StoredSize(160, 120);

// The application with its settings record, whose display sharpening the decodes use.
struct SBenchApp {
    SBenchApp() {
        BenchApplication();
        app = std::make_unique<CTavoraApp>();
        app->SetSettings(std::make_unique<CSettings>());
    }
    std::unique_ptr<CTavoraApp> app;
};

inline void Application() {
    static SBenchApp app;
}

// The stored thumbnail of a generated JPEG, made by the image loader at its own size.
inline CTQThumb MakeThumb(const QTemporaryDir& dir, CTQImgEngine& images) {
    const QString path = dir.filePath(u"source.jpg"_qs);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(fixtures::MakeJpeg(fixtures::Pattern(StoredSize.width(), StoredSize.height())));
    file.close();
    CTQImageLoader loader(&images);
    loader.LoadImageForProcessing(path, nullptr, 1000, false);
    STQThumbInfoNew settings;
    settings.MaxWidth = uint32_t(StoredSize.width());
    settings.MaxHeight = uint32_t(StoredSize.height());
    settings.Quality = 90;
    CTQThumb thumb;
    loader.Thumbnail(thumb, settings, {});
    return thumb;
}

// The benchmark catalog with the thumbnail written for every file straight into the
// thumbnail table, in one transaction, then opened by a document engine.
struct SBigDatabase {
    QTemporaryDir dir;
    CTQImgEngine images;
    CTQWinEngine engine;

    SBigDatabase() {
        Application();
        const CTQEngine::STQCreateInfo info = MakeBigCatalog(dir, Folders, FilesPerFolder);
        {
            CTQEngine core;
            core.Open(info, nullptr, 0);
            StoreThumbs(core, MakeThumb(dir, images));
        }
        engine.SetImageEngine(&images);
        engine.Open(info);
    }
    static void StoreThumbs(CTQEngine& core, const CTQThumb& thumb) {
        CTQBlobStore store(core.DB());
        store.Attach(u"b4ttqt3"_qs, false);
        CSQLiteTransaction transaction(core.DB(), true);
        transaction.BeginTrans();
        CTQMemFile record(false, 65536, 4096);
        record << thumb;
        for (uint32_t oid = 1; oid <= Files; ++oid)
            store.Set(oid, record, false);
        transaction.Commit();
    }
};

inline SBigDatabase& Big() {
    static SBigDatabase big;
    return big;
}

// A cache over the engine that counts the lookups that had to read the engine.
class CountingCache : public CThumbCache {
public:
    using CThumbCache::CThumbCache;
    int64_t misses = 0;

protected:
    uint32_t GetThumb(uint32_t file, CTQThumb& thumb) override {
        ++misses;
        return CThumbCache::GetThumb(file, thumb);
    }
};

// The OIDs of every file of the catalog, 1 to Files, made once.
inline const std::vector<uint32_t>& AllFiles() {
    static const std::vector<uint32_t> files = [] {
        std::vector<uint32_t> all(Files);
        for (uint32_t i = 0; i < Files; ++i)
            all[i] = i + 1;
        return all;
    }();
    return files;
}

} // namespace bigthumbs
