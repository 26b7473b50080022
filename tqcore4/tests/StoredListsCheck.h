/*
 * Reads the tables back through the catalog's own load calls and compares them with the objects it
 * holds. Oids are matched first, then whole folder records, and last each file's place in its
 * folder's list. A failed ASSERT ends this function alone; the calling test goes on.
 */
#pragma once

#include "RecordStreams.h"
#include "TQCatalog.h"
#include "TQResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

// What the tables hold agrees with the catalog in memory: the same files, the same
// folders with the same records, and every stored file in its folder's stored list.
inline void ExpectTablesAsInMemory(CTQCatalog& catalog) {
    std::vector<uint32_t> stored;
    ASSERT_EQ(catalog.Store(CTQCatalog::StoreFiles).GetOids(stored), 0);
    std::set<uint32_t> inMemory;
    for (auto [oid, file] : catalog.Files())
        inMemory.insert(oid);
    EXPECT_EQ(std::set<uint32_t>(stored.begin(), stored.end()), inMemory);

    std::vector<uint32_t> folders;
    ASSERT_EQ(catalog.Store(CTQCatalog::StoreFolders).GetOids(folders), 0);
    // With distinct oids, equal counts and the lookup of each stored oid below show that neither
    // side has a folder the other lacks.
    EXPECT_EQ(folders.size(), size_t(catalog.NumberOfFolders()));
    for (uint32_t oid : folders) {
        CTQFolder record;
        ASSERT_EQ(catalog.LoadFolder(oid, record), TQErr::Ok) << oid;
        const CTQFolder* folder = catalog.GetFolder(oid);
        ASSERT_NE(folder, nullptr) << oid;
        EXPECT_EQ(record.Files(), folder->Files()) << "folder " << oid;
        // The bytes cover the fields that the list comparison above leaves out.
        EXPECT_EQ(RecordBytes(record), RecordBytes(*folder)) << "folder " << oid;
    }
    for (uint32_t oid : stored) {
        CTQCatFile file;
        ASSERT_EQ(catalog.LoadFile(oid, file), TQErr::Ok) << oid;
        CTQFolder record;
        ASSERT_EQ(catalog.LoadFolder(file.Properties().FolderOid, record), TQErr::Ok) << oid;
        EXPECT_NE(std::find(record.Files().begin(), record.Files().end(), oid), record.Files().end())
            << "file " << oid << " is not in its folder's stored list";
    }
}
