#pragma once

#include "SelCoreData.h"

#include <vector>

// Restricts the candidates to folders.
struct SSelFolders : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELFolders";
    static constexpr uint16_t OwnVersion = 16;

    std::vector<uint32_t> Folders;
    int32_t Operator = 0; // combination handed to the engine's folder selection
    bool IncludeSubFolders = false;
    int32_t Mode = 0; // 1: the listed folders; 0: the folder active in the view

    void Reset() override;
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
