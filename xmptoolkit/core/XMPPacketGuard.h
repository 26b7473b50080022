#pragma once

#include <cstddef>

// The toolkit parses XML recursively: a packet nested some thousands of levels deep runs
// it off the stack. Packets are measured before it sees them; XMP itself nests a handful
// of levels, and document type declarations have no place in it.
class CXMPPacketGuard {
public:
    static constexpr size_t MaxBytes = size_t(32) << 20;
    static constexpr int MaxDepth = 256;

    // Throws XMP_Error (bad XML) for a packet that is too large, too deep or declares a
    // document type or entities.
    static void Check(const char* buffer, size_t size);
};
