#pragma once

#include "BigCatalog.h"
#include "TQWinEngine.h"

#include <QTemporaryDir>

// A database made in the folder by a document engine, with folders × files-per-folder
// records written straight into its tables (nameOf names them as StoreBigCatalog does);
// closed again, so that opening it loads them. The folders lie below root; records completes
// each record before it is stored.
template <class NameOf>
CTQEngine::STQCreateInfo MakeBigCatalog(const QTemporaryDir& dir, uint32_t folders, uint32_t perFolder,
                                        NameOf nameOf, const QString& root = QStringLiteral("/photos"),
                                        const SBigCatalogRecords& records = {}) {
    CTQEngine::STQCreateInfo info;
    info.Path = dir.filePath(u"bench.tqd4"_qs);
    {
        CTQWinEngine engine;
        engine.Create(info, {}, QString());
    }
    CTQEngine core;
    core.Open(info, nullptr, 0);
    StoreBigCatalog(core, folders, perFolder, nameOf, root, records);
    return info;
}

inline CTQEngine::STQCreateInfo MakeBigCatalog(const QTemporaryDir& dir, uint32_t folders,
                                               uint32_t perFolder) {
    return MakeBigCatalog(dir, folders, perFolder, [](uint32_t, uint32_t i) { return BenchFileName(i); });
}

// The same, opened once more by a document engine and closed, so that every later open
// finds its filters and persistent data.
inline CTQEngine::STQCreateInfo MakeSettledBigCatalog(const QTemporaryDir& dir, uint32_t folders,
                                                      uint32_t perFolder,
                                                      const QString& root = QStringLiteral("/photos")) {
    const CTQEngine::STQCreateInfo made = MakeBigCatalog(
        dir, folders, perFolder, [](uint32_t, uint32_t i) { return BenchFileName(i); }, root);
    CTQWinEngine engine;
    engine.Open(made);
    return made;
}

// The same, opened with the engine; the code of opening.
template <class NameOf>
uint32_t OpenBigCatalog(const QTemporaryDir& dir, CTQWinEngine& engine, uint32_t folders,
                        uint32_t perFolder, NameOf nameOf) {
    return engine.Open(MakeBigCatalog(dir, folders, perFolder, nameOf));
}

inline uint32_t OpenBigCatalog(const QTemporaryDir& dir, CTQWinEngine& engine, uint32_t folders,
                               uint32_t perFolder) {
    return engine.Open(MakeBigCatalog(dir, folders, perFolder));
}
