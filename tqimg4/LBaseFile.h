#pragma once

#include "LBase.h"
#include "SaveFileOption.h"

#include <cstdint>

// The kit's file class: only the defaults of its save options are taken from it; saving
// itself goes through the image engine.
class LBaseFile : public LBase {
public:
    // Sets the record to the kit's defaults. InvalidParameter for a null record or a size
    // other than the kit's record size (the record is then left alone).
    static int GetDefaultSaveFileOption(SAVEFILEOPTION* options, uint32_t structSize);
};
