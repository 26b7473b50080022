#pragma once

// The pieces of the quick-match benchmarks over million-file databases: the similarity
// records of the files and the selector that matches one original against them.
#include "BenchSignatures.h"
#include "BigCatalog.h"
#include "SQLiteTransaction.h"
#include "SelMatch.h"
#include "TQBlobStore.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQSelector.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <random>

// The files of the database: 1000 folders of 1000 files; the original is one of them.
constexpr uint32_t kQuickMatchFolders = 1000;
constexpr uint32_t kQuickMatchPerFolder = 1000;
constexpr uint32_t kQuickMatchFiles = kQuickMatchFolders * kQuickMatchPerFolder;
constexpr uint32_t kQuickMatchOriginal = 4711;

// A random similarity record for each of the files 1 to files, in one transaction, stored
// uncompressed (random bytes do not compress).
inline void StoreRandomShapes(CTQEngine& engine, uint32_t files) {
    CSQLiteTransaction transaction(engine.DB(), true);
    transaction.BeginTrans();
    CTQBlobStore store;
    store.Attach(QStringLiteral("b4ttqd2"), false, engine.DB());
    std::mt19937 random(29);
    for (uint32_t oid = 1; oid <= files; ++oid) {
        const STQDBRec_3 shape = RandomShape(random);
        store.Set(oid, &shape, sizeof shape, false);
    }
    store.Close();
    transaction.Commit();
}

// Colour and shape, quick mode, default limits; it needs original images.
inline CTQSelector QuickMatchSelector() {
    CTQSelector selector;
    SSelMatch match;
    match.Reset();
    match.Active = true;
    match.Algorithm = 2;
    match.ShapeMode = 0;
    CTQMemFile stream(false, 4096, 4096);
    match.Store(&stream, true);
    selector.SetFeature(QString::fromUtf16(SSelMatch::Key), stream);
    selector.Properties().NeedsOriginals = true;
    return selector;
}

// The path of the database, built when it is not there yet: in $TAVORA_BENCH_DIR (else the
// temporary folder), about 1.7 GB, kept for later runs.
inline QString QuickMatchDatabase() {
    const QByteArray dir = qgetenv("TAVORA_BENCH_DIR");
    const QString path = (dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir)) + "/selrun-1m.tqd4";
    if (QFile::exists(path))
        return path;
    CTQEngine engine;
    CTQEngine::STQCreateInfo info;
    info.Path = path + ".part.tqd4";
    if (engine.Create(info) != TQErr::Ok)
        return path;
    StoreBigCatalog(engine, kQuickMatchFolders, kQuickMatchPerFolder);
    StoreRandomShapes(engine, kQuickMatchFiles);
    engine.Close();
    QFile::rename(info.Path, path);
    return path;
}
