/*
 * Sets the starting values of the settings' colour grid and cell weights, and compares two
 * settings member by member, the two arrays as raw bytes.
 */
#include "TavoraSettings.h"

#include <cstring>

CTavoraSettings::SData::SData() {
    // Also clears any padding inside the cells, which the memcmp in operator== would compare too.
    std::memset(ColorGrid, 0, sizeof ColorGrid);
    for (auto& row : ColorGrid)
        for (SColPercMatchInfo& cell : row)
            cell.Percentage = 1;
    // memset fills bytes, so a weight reads 100 only while it is one byte wide.
    std::memset(CellWeights, 100, sizeof CellWeights);
}

bool CTavoraSettings::operator==(const CTavoraSettings& other) const {
    const SData& a = m_data;
    const SData& b = other.m_data;
    return a.Method == b.Method && a.SecondMode == b.SecondMode && a.DistanceLimit == b.DistanceLimit &&
           a.FirstFlag == b.FirstFlag && a.SecondLimit == b.SecondLimit && a.SecondFlag == b.SecondFlag &&
           a.Percentage == b.Percentage && a.Name == b.Name && a.ThirdFlag == b.ThirdFlag &&
           std::memcmp(a.ColorGrid, b.ColorGrid, sizeof a.ColorGrid) == 0 &&
           a.ColorTolerance == b.ColorTolerance && a.UseCellWeights == b.UseCellWeights &&
           std::memcmp(a.CellWeights, b.CellWeights, sizeof a.CellWeights) == 0 && a.LastFlag == b.LastFlag;
}
