#pragma once

// A database of folders in levels, as a large collection on disk is catalogued, optionally
// with files in them, written straight into the catalog tables.
#include "BigCatalog.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQVolumeProvider.h"
#include "TQWinEngine.h"

#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Nine top-level folders with `siblings` sub-folders each on every level below, up to
// `total` folders (99,999 for a branching of 10: five levels); the first `extraUnderOne`
// folders below one parent come after them. filesOf(index) gives the number of files of
// the folder at that place in `folders`.
struct SBigFolderTree {
    using FilesOf = std::function<uint32_t(size_t index)>;

    // The engine closes at exit, which asks for the volumes: the provider is made first so
    // that it goes last.
    std::shared_ptr<CTQVolumeProvider> volumes = CTQVolumeProvider::Current();
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    CTQWinEngine engine;
    std::vector<uint32_t> folders;
    std::vector<uint32_t> parents;
    std::vector<uint32_t> extra;

    SBigFolderTree(uint32_t total, uint32_t siblings, uint32_t extraUnderOne, const FilesOf& filesOf = {}) {
        info.Path = dir.filePath("bench.tqd4");
        engine.Create(info, {}, QString());
        std::vector<std::pair<uint32_t, QString>> level;
        for (uint32_t i = 0; i < 9 && folders.size() < total; ++i)
            level.push_back({Add(u"/photos/r%1"_qs.arg(i), 0), u"/photos/r%1"_qs.arg(i)});
        while (folders.size() < total) {
            std::vector<std::pair<uint32_t, QString>> next;
            for (const auto& [parent, path] : level)
                for (uint32_t c = 0; c < siblings && folders.size() < total; ++c) {
                    const QString child = path + u"/f%1"_qs.arg(c);
                    next.push_back({Add(child, parent), child});
                }
            level.swap(next);
        }
        for (uint32_t i = 0; i < extraUnderOne; ++i)
            extra.push_back(Add(u"/photos/r0/x%1"_qs.arg(i), folders.front()));
        Store(filesOf);
    }

private:
    // The records go into the catalog tables in one transaction; opening the database
    // again loads them.
    void Store(const FilesOf& filesOf) {
        CTQEngine& core = engine;
        {
            CSQLiteTransaction transaction(core.DB(), true);
            transaction.BeginTrans();
            if (filesOf)
                StoreFiles(core.Catalog().Store(CTQCatalog::StoreFiles), filesOf);
            CTQBlobStore& store = core.Catalog().Store(CTQCatalog::StoreFolders);
            for (const CTQFolder& record : m_records) {
                CTQMemFile mem(false, 131072, 4096);
                mem << record;
                store.Set(record.Oid(), mem, true);
            }
            transaction.Commit();
        }
        m_records.clear();
        engine.Close();
        engine.Open(info);
    }
    void StoreFiles(CTQBlobStore& store, const FilesOf& filesOf) {
        uint32_t oid = 0;
        for (size_t index = 0; index < folders.size(); ++index) {
            CTQFolder& folder = m_records[folders[index] - 1];
            for (uint32_t i = filesOf(index); i > 0; --i) {
                CTQCatFile file(++oid, BenchFileName(i), folder.Oid());
                file.Properties().CRC = oid * 2654435761u;
                CTQMemFile mem(false, 4096, 4096);
                mem << file;
                store.Set(oid, mem, true);
                folder.Files().push_back(oid);
            }
        }
    }
    uint32_t Add(const QString& path, uint32_t parent) {
        const uint32_t oid = uint32_t(m_records.size()) + 1;
        m_records.emplace_back(CTQURI(path, true), oid, parent);
        if (parent != 0)
            m_records[parent - 1].Children().push_back(oid);
        folders.push_back(oid);
        parents.push_back(parent);
        return oid;
    }

    std::vector<CTQFolder> m_records;
};
