#pragma once

// The category benchmarks' catalog: 1,000,000 files with 10,000 categories in five levels,
// each holding a share of the first 100,000 files.
#include "BigCategoryTree.h"
#include "BigWinCatalog.h"
#include "TQWinEngine.h"

#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>

namespace bigcategories {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 1000;
// Categories per level, 10,000 in all; each category's parent is on the level above.
inline constexpr std::initializer_list<uint32_t> Levels = {10, 90, 900, 4000, 5000};
constexpr uint32_t FilesPerCategory = 50;
constexpr uint32_t Spread = 100000;

// Opens the catalog in the folder with the engine and adds the categories.
inline SBigCategoryTree Open(const QTemporaryDir& dir, CTQWinEngine& engine) {
    OpenBigCatalog(dir, engine, Folders, FilesPerFolder);
    return AddBigCategoryTree(engine, Levels, FilesPerCategory, Spread);
}

} // namespace bigcategories
