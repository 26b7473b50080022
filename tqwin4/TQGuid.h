#pragma once

#include <cstdint>

// A 16-byte unique identifier in its stored layout (little-endian fields).
struct TQGuid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    friend bool operator==(const TQGuid&, const TQGuid&) = default;
};

static_assert(sizeof(TQGuid) == 16);
