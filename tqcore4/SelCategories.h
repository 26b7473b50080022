#pragma once

#include "SelCoreData.h"

#include <vector>

// Restricts the candidates to categories.
struct SSelCategories : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELCategories";
    static constexpr uint16_t OwnVersion = 16;

    // 0: the categories of the originals; 1: the listed ones; 2: the one active in the view
    int32_t Mode = 0;
    std::vector<uint32_t> Categories;
    int32_t Operator = 0; // 0: in at least one; 1: in all

    void Reset() override;
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
