// Red eye removal on single pixels of every layout, on an eye with a circular region, on
// palette and 16-bit pixels, and with values out of range.
#include "LBitmap.h"
#include "LBitmapPalette.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

namespace {

LBitmap OnePixel(QRgb colour, int bits, int order) {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, colour);
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    EXPECT_EQ(bitmap.ColorRes(bits, order), LBase::Success);
    return bitmap;
}

QRgb PixelOf(const LBitmap& bitmap, int x, int y) { return bitmap.Image().pixel(x, y); }

} // namespace

TEST(LBitmapRedEye, EachPixelFollowsTheRedRuleAndTakesTheColourAtItsLightness) {
    const struct {
        QRgb pixel;
        uint32_t color; // red in the lowest byte
        int threshold;
        int lightness;
        QRgb expected;
    } rows[] = {
        // Sum 300 equals the colour's sum: the colour itself.
        {qRgb(240, 30, 30), 0x966432, 0, 0, qRgb(50, 100, 150)},
        // Black gives grey at the pixel's level: 300 / 3.
        {qRgb(240, 30, 30), 0x000000, 0, 0, qRgb(100, 100, 100)},
        // +50 % of 300 is 450; 50 * 450 / 300 = 75 and so on.
        {qRgb(240, 30, 30), 0x966432, 0, 50, qRgb(75, 150, 225)},
        // -100 % darkens to black.
        {qRgb(240, 30, 30), 0x966432, 0, -100, qRgb(0, 0, 0)},
        // The shifted sum is held at 765 and each channel at 255.
        {qRgb(250, 200, 100), 0x0000FF, 0, 100, qRgb(255, 0, 0)},
        // 765 * (240 - 30) = 160650 > 200 * 300 = 60000: red.
        {qRgb(240, 30, 30), 0x000000, 200, 0, qRgb(100, 100, 100)},
        // 765 * 60 = 45900 <= 153 * 300 = 45900: not red (the rule is strict).
        {qRgb(140, 80, 80), 0x000000, 153, 0, qRgb(140, 80, 80)},
        {qRgb(140, 80, 80), 0x000000, 152, 0, qRgb(100, 100, 100)},
        // White, grey, and a pixel whose blue ties with its red stay.
        {qRgb(255, 255, 255), 0x000000, 0, 0, qRgb(255, 255, 255)},
        {qRgb(90, 90, 90), 0x000000, 0, 0, qRgb(90, 90, 90)},
        {qRgb(200, 10, 200), 0x000000, 0, 0, qRgb(200, 10, 200)},
    };
    for (const auto& row : rows)
        for (const auto& [bits, order] : {std::pair{24, int(LBitmapBase::OrderBGR)}, {24, LBitmapBase::OrderRGB},
                                          {32, LBitmapBase::OrderBGR}, {32, LBitmapBase::OrderRGB}}) {
            LBitmap bitmap = OnePixel(row.pixel, bits, order);
            ASSERT_EQ(bitmap.RedEyeRemove(row.color, row.threshold, row.lightness), LBase::Success);
            EXPECT_EQ(PixelOf(bitmap, 0, 0) & 0xFFFFFF, row.expected & 0xFFFFFF)
                << std::hex << row.pixel << " " << row.color << std::dec << " " << row.threshold << " "
                << row.lightness << " at " << bits << "/" << order;
            EXPECT_EQ(bitmap.GetBitsPerPixel(), bits);
        }
}

TEST(LBitmapRedEye, OnlyThePixelsInsideTheRegionChange) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(220, 20, 20));
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(image), LBase::Success);
    LBitmapRgn circle;
    ASSERT_EQ(circle.SetEllipse(QSize(16, 16), QRect(0, 0, 16, 16)), LBase::Success);
    ASSERT_EQ(bitmap.SetRgn(circle), LBase::Success);
    bitmap.SetResolution(300, 300);
    ASSERT_EQ(bitmap.RedEyeRemove(0x000000, 0, 0), LBase::Success);
    // The region and the resolution stay with the bitmap.
    EXPECT_TRUE(bitmap.HasRgn());
    EXPECT_EQ(bitmap.GetXResolution(), 300);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(PixelOf(bitmap, x, y) & 0xFFFFFF,
                      (circle.IsPtInRgn(x, y) ? qRgb(86, 86, 86) : qRgb(220, 20, 20)) & 0xFFFFFF)
                << x << "," << y;
}

TEST(LBitmapRedEye, GreyBitmapsAndValuesOutOfRange) {
    LBitmap grey = OnePixel(qRgb(200, 0, 0), 24, LBitmapBase::OrderBGR);
    ASSERT_EQ(grey.GrayScale(8), LBase::Success);
    const QImage greyBefore = grey.Image();
    EXPECT_EQ(grey.RedEyeRemove(0xFFFFFF, 0, 0), LBase::Success);
    EXPECT_EQ(grey.Image(), greyBefore);

    const struct {
        int threshold;
        int lightness;
    } bad[] = {{-1, 0}, {256, 0}, {0, -101}, {0, 101}};
    for (const auto& row : bad) {
        LBitmap bitmap = OnePixel(qRgb(200, 0, 0), 24, LBitmapBase::OrderBGR);
        const QImage before = bitmap.Image();
        EXPECT_EQ(bitmap.RedEyeRemove(0, row.threshold, row.lightness), LBase::ErrorInvalidParameter)
            << row.threshold << " " << row.lightness;
        EXPECT_EQ(bitmap.Image(), before);
    }
    LBitmap empty;
    EXPECT_EQ(empty.RedEyeRemove(0, 0, 0), LBase::ErrorNoBitmap);
}

TEST(LBitmapRedEye, PaletteAndSixteenBitPixelsAreJudgedByTheirColours) {
    // Four pixels a row: a byte-per-pixel read of a three-byte pixel would run past the
    // row's end at its last pixel.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    image.setPixel(0, 0, qRgb(240, 30, 30));
    image.setPixel(3, 1, qRgb(240, 30, 30));
    const struct {
        int bits;
        int flags;
    } rows[] = {{8, LBitmapPalette::OptimizedPalette}, {16, 0}};
    for (const auto& row : rows) {
        LBitmap bitmap;
        ASSERT_EQ(bitmap.SetImage(image), LBase::Success);
        ASSERT_EQ(LBitmapPalette::ColorRes(bitmap, row.bits, LBitmapBase::OrderBGR, row.flags), LBase::Success);
        const QImage before = bitmap.Image().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(bitmap.RedEyeRemove(0x000000, 0, 0), LBase::Success);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), 24) << row.bits;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                // Judged by the colour the pixel shows, which the palette may have moved.
                const QRgb was = before.pixel(x, y);
                const bool red = qRed(was) > std::max(qGreen(was), qBlue(was));
                EXPECT_TRUE(red || image.pixel(x, y) == qRgb(255, 255, 255)) << x << "," << y;
                const int grey = (qRed(was) + qGreen(was) + qBlue(was)) / 3;
                EXPECT_EQ(PixelOf(bitmap, x, y) & 0xFFFFFF, (red ? qRgb(grey, grey, grey) : was) & 0xFFFFFF)
                    << row.bits << " bits at " << x << "," << y;
            }
    }
}
