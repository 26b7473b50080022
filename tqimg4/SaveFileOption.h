#pragma once

#include <cstdint>

// The kit's save-file options: the part of its save record that the save dialogs and the
// format table set. The size field tells which form of the record the caller holds.
struct SAVEFILEOPTION {
    enum : uint32_t {
        // GIF rows are written interlaced.
        FlagInterlaced = 0x10,
        // The page number names the page that the save replaces, or that it goes before.
        FlagReplacePage = 0x400,
        FlagInsertPage = 0x800,
    };
    // The one form of the record the kit knows.
    static constexpr uint32_t kStructSize = 1905;

    uint32_t uStructSize = kStructSize;
    uint32_t Flags = 0;
    // Progressive JPEG scans: 0 baseline, -1 the kit's default progression, n > 0 as many.
    int32_t Passes = 0;
    // 1 is the first page.
    int32_t PageNumber = 1;
};
