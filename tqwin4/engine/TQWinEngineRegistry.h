#pragma once

#include <cstdint>

class CTQWinEngine;

// The live document engines by a 32-bit number, for callbacks whose user data is 32 bits
// wide (the property database's), where a pointer does not fit.
class TQWinEngineRegistry {
public:
    static uint32_t Add(CTQWinEngine* engine);
    static void Remove(uint32_t number);
    // The engine of the number, or null when it is gone.
    static CTQWinEngine* Find(uint32_t number);
};
