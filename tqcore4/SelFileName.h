#pragma once

#include "SelCoreData.h"

#include <QString>

// File name. Whether the feature needs reference images follows its mode.
struct SSelFileName : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELFileName";
    static constexpr uint16_t OwnVersion = 16;

    // 0 smart match with the original's name, 1 loose match, 2 regular expression,
    // 3 word pattern
    int32_t Mode = 0;
    QString Pattern; // of modes 2 and 3
    int32_t Negate = 0;

    void Reset() override;
    // NeedsOriginals becomes (Mode is 0 or 1) after reading.
    void Load(CTQFile* stream, bool withCommon) override;
    // NeedsOriginals becomes (Mode < 2) before writing.
    void Store(CTQFile* stream, bool withCommon) override;
};
