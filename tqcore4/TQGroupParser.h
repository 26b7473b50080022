#pragma once

#include "TQBase.h"

#include <cstdint>

// The parser of category formulas.
class CTQGroupParser : public CTQBase {
public:
    // A result code with the position in the formula text it refers to (-1: none).
    struct SError {
        uint32_t Code = 10001;
        int32_t Position = -1;
    };
};
