#pragma once

#include "SelCoreData.h"

#include <QString>

// XMP full-text search.
struct SSelXMP : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELXMP";
    static constexpr uint16_t OwnVersion = 16;

    int32_t UseTag = 0;   // 0: every XMP field; else only Tag
    int32_t TagIndex = 0; // for the editor
    QString Tag;          // the XMP property path searched
    QString Query;
    int32_t RegularExpression = 0;
    int32_t Invert = 0; // 1: the files that do not match

    void Reset() override;
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
