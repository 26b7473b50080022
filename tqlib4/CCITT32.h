#pragma once

#include <cstdint>

// The CRC-32 that guards stored records and identifies binary-identical files: the
// reflected polynomial 0xEDB88320 of ISO 3309 / ITU-T V.42, equal to zlib's crc32.
// Values passed in and returned are in final (inverted) form: 0 starts a new CRC and a
// previous result continues it, so a CRC over several blocks equals the CRC over their
// concatenation. Stateless; any number of threads may use it at once.
class CCCITT32 {
public:
    static uint32_t CalcBlockCRC(const unsigned char* data, uint32_t crc, uint32_t n);
    static uint32_t CalcByteCRC(unsigned char b, uint32_t crc);
};
