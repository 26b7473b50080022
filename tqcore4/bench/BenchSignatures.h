#pragma once

// Signatures of the selection benchmarks: random bytes, and photograph-like ones.
#include "TQDBRec_3.h"

#include <random>

// Every byte random: unrelated files differ a lot in every cell.
inline STQDBRec_3 RandomShape(std::mt19937& random) {
    STQDBRec_3 shape{};
    auto* bytes = reinterpret_cast<unsigned char*>(&shape.MatchInfo);
    for (size_t b = 0; b < sizeof shape.MatchInfo; ++b)
        bytes[b] = static_cast<unsigned char>(random());
    return shape;
}

// Smooth gradients with noise, so that unrelated files differ by a little in every cell.
inline STQDBRec_3 PhotoShape(std::mt19937& random) {
    STQDBRec_3 record{};
    const int base = int(random() % 200);
    for (int i = 0; i < STQMatchInfo::CellCount; ++i) {
        ShapeColorInfo& cell = record.MatchInfo.Cells[i];
        cell.C1 = uint8_t(base + i % 20 + random() % 30);
        cell.C2 = uint8_t(100 + random() % 50);
        cell.C3 = uint8_t(100 + random() % 50);
        cell.B = uint8_t(random() % 101);
    }
    return record;
}
