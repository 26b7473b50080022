#pragma once

#include "SelCoreData.h"

// Pixel dimensions.
struct SSelDimensions : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELDimensions";
    static constexpr uint16_t OwnVersion = 16;

    int32_t Tolerance = 0; // percent; 1000 or more: no size test in relative mode
    int32_t MaxHeight = 0;
    int32_t MinHeight = 0;
    int32_t MaxWidth = 0;
    int32_t MinWidth = 0;
    int32_t Mode = 0;        // 0: relative to the original; 1: the absolute ranges
    int32_t Orientation = 0; // 0 any, 1 as the original, 2 landscape, 3 portrait
    int32_t Sides = 0;       // relative: 0 width and height, 1 width, 2 height

    void Reset() override;
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
