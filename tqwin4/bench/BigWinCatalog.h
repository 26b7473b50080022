#pragma once

#include "BigCatalog.h"
#include "TQWinEngine.h"

#include <QTemporaryDir>

// Creates a database in the folder through the document engine, writes folders ×
// files-per-folder records straight into its tables (nameOf names them as
// StoreBigCatalog does) and opens it with the engine; the code of opening.
template <class NameOf>
uint32_t OpenBigCatalog(const QTemporaryDir& dir, CTQWinEngine& engine, uint32_t folders,
                        uint32_t perFolder, NameOf nameOf) {
    CTQEngine::STQCreateInfo info;
    info.Path = dir.filePath(u"bench.tqd4"_qs);
    engine.Create(info, {}, QString());
    engine.Close();
    {
        CTQEngine core;
        core.Open(info, nullptr, 0);
        StoreBigCatalog(core, folders, perFolder, nameOf);
    }
    return engine.Open(info);
}

inline uint32_t OpenBigCatalog(const QTemporaryDir& dir, CTQWinEngine& engine, uint32_t folders,
                               uint32_t perFolder) {
    return OpenBigCatalog(dir, engine, folders, perFolder,
                          [](uint32_t, uint32_t i) { return BenchFileName(i); });
}
