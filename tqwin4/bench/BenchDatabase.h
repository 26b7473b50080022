#pragma once

#include "BigCatalog.h"
#include "TQWinEngine.h"

#include <QTemporaryDir>

// A database made by a document engine in the folder and filled with folders ×
// files-per-folder catalog records by the catalog engine, closed again; opening it loads
// them.
inline CTQEngine::STQCreateInfo MakeBenchDatabase(const QTemporaryDir& dir, uint32_t folders,
                                                  uint32_t perFolder) {
    CTQEngine::STQCreateInfo info;
    info.Path = dir.filePath(u"bench.tqd4"_qs);
    {
        CTQWinEngine engine;
        engine.Create(info, {}, QString());
    }
    CTQEngine core;
    core.Open(info, nullptr, 0);
    StoreBigCatalog(core, folders, perFolder);
    return info;
}
