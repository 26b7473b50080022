/*
 * Checks that a JPEG's width and height are read from its leading bytes, and that cut, foreign or
 * mutated bytes are either refused or give sizes above zero. Both tests build their input with
 * JpegHeader and go through Read, which hands the array on as a pointer and a length.
 */
#include "../image/JpegFrameSize.h"
#include "ByteMutations.h"
#include "JpegHeader.h"

#include <gtest/gtest.h>

namespace {

bool Read(const QByteArray& bytes, int32_t& width, int32_t& height) {
    return JpegFrameSize(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         size_t(bytes.size()), width, height);
}

TEST(JpegFrameSizeTest, ReadsTheFrameHeaderAndRefusesOtherBytes) {
    // In this header the height is at bytes 13 and 14, so the 14-byte cut below ends between its
    // two halves.
    const QByteArray header = JpegHeader(640, 480);
    const struct {
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {header, true},
        // Fill bytes and a restart marker before the frame header.
        {header.left(8) + "\xFF\xFF\xD0" + header.mid(8), true},
        {QByteArray("\xFF\xD8\xFF\xDA\x00\x02", 6), false},
        {QByteArray("BM\x00\x00\x00\x00", 6), false},
        {header.left(14), false},
        {QByteArray(), false},
    };
    for (const auto& c : cases) {
        int32_t width = 0, height = 0;
        EXPECT_EQ(Read(c.bytes, width, height), c.readable) << c.bytes.toHex().constData();
        if (c.readable) {
            EXPECT_EQ(std::pair(width, height), std::pair(640, 480));
        }
    }
}

TEST(JpegFrameSizeTest, DamagedHeadersEndWithAnAnswer) {
    // Offsets 4 and 10 are where the two segment lengths start.
    for (const QByteArray& damaged : ByteMutations(JpegHeader(90, 120), {4, 10})) {
        int32_t width = 0, height = 0;
        if (Read(damaged, width, height)) {
            EXPECT_GT(width, 0);
            EXPECT_GT(height, 0);
        }
    }
}

} // namespace
