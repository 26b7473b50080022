#pragma once

#include "SelCoreData.h"

// File date.
struct SSelFileDateTime : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELFileDateTime";
    static constexpr uint16_t OwnVersion = 16;

    int32_t Relation = 0;  // relative: 0 within a distance, 1 not after, 2 not before the original
    int32_t Mode = 0;      // 0: relative to the original; 1: the range Start to End
    int32_t Amount = 0;    // size of the distance in Units
    int32_t Unit = 0;      // 0 days, 1 weeks, 2 months, 3 years
    int32_t Direction = 0; // 0 either side, 1 before, 2 after
    int32_t LegacyStart = 0; // the range in the first version's form: seconds since 1970
    int32_t LegacyEnd = 0;
    double Start = 0.0; // OLE dates
    double End = 0.0;

    // The legacy defaults are local midnight of 1 February 1970 and of 31 January 2037.
    void Reset() override;
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
