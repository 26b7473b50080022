#include "CCITT32.h"

#include <array>
#include <zlib.h>

namespace {

// Entry n is the CRC register after running the byte value n through it.
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t reg = n;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
        table[n] = reg;
    }
    return table;
}

constexpr auto kTable = MakeTable();

} // namespace

// zlib's routine computes the same function with several bytes per step; it is the
// fastest one available on this platform.
uint32_t CCCITT32::CalcBlockCRC(const unsigned char* data, uint32_t crc, uint32_t n) {
    if (n == 0)
        return crc;
    return static_cast<uint32_t>(crc32(crc, data, n));
}

uint32_t CCCITT32::CalcByteCRC(unsigned char b, uint32_t crc) {
    const uint32_t reg = ~crc;
    return ~((reg >> 8) ^ kTable[(reg ^ b) & 0xFF]);
}
