#pragma once

#include "ImgVarDocument.h"

#include <cstdint>

// A database document whose active thumbnail window has a focused file.
class FocusedDocument : public ImgVarDocument {
public:
    using ImgVarDocument::ImgVarDocument;
    uint32_t GetFocusedFileOID() override { return focused; }
    uint32_t focused = 0;
};
