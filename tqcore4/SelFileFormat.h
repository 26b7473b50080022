#pragma once

#include "BitVector.h"
#include "SelCoreData.h"

// Restricts the candidates to file formats.
struct SSelFileFormat : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELFileFormat";
    static constexpr uint16_t OwnVersion = 16;

    CBitVector Formats;          // one bit per file-format id; empty: every format
    int32_t Mode = 0;            // 1: the formats in Formats; 0: the original's format
    int32_t ColorFormatRule = 0; // 0: grey and colour agree; 1: differing scores x 0.75; 2: none

    void Reset() override;
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
