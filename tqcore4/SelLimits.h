#pragma once

#include "SelCoreData.h"

// Result limits and run-wide options of a selection.
struct SSelLimits : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELLimits";
    static constexpr uint16_t OwnVersion = 16;
    // The most matches one reference image may keep.
    static constexpr int32_t MaxResultsLimit = 32000;

    int32_t IdenticalOnly = 0;    // only files with an original's CRC-32
    int32_t LimitMode = 0;        // 1: results reach MinScore; 0: show MinResults files
    int32_t MinScore = 0;         // percent, 1 to 100
    int32_t MinResults = 0;       // for the windows
    int32_t MaxResults = 0;       // matches kept per original, 1 to 32000
    int32_t OnlyWithMatches = 0;  // drop originals without matches
    int32_t PropertyMatchAny = 0; // 0: every property feature must hold; 1: one suffices

    void Reset() override;
    // Keeps MaxResults within 1 to 32000, so a damaged record cannot empty or flood a run.
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
