#pragma once

#include "TQGuid.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class CTQFile;
class CTQWinEngine;

// What the FolderWatch dialog keeps per database in the ".fwp" file beside it: the
// watched folders, the categories new files go into, and how duplicates among new files
// are found and handled.
struct SFolderWatchSettings {
    enum EAction : int32_t { ActionBookmark = 0, ActionAssign = 1, ActionDelete = 2 };
    // The stored layout: fixed bytes plus 4 for each folder and each category.
    static constexpr uint16_t Version = 1;
    static constexpr uint64_t FixedSize = 1074;
    static constexpr size_t ReservedSize = 1024;

    bool DetectDuplicates = true;
    TQGuid DatabaseId;
    std::vector<uint32_t> Folders;
    bool IncludeSubFolders = true;
    std::vector<uint32_t> Categories;
    int32_t DuplicateAction = ActionBookmark;
    uint32_t DuplicateCategory = 0;
    bool UseCRC = true;
    uint32_t SelectionTemplate = 0;
    uint32_t MinSimilarity = 98;
    bool KeepResultSets = false;
    uint32_t Interval = 10;
    std::array<unsigned char, ReservedSize> Reserved{};

    bool operator==(const SFolderWatchSettings&) const = default;

    // The settings file of the engine's database: its folder, its base name, ".fwp".
    static QString FilePath(CTQWinEngine& engine);
    // The record of the file when it belongs to the database of the id; false (the record
    // untouched) for another database's file or one that cannot be read whole.
    bool Load(const QString& path, const TQGuid& database);
    // Replaces the file whole; on failure the file that was there stays as it was.
    bool Save(const QString& path) const;

    // The stored layout, little-endian. Reading throws for a record cut short or a count
    // larger than the bytes left, before anything is allocated for it.
    friend CTQFile& operator<<(CTQFile& file, const SFolderWatchSettings& settings);
    friend CTQFile& operator>>(CTQFile& file, SFolderWatchSettings& settings);
};
