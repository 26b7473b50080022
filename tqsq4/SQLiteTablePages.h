#pragma once

#include "TQSQLite.h"

#include <QString>
#include <cstdint>
#include <vector>

// The pages of one table's b-tree in a database file, found by reading only the tree's
// interior pages, so that a cold read of the whole table can run in file order instead of
// key order. Only ever a hint to the system's file cache: bytes that do not look like a
// table b-tree end that branch of the walk, and nothing here is trusted for the data.
class CSQLiteTablePages {
public:
    // The leaf pages under the root page, in file order. The interior pages are read level
    // by level in file order, each level asked of the system ahead of its reads; a page
    // is read at most once and the walk is no deeper than SQLite's trees.
    static std::vector<uint32_t> Leaves(int fd, uint32_t root);
    // Asks the system to read the pages ahead, adjacent pages as one range.
    static void WillNeed(int fd, const std::vector<uint32_t>& pages, uint32_t pageSize);
    // Both for the table whose root page is given in the database file at path; false
    // when the file cannot be opened or its header is not a database's.
    static bool ReadAhead(const QString& path, uint32_t root);
    // The same for a table of the database, found by its name; false for a table the
    // database does not have.
    static bool ReadAhead(CTQSQLite& db, const QString& table);
    // The page size the file's header gives, 0 when it gives none SQLite could write.
    static uint32_t PageSize(int fd);
};
