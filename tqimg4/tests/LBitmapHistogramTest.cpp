/*
 * Checks histogram counts, rectangle copies and table remapping on small bitmaps whose results can
 * be worked out by hand. Filled gives bitmaps of one colour, where every expected count is the
 * number of pixels, and the random images are recounted pixel by pixel through QImage as an
 * independent reference. The last two tests attach a region first, because CopyRect must leave it
 * behind while RemapIntensity must obey it.
 */
#include "LBitmap.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The default size holds 4 * 3 = 12 pixels, which is the 12 the tests expect. The check inside is
// an EXPECT because ASSERT can't be used in a function that returns a value.
LBitmap Filled(QImage::Format format, QRgb colour, QSize size = {4, 3}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image.convertToFormat(format)), LBase::Success);
    return bitmap;
}

} // namespace

TEST(LBitmapHistogram, CountsEachChannelInEveryLayout) {
    struct SCase {
        int bits;
        int order;
    };
    const SCase cases[] = {{24, LBitmap::OrderBGR}, {24, LBitmap::OrderRGB}, {32, LBitmap::OrderBGR},
                           {32, LBitmap::OrderRGB}};
    for (const SCase& c : cases) {
        LBitmap bitmap = Filled(QImage::Format_RGB32, qRgb(10, 20, 30));
        // The bytes are rearranged but the colour is not, so red must still be counted at 10 and
        // blue at 30 whichever comes first in memory.
        ASSERT_EQ(bitmap.ColorRes(c.bits, c.order), LBase::Success);
        LBitmap::Histograms counts;
        ASSERT_EQ(bitmap.GetHistograms(counts), LBase::Success);
        // Depth and order are packed into one number, so a failure names its layout.
        SCOPED_TRACE(c.bits * 10 + c.order);
        EXPECT_EQ(counts[LBitmap::ChannelRed][10], 12u);
        EXPECT_EQ(counts[LBitmap::ChannelGreen][20], 12u);
        EXPECT_EQ(counts[LBitmap::ChannelBlue][30], 12u);
        // The master channel holds every colour sample: three a pixel.
        EXPECT_EQ(counts[LBitmap::ChannelMaster][10] + counts[LBitmap::ChannelMaster][20] +
                      counts[LBitmap::ChannelMaster][30],
                  36u);
        LBitmap::Histogram one;
        ASSERT_EQ(bitmap.GetHistogram(one, LBitmap::ChannelGreen), LBase::Success);
        EXPECT_EQ(one, counts[LBitmap::ChannelGreen]);
    }
}

// Short and tall images (counted in bands of rows) of several widths, in each layout,
// against the colour of every pixel read one by one.
TEST(LBitmapHistogram, CountsEveryPixelOfRowsOfAnyWidth) {
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_BGR888,
                                      QImage::Format_RGBX8888};
    // A fixed seed gives the same images on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const QImage::Format format : formats) {
        for (const QSize size : {QSize(1, 3), QSize(5, 3), QSize(9, 2), QSize(3, 97), QSize(8, 130)}) {
            const int width = size.width();
            QImage image(size, QImage::Format_RGB32);
            // C++ doesn't fix the order in which the three draws become red, green and blue. That
            // does no harm, since the expected counts are read back from the finished image.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < width; ++x)
                    // Runs of one colour beside mixed colours.
                    image.setPixel(x, y, random() % 2 ? qRgb(9, 9, 9)
                                                      : qRgb(int(random() % 256), int(random() % 256),
                                                             int(random() % 256)));
            // The braces zero the counts, which the loops below only add to.
            LBitmap::Histograms expected{};
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < width; ++x) {
                    // Read before the conversion to the tested layout. Each of the four layouts
                    // keeps 8 bits a channel, so the conversion loses nothing and the counts must
                    // agree exactly.
                    const QRgb pixel = image.pixel(x, y);
                    for (const int level : {qRed(pixel), qGreen(pixel), qBlue(pixel)})
                        ++expected[LBitmap::ChannelMaster][size_t(level)];
                    ++expected[LBitmap::ChannelRed][size_t(qRed(pixel))];
                    ++expected[LBitmap::ChannelGreen][size_t(qGreen(pixel))];
                    ++expected[LBitmap::ChannelBlue][size_t(qBlue(pixel))];
                }
            LBitmap bitmap;
            ASSERT_EQ(bitmap.SetImage(image.convertToFormat(format)), LBase::Success);
            LBitmap::Histograms counts;
            ASSERT_EQ(bitmap.GetHistograms(counts), LBase::Success);
            EXPECT_EQ(counts, expected) << "format " << int(format) << ", " << width << " x " << size.height();
        }
    }
}

TEST(LBitmapHistogram, GreyCountsEachPixelOnceInTheMaster) {
    LBitmap bitmap = Filled(QImage::Format_Grayscale8, qRgb(77, 77, 77));
    LBitmap::Histograms counts;
    ASSERT_EQ(bitmap.GetHistograms(counts), LBase::Success);
    // The master holds 12 here and not 36, because a grey pixel has one sample where a colour
    // pixel has three. The red, green and blue channels repeat the same count.
    for (const LBitmap::Histogram& channel : counts)
        EXPECT_EQ(channel[77], 12u);
}

TEST(LBitmapHistogram, RefusesMissingPixelsAndUnknownChannels) {
    LBitmap empty;
    LBitmap::Histogram counts;
    EXPECT_EQ(empty.GetHistogram(counts, LBitmap::ChannelMaster), LBase::ErrorNoBitmap);
    LBitmap bitmap = Filled(QImage::Format_RGB32, qRgb(1, 2, 3));
    // Both numbers must be refused before they are used to pick a channel.
    EXPECT_EQ(bitmap.GetHistogram(counts, 4), LBase::ErrorInvalidParameter);
    EXPECT_EQ(bitmap.GetHistogram(counts, -1), LBase::ErrorInvalidParameter);
}

TEST(LBitmapHistogram, CopyRectTakesTheRectangleCutToTheBitmapWithoutRegion) {
    // Each colour spells out its own position, so a copied pixel tells where it came from.
    QImage image(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(image), LBase::Success);
    LBitmapRgn ellipse;
    ASSERT_EQ(ellipse.SetEllipse({8, 6}, QRect(2, 1, 5, 4)), LBase::Success);
    ASSERT_EQ(bitmap.SetRgn(ellipse), LBase::Success);
    LBitmap copy;
    // Columns 5 to 7 and rows 4 to 5 are all that lies inside 8 x 6, so the 10 x 10 request
    // shrinks to 3 x 2 and its first pixel is the source's (5, 4).
    ASSERT_EQ(copy.CopyRect(bitmap, QRect(5, 4, 10, 10)), LBase::Success);
    EXPECT_EQ(QSize(copy.GetWidth(), copy.GetHeight()), QSize(3, 2));
    EXPECT_EQ(copy.Image().pixel(0, 0), qRgb(5, 4, 0));
    EXPECT_FALSE(copy.HasRgn());
    EXPECT_EQ(copy.GetBitsPerPixel(), bitmap.GetBitsPerPixel());
    // A rectangle wholly outside is an error, and the destination keeps its earlier 3 x 2 pixels.
    EXPECT_EQ(copy.CopyRect(bitmap, QRect(20, 20, 2, 2)), LBase::ErrorInvalidParameter);
    EXPECT_EQ(QSize(copy.GetWidth(), copy.GetHeight()), QSize(3, 2));
}

TEST(LBitmapHistogram, RemapHoldsEntriesToALevelAndKeepsOutsideTheRegion) {
    QImage image(4, 1, QImage::Format_Grayscale8);
    for (int x = 0; x < 4; ++x)
        image.scanLine(0)[x] = uchar(x * 80); // 0, 80, 160, 240
    LBitmap plane;
    ASSERT_EQ(plane.SetImage(image), LBase::Success);
    LBitmapRgn left;
    // Covers the first three pixels and leaves the one at x = 3 out.
    ASSERT_EQ(left.SetRect({4, 1}, QRect(0, 0, 3, 1)), LBase::Success);
    ASSERT_EQ(plane.SetRgn(left), LBase::Success);
    LBitmap::RemapTable table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = 4 * i - 400; // 0 -> -400, 80 -> -80, 160 -> 240, 240 -> 560
    // Each level is looked up in the table and the entry is held to 0..255: -400 and -80 become 0
    // and 240 stays. The last pixel would go from 240 to 560 and so to 255, but it lies outside
    // the region and keeps 240.
    ASSERT_EQ(plane.RemapIntensity(table), LBase::Success);
    const uchar* row = plane.Image().constScanLine(0);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[2], 240);
    EXPECT_EQ(row[3], 240) << "outside the region";
    plane.FreeRgn();
    // With the region gone the last pixel is mapped too: its level 240 finds 999, which is held at
    // 255.
    table[240] = 999;
    ASSERT_EQ(plane.RemapIntensity(table), LBase::Success);
    EXPECT_EQ(plane.Image().constScanLine(0)[3], 255);
}
