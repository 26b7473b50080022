#pragma once

#include "SelCoreData.h"

// The colour layout drawn by the user: 20 x 20 cells, row by row, each red, green, blue
// and an in-use byte.
struct SSelColor : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELColor";
    static constexpr uint16_t OwnVersion = 16;
    static constexpr uint32_t GridBytes = 1600;

    int32_t Mode = 0;      // 0: cell by cell (layout); 1: first cell of each column anywhere
    int32_t Tolerance = 0; // percent
    std::array<unsigned char, GridBytes> Grid{};

    // Every colour byte 255, every in-use byte 0.
    void Reset() override;
    // The stored length word is skipped: the grid is always 1600 bytes.
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
