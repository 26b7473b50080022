#pragma once

#include <cstddef>
#include <cstdint>

// One cell of a similarity signature: the cell's average colour in the opponent colour
// space and the percentage of its nominal area whose pixels are bright.
struct ShapeColorInfo {
    unsigned char C1 = 0; // (R + G + B) / 3
    unsigned char C2 = 0; // (R - B + 255) / 2
    unsigned char C3 = 0; // (R + B - 2G + 510) / 4
    unsigned char B = 0;  // bright share, 0-100

    bool operator==(const ShapeColorInfo&) const = default;
};

// The signature: a 20 x 20 grid of cells over the image; cell index = row + 20 x column,
// row 0 being the band at the bitmap's first pixel row.
struct STQMatchInfo {
    static constexpr int GridSize = 20;
    static constexpr int CellCount = GridSize * GridSize;
    static constexpr int CellIndex(int row, int column) { return row + GridSize * column; }

    ShapeColorInfo Cells[CellCount];
};

// The similarity record of a file as stored under its OID: one reserved byte, always 0,
// then the signature. Its bytes are the stored form.
struct STQDBRec_3 {
    unsigned char Reserved = 0;
    STQMatchInfo MatchInfo;
};

// One cell of a user's colour grid: the colour as entered, its opponent form and a byte
// that is non-zero when the cell is in use.
struct SColPercMatchInfo {
    unsigned char R = 0;
    unsigned char G = 0;
    unsigned char B = 0;
    unsigned char C1 = 0;
    unsigned char C2 = 0;
    unsigned char C3 = 0;
    unsigned char Percentage = 0;
};

static_assert(sizeof(ShapeColorInfo) == 4 && sizeof(STQMatchInfo) == 1600);
static_assert(sizeof(STQDBRec_3) == 1601 && offsetof(STQDBRec_3, MatchInfo) == 1);
static_assert(sizeof(SColPercMatchInfo) == 7);
