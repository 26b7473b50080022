#pragma once

#include "TQBase.h"
#include "TQDBRec_3.h"

#include <array>
#include <cstdint>

// The colour histogram of a signature: 256 bins over the cells' opponent colours, each
// bin the percentage of the (weighted) cells in it, plus 1 where its fraction lies below
// one half. Count is 0 while the histogram is not built.
class CHist : public CTQBase {
public:
    static constexpr int BinCount = 256;

    std::array<float, BinCount> Bins{};
    uint32_t Count = 0;

    CHist() = default;
    CHist(const CHist& other) = default;
    CHist& operator=(const CHist& other) = default;
    ~CHist() override = default;

    void Clear();
    // Builds the histogram of the signature, each cell counting with its weight of the
    // centre weighting types 1 and 2 (1 for the others).
    void Build(const STQMatchInfo& grid, int weighting);
    // The summed smaller values of each bin, cut towards zero.
    int Intersect(const CHist& other) const;
    // The bin of a cell's colour.
    static int BinOf(const ShapeColorInfo& cell) { return (cell.C3 / 32) * 32 + (cell.C2 / 32) * 4 + cell.C1 / 64; }
};
