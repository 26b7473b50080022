#pragma once

// Helpers of the benchmarks that work on million-file databases.
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQURI.h"

#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <functional>
#include <unistd.h>

// The resident memory of the process in bytes, without the pages of mapped files: a
// database file mapped for reading stays in the system's file cache, shared, and is not
// memory the process holds.
inline int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    int64_t resident = 0;
    int64_t shared = 0;
    statm >> pages >> resident >> shared;
    return (resident - shared) * sysconf(_SC_PAGESIZE);
}

// The name of the i-th file of a benchmark folder: "IMG_0000042.JPG".
inline QString BenchFileName(uint32_t i) {
    return QStringLiteral("IMG_%1.JPG").arg(i, 7, 10, QChar(u'0'));
}

// A new, empty database in a folder of its own, removed with the object.
struct SFreshEngine {
    QTemporaryDir dir;
    CTQEngine engine;
    SFreshEngine() {
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath("bench.tqd4");
        engine.Create(info);
    }
};

// What a catalog of files that are on disk records beyond their names: the folders' volume
// and the files' times and sizes, as a scan would have found them.
struct SBigCatalogRecords {
    std::function<void(CTQFolder&)> folder;
    std::function<void(CTQCatFile&)> file;
};

// Writes folders × files-per-folder records straight into the catalog tables of a new
// database, in one transaction; opening the database then loads them. nameOf(oid, i)
// names the i-th file of its folder; the folders are root + "/1" up to root + "/" + folders.
// records completes each record before it is stored.
template <class NameOf>
void StoreBigCatalog(CTQEngine& engine, uint32_t folders, uint32_t perFolder, NameOf nameOf,
                     const QString& root = QStringLiteral("/photos"),
                     const SBigCatalogRecords& records = {}) {
    CSQLiteTransaction transaction(engine.DB(), true);
    transaction.BeginTrans();
    CTQBlobStore& files = engine.Catalog().Store(CTQCatalog::StoreFiles);
    CTQBlobStore& folderStore = engine.Catalog().Store(CTQCatalog::StoreFolders);
    uint32_t oid = 0;
    for (uint32_t f = 1; f <= folders; ++f) {
        CTQFolder folder(CTQURI(QStringLiteral("%1/%2").arg(root).arg(f), true), f, 0);
        for (uint32_t i = 0; i < perFolder; ++i) {
            ++oid;
            CTQCatFile file(oid, nameOf(oid, i), f);
            file.Properties().CRC = oid * 2654435761u;
            if (records.file)
                records.file(file);
            CTQMemFile mem(false, 4096, 4096);
            mem << file;
            files.Set(oid, mem, true);
            folder.Files().push_back(oid);
        }
        if (records.folder)
            records.folder(folder);
        CTQMemFile record(false, 131072, 4096);
        record << folder;
        folderStore.Set(f, record, true);
    }
    transaction.Commit();
}

inline void StoreBigCatalog(CTQEngine& engine, uint32_t folders, uint32_t perFolder) {
    StoreBigCatalog(engine, folders, perFolder, [](uint32_t, uint32_t i) { return BenchFileName(i); });
}
