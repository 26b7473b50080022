#pragma once

#include "SelCoreData.h"

// The area of interest: 20 x 20 cells, row by row, one byte each.
struct SSelMask : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELMask";
    static constexpr uint16_t OwnVersion = 16;
    static constexpr uint32_t MaskBytes = 400;

    int32_t Mode = 0; // stored with the mask for the editor
    std::array<unsigned char, MaskBytes> Mask{};

    // Every cell 1.
    void Reset() override;
    // The stored length word is skipped: the mask is always 400 bytes.
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
