#pragma once

#include "TQDBRec_3.h"

#include <array>
#include <cstdint>

// The weight of every signature cell in a similarity comparison, indexed like the
// signature (row + 20 x column). Type 0 weighs every cell 1; types 1 and 2 favour the
// centre of the image; type 3 takes the user's mask, which is stored row by row.
struct STQSelWeights {
    using Mask = std::array<unsigned char, STQMatchInfo::CellCount>;

    int Type = 0;
    std::array<double, STQMatchInfo::CellCount> Cell{};

    STQSelWeights() { Fill(1, nullptr); }

    // Fills the matrix for a type; type 3 reads the mask (all 1 without one), unknown
    // types weigh every cell 1.
    void Fill(int type, const Mask* mask);
    double operator[](int cell) const { return Cell[size_t(cell)]; }
};
