/*
 * Tests changing the bit depth of images: down to palettes or 8-bit grey, from 16 to 8 bits per
 * sample, and between alpha in the pixels and alpha in a separate plane. Small images with known
 * samples are checked for exact values, while a pattern with many colours is checked against
 * limits on colour count and error.
 */
#include "ImgDepth.h"
#include "ImgFixtures.h"

#include <gtest/gtest.h>
#include <set>

TEST(ImgDepth, MedianCutKeepsFewColoursExactlyAndNeverDithers) {
    QImage pixels(40, 10, QImage::Format_BGR888);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(8, 8, 240), qRgb(250, 250, 250)};
    // Each colour fills ten columns. Four colours fit the palette easily, so every pixel must
    // match exactly; dithering would show up as a stray pixel.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.setPixel(x, y, colours[x / 10]);
    CImgImage out;
    ASSERT_EQ(CImgDepth::Convert(CImgImage(pixels), 8, out), EImgStatus::Ok);
    EXPECT_EQ(out.BitsPerPixel(), 8);
    EXPECT_EQ(out.Pixels().format(), QImage::Format_Indexed8);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(out.Pixels().pixel(x, y), colours[x / 10]);
}

TEST(ImgDepth, ManyColoursGetAtMost256CloseOnes) {
    const QImage pattern = fixtures::Pattern(128, 96);
    CImgImage out;
    ASSERT_EQ(CImgDepth::Convert(CImgImage(pattern), 8, out), EImgStatus::Ok);
    std::set<uchar> used;
    int worst = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            used.insert(out.Row(y)[x]);
            const QRgb a = pattern.pixel(x, y), b = out.Pixels().pixel(x, y);
            // The worst error of any single channel, so a good average cannot hide one badly
            // matched colour.
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(used.size(), 256u);
    EXPECT_LE(worst, 64);
}

TEST(ImgDepth, GreyBecomesGrayscale8) {
    QImage grey(3, 1, QImage::Format_BGR888);
    grey.fill(qRgb(77, 77, 77));
    CImgImage out;
    ASSERT_EQ(CImgDepth::Convert(CImgImage(grey), 8, out), EImgStatus::Ok);
    // Equal channels must give a real grey layout and not a palette, so the row byte is the grey
    // value itself and no index.
    EXPECT_EQ(out.Pixels().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(out.Row(0)[2], 77);
}

TEST(ImgDepth, DeepToTwentyFourRoundsAndAlphaBecomesThePlane) {
    QImage deep(2, 1, QImage::Format_RGBX64);
    auto* px = reinterpret_cast<uint16_t*>(deep.scanLine(0));
    // Two pixels of four samples in the order red, green, blue and an unused fourth. The values
    // sit on either side of the rounding limit of 128.5 / 257: 128 goes down and 129 up.
    const uint16_t samples[] = {128, 129, 65535, 0xFFFF, 385, 0, 257 * 7 + 129, 0xFFFF};
    std::copy(std::begin(samples), std::end(samples), px);
    CImgImage out;
    ASSERT_EQ(CImgDepth::Convert(CImgImage(deep), 24, out), EImgStatus::Ok);
    EXPECT_EQ(out.Pixels().pixel(0, 0), qRgb(0, 1, 255));   // 128/257 -> 0, 129/257 -> 1
    EXPECT_EQ(out.Pixels().pixel(1, 0), qRgb(1, 0, 8));     // 385 -> 1.498 -> 1, 1928 -> 7.502 -> 8

    QImage argb(2, 1, QImage::Format_ARGB32);
    // A fully transparent pixel with a colour shows whether the conversion multiplies by alpha,
    // which would turn it black.
    argb.setPixel(0, 0, qRgba(10, 20, 30, 0));
    argb.setPixel(1, 0, qRgba(40, 50, 60, 200));
    ASSERT_EQ(CImgDepth::Convert(CImgImage(argb), 24, out), EImgStatus::Ok);
    EXPECT_EQ(out.BitsPerPixel(), 24);
    EXPECT_EQ(out.Pixels().pixel(0, 0), qRgb(10, 20, 30));  // straight alpha: colour kept
    EXPECT_EQ(out.AlphaPlane().constScanLine(0)[1], 200);
    CImgImage back;
    // The way back to 32 bits must join the plane with the pixels again and restore the original
    // value.
    ASSERT_EQ(CImgDepth::Convert(out, 32, back), EImgStatus::Ok);
    EXPECT_EQ(back.Pixels().pixel(1, 0), qRgba(40, 50, 60, 200));
    EXPECT_EQ(CImgDepth::Convert(out, 12, back), EImgStatus::Unsupported);
}

TEST(ImgDepth, MedianCutHoldsToTheColourLimit) {
    const QImage pattern = fixtures::Pattern(64, 48);
    // A limit of 1 is the edge case: no split is possible and all pixels share one entry.
    for (const int limit : {1, 2, 4, 16, 256}) {
        const QImage out = CImgDepth::MedianCut(pattern, limit);
        ASSERT_EQ(out.format(), QImage::Format_Indexed8);
        EXPECT_LE(out.colorCount(), limit);
        std::set<uchar> used;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                used.insert(out.constScanLine(y)[x]);
        EXPECT_LE(int(used.size()), limit);
        // The set is ordered, so its last element is the largest index used; it must lie inside
        // the colour table.
        EXPECT_LT(*used.rbegin(), out.colorCount());
    }
}
