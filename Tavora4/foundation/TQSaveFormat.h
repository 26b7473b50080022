#pragma once

#include <QString>
#include <cstdint>

// One writable format of the save-format table.
struct STQSaveFormat {
    enum : uint32_t {
        FlagPasses = 0x1,     // progressive passes apply
        FlagQuality = 0x2,    // a quality factor applies
        FlagInterlaced = 0x4,
        FlagPages = 0x8,      // several pages per file
    };
    // Every entry of the table is of this kind.
    static constexpr int32_t kKindImage = 1;

    int32_t Code = -1;
    int32_t Kind = kKindImage;
    // The imaging kit's file format and the depth the file gets.
    int32_t KitFormat = 0;
    int32_t BitsPerPixel = 0;
    QString Name;
    // With its point: ".jpg".
    QString Extension;
    uint32_t Flags = 0;
};
