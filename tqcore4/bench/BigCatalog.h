#pragma once

// Helpers of the benchmarks that work on million-file databases.
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQURI.h"

#include <cstdint>
#include <fstream>
#include <unistd.h>

// The resident memory of the process in bytes.
inline int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    int64_t resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Writes folders × files-per-folder records straight into the catalog tables of a new
// database, in one transaction; opening the database then loads them.
inline void StoreBigCatalog(CTQEngine& engine, uint32_t folders, uint32_t perFolder) {
    CSQLiteTransaction transaction(engine.DB(), true);
    transaction.BeginTrans();
    CTQBlobStore& files = engine.Catalog().Store(CTQCatalog::StoreFiles);
    CTQBlobStore& folderStore = engine.Catalog().Store(CTQCatalog::StoreFolders);
    uint32_t oid = 0;
    for (uint32_t f = 1; f <= folders; ++f) {
        CTQFolder folder(CTQURI(QStringLiteral("/photos/%1").arg(f), true), f, 0);
        for (uint32_t i = 0; i < perFolder; ++i) {
            CTQCatFile file(++oid, QStringLiteral("IMG_%1.JPG").arg(i, 7, 10, QChar(u'0')), f);
            file.Properties().CRC = oid * 2654435761u;
            CTQMemFile mem(false, 4096, 4096);
            mem << file;
            files.Set(oid, mem, true);
            folder.Files().push_back(oid);
        }
        CTQMemFile record(false, 131072, 4096);
        record << folder;
        folderStore.Set(f, record, true);
    }
    transaction.Commit();
}
