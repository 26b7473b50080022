#pragma once

#include "SelCoreData.h"

// Similarity matching.
struct SSelMatch : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELMatch";
    static constexpr uint16_t OwnVersion = 16;

    int32_t Algorithm = 0;       // 0 duplicate finder, 1 colour histogram, 2 colour and shape
    int32_t ShapeMode = 0;       // colour and shape: 0 quick, 1 fuzzy
    int32_t Weighting = 0;       // of the 20 x 20 cells; 3: the mask
    int32_t IntensityWeight = 0;
    int32_t ColorWeight = 0;
    int32_t FindMirrored = 0;    // also mirrored, flipped or turned by 180 degrees
    int32_t HalfSampling = 0;    // every second row and column of cells

    void Reset() override;
    // Resets the whole record before it reads.
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
