#pragma once

#include "SelCoreData.h"

// File size.
struct SSelFileSize : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELFileSize";
    static constexpr uint16_t OwnVersion = 16;

    int32_t MaxSizeKB = 0;
    int32_t MinSizeKB = 0;
    int32_t Tolerance = 0; // percent of the original's size
    int32_t Mode = 0;      // 0: relative to the original; 1: the absolute range

    void Reset() override;
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
