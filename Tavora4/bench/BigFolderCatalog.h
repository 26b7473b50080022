#pragma once

// 1,000,000 files in ten folders of 100,000, opened by a document engine.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "TQVolumeProvider.h"
#include "TQWinEngine.h"

#include <QTemporaryDir>
#include <cstdint>
#include <memory>

struct SBigFolderCatalog {
    static constexpr uint32_t Folders = 10;
    static constexpr uint32_t FilesPerFolder = 100000;

    SBigFolderCatalog() {
        BenchApplication();
        OpenBigCatalog(dir, engine, Folders, FilesPerFolder);
    }

    // The engine closes at exit, which asks for the volumes: the provider is made first so
    // that it goes last.
    std::shared_ptr<CTQVolumeProvider> volumes = CTQVolumeProvider::Current();
    QTemporaryDir dir;
    CTQWinEngine engine;
};
