/*
 * Checks the block and byte forms of a CRC-32 against the well-known check value for the digits 1
 * to 9 and against zlib's crc32. The running CRC goes in and comes out in finished form, so the
 * result of one call can seed the next.
 */
#include "CCITT32.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>
#include <zlib.h>

namespace {
const unsigned char kDigits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
}

TEST(CCCITT32, EmptyBlockFromZeroIsZero) {
    EXPECT_EQ(CCCITT32::CalcBlockCRC(kDigits, 0, 0), 0u);
    EXPECT_EQ(CCCITT32::CalcBlockCRC(nullptr, 0, 0), 0u);
    EXPECT_EQ(CCCITT32::CalcBlockCRC(nullptr, 0x1234u, 0), 0x1234u);
}

TEST(CCCITT32, StandardCheckValue) {
    EXPECT_EQ(CCCITT32::CalcBlockCRC(kDigits, 0, 9), 0xCBF43926u);
    uint32_t crc = 0;
    for (unsigned char b : kDigits)
        crc = CCCITT32::CalcByteCRC(b, crc);
    EXPECT_EQ(crc, 0xCBF43926u);
}

TEST(CCCITT32, BlocksContinueToTheWholeCrc) {
    std::vector<unsigned char> data(100003);
    std::iota(data.begin(), data.end(), static_cast<unsigned char>(7));
    const uint32_t whole = CCCITT32::CalcBlockCRC(data.data(), 0, uint32_t(data.size()));
    EXPECT_EQ(whole, uint32_t(crc32(0, data.data(), uInt(data.size()))));
    // The cuts at 0 and 100003 leave one of the two blocks empty; the one at 99999 leaves a tail
    // of 4 bytes.
    for (uint32_t cut : {0u, 1u, 7u, 8u, 4096u, 99999u, 100003u}) {
        const uint32_t first = CCCITT32::CalcBlockCRC(data.data(), 0, cut);
        EXPECT_EQ(CCCITT32::CalcBlockCRC(data.data() + cut, first, uint32_t(data.size()) - cut),
                  whole)
            << "cut at " << cut;
    }
    EXPECT_EQ(CCCITT32::CalcByteCRC(data.back(), CCCITT32::CalcBlockCRC(data.data(), 0, 100002)),
              whole);
}
