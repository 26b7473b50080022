/*
 * Turns the cells of a match grid into a histogram of percentages and compares two histograms by
 * adding up the smaller value of each pair of bins.
 */
#include "Hist.h"

#include "TQSelWeights.h"

#include <algorithm>
#include <cmath>

void CHist::Clear() {
    if (Count == 0)
        return;
    Bins.fill(0.0f);
    Count = 0;
}

void CHist::Build(const STQMatchInfo& grid, int weighting) {
    Bins.fill(0.0f);
    STQSelWeights weights;
    // Weighting 0 counts each cell as 1.0; values other than 0, 1 and 2 use the weights of mode 0.
    weights.Fill(weighting == 1 || weighting == 2 ? weighting : 0, nullptr);
    for (int cell = 0; cell < STQMatchInfo::CellCount; ++cell)
        Bins[size_t(BinOf(grid.Cells[cell]))] += float(weighting != 0 ? weights[cell] : 1.0);
    Count = STQMatchInfo::CellCount;
    for (float& bin : Bins) {
        float v = bin * 100.0f / float(Count);
        if (v - std::trunc(v) < 0.5f)
            v += 1.0f;
        bin = v;
    }
}

int CHist::Intersect(const CHist& other) const {
    float sum = 0.0f;
    for (size_t i = 0; i < Bins.size(); ++i)
        sum += std::min(Bins[i], other.Bins[i]);
    // Cut to a whole number only after adding: 10.6 and 20.7 give 31, not 30.
    return int(sum);
}
