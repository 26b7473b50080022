#include "TQSelWeights.h"

namespace {

constexpr int kGrid = STQMatchInfo::GridSize;

// The per-band factors of the centre weightings; a cell weighs row factor x column factor.
constexpr std::array<double, kGrid> kCentre = {1, 1, 1, 1, 1, 1, 1, 1.2, 1.2, 1.2,
                                               1.2, 1.2, 1.2, 1, 1, 1, 1, 1, 1, 1};
constexpr std::array<double, kGrid> kStrongCentre = {1, 1, 1, 1.1, 1.1, 1.2, 1.2, 1.5, 1.5, 1.5,
                                                     1.5, 1.5, 1.5, 1.2, 1.2, 1.1, 1.1, 1, 1, 1};

void FillBands(const std::array<double, kGrid>& bands, std::array<double, STQMatchInfo::CellCount>& cells) {
    for (int column = 0; column < kGrid; ++column)
        for (int row = 0; row < kGrid; ++row)
            cells[size_t(STQMatchInfo::CellIndex(row, column))] = bands[size_t(row)] * bands[size_t(column)];
}

} // namespace

void STQSelWeights::Fill(int type, const Mask* mask) {
    Type = type;
    Cell.fill(1.0);
    if (type == 1) {
        FillBands(kCentre, Cell);
    } else if (type == 2) {
        FillBands(kStrongCentre, Cell);
    } else if (type == 3 && mask) {
        // The area of interest is stored row by row, the signature's cells column by column.
        for (int row = 0; row < kGrid; ++row)
            for (int column = 0; column < kGrid; ++column)
                Cell[size_t(STQMatchInfo::CellIndex(row, column))] = (*mask)[size_t(row * kGrid + column)];
    }
}
