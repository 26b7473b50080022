// The palette and 16-bit depths: the tables they keep, the palettes and the dithering of
// the colour-resolution change, and how the other operations read such bitmaps.
#include "LBitmap.h"
#include "LBitmapPalette.h"

#include <gtest/gtest.h>

#include <QImage>
#include <set>

namespace {

// 24 bits, blue first.
LBitmap FromImage(const QImage& image) {
    // The helpers below all pass through here, so the tests start from 24 bits and the depth
    // change under test is the first reduction.
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image.convertToFormat(QImage::Format_BGR888)), LBase::Success);
    return bitmap;
}

// Four colours in vertical bands.
LBitmap FourColours() {
    // Each band is 4 columns by 8 rows, so each colour covers 32 pixels; the histogram check
    // further down relies on that.
    QImage image(16, 8, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(20, 160, 40), qRgb(10, 20, 230), qRgb(240, 240, 10)};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, colours[x / 4]);
    return FromImage(image);
}

// Red gives away the column and green then the row, so all 64 * 16 = 1024 pixels differ. That is
// more than 256 colours, so every palette depth has to reduce them.
LBitmap Ramp() {
    QImage image(64, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, (x * 3 + y * 5) % 256, 255 - x * 4));
    return FromImage(image);
}

LBitmap Solid(QRgb colour) {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(colour);
    return FromImage(image);
}

// QImage::pixel looks indices up in the colour table, so the set holds colours even for palette
// bitmaps. The alpha byte is masked off, and expected values must be masked the same way because
// qRgb sets it.
std::set<QRgb> ColoursShown(const LBitmap& bitmap) {
    std::set<QRgb> shown;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = 0; x < bitmap.GetWidth(); ++x)
            shown.insert(bitmap.Image().pixel(x, y) & 0xFFFFFF);
    return shown;
}

// Flags are combined with |: one palette choice, plus the dithering if wanted.
constexpr int kOptimized = LBitmapPalette::OptimizedPalette;
constexpr int kFixed = LBitmapPalette::FixedPalette;
constexpr int kWeb = LBitmapPalette::WebPalette;
constexpr int kDither = LBitmapPalette::FloydSteinberg;

} // namespace

TEST(LBitmapPalette, EveryPaletteDepthKeepsATableOfItsSize) {
    struct SCase {
        int bits;
        int flags;
    };
    // The last case passes no flags and must still give a complete two-entry table.
    const SCase cases[] = {{1, kFixed | kDither}, {2, kOptimized | kDither}, {4, kOptimized},
                           {4, kFixed},           {8, kOptimized | kDither}, {8, kWeb | kDither},
                           {8, kFixed},           {2, kWeb},                 {1, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, flags " << c.flags);
        LBitmap bitmap = Ramp();
        ASSERT_EQ(LBitmapPalette::ColorRes(bitmap, c.bits, LBitmapBase::OrderBGR, c.flags), LBase::Success);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), c.bits);
        // A palette bitmap doesn't count as grey, not even the one-bit case whose table is black
        // and white.
        EXPECT_FALSE(bitmap.IsGrayScale());
        // The table has its full size, 2, 4, 16 or 256 entries, however few the pixels use.
        ASSERT_EQ(bitmap.Image().colorCount(), 1 << c.bits);
        // Each pixel takes a whole byte at every palette depth, even at 1 bit, so the byte at x is
        // the pixel's index. An index past the table would have no colour.
        for (int y = 0; y < bitmap.GetHeight(); ++y)
            for (int x = 0; x < bitmap.GetWidth(); ++x)
                ASSERT_LT(bitmap.Image().constScanLine(y)[x], 1 << c.bits);
        EXPECT_LE(ColoursShown(bitmap).size(), size_t(1) << c.bits);
    }
}

TEST(LBitmapPalette, AnImageOfFewColoursKeepsThemExactlyWithOrWithoutDithering) {
    for (const int flags : {kOptimized, kOptimized | kDither}) {
        LBitmap bitmap = FourColours();
        const std::set<QRgb> before = ColoursShown(bitmap);
        const QImage start = bitmap.Image().convertToFormat(QImage::Format_RGB32);
        // Two bits give four entries, just enough for the four bands. Every pixel then matches its
        // entry exactly, so dithering has no error to pass on to its neighbours and both runs must
        // agree.
        ASSERT_EQ(LBitmapPalette::ColorRes(bitmap, 2, LBitmapBase::OrderBGR, flags), LBase::Success);
        EXPECT_EQ(ColoursShown(bitmap), before);
        EXPECT_EQ(bitmap.Image().convertToFormat(QImage::Format_RGB32), start);
    }
}

TEST(LBitmapPalette, DitheringMixesTheNearestColoursToTheMeanLevel) {
    // Mid grey in black and white: plain mapping picks one of them everywhere, dithering
    // about half of each so that the mean stays near 128.
    LBitmap plain = Solid(qRgb(128, 128, 128));
    ASSERT_EQ(LBitmapPalette::ColorRes(plain, 1, LBitmapBase::OrderBGR, kFixed), LBase::Success);
    EXPECT_EQ(ColoursShown(plain).size(), 1u);
    LBitmap dithered = Solid(qRgb(128, 128, 128));
    ASSERT_EQ(LBitmapPalette::ColorRes(dithered, 1, LBitmapBase::OrderBGR, kFixed | kDither), LBase::Success);
    int64_t sum = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            sum += qRed(dithered.Image().pixel(x, y));
    // A white pixel adds 255 and a black one 0, so the mean stays between 124 and 132 when 498 to
    // 530 of the 1024 pixels are white.
    EXPECT_NEAR(double(sum) / (32 * 32), 128.0, 4.0);
}

TEST(LBitmapPalette, TheWebPaletteIsTheCubeOfMultiplesOf51) {
    LBitmap bitmap = Solid(qRgb(51, 102, 153));
    // The colour is 1, 2 and 3 times 51, an exact entry of the cube at 1 * 36 + 2 * 6 + 3 = 51, so
    // even with dithering a single colour must come out.
    ASSERT_EQ(LBitmapPalette::ColorRes(bitmap, 8, LBitmapBase::OrderBGR, kWeb | kDither), LBase::Success);
    EXPECT_EQ(ColoursShown(bitmap), std::set<QRgb>{qRgb(51, 102, 153) & 0xFFFFFF});
    const QList<QRgb> table = bitmap.Image().colorTable();
    // Six levels a channel make 6 * 6 * 6 = 216 entries, red changing slowest and blue fastest.
    // The other 40 of the 256 are not compared.
    for (int i = 0; i < 216; ++i)
        EXPECT_EQ(table[i], qRgb(i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51)) << i;
}

TEST(LBitmapPalette, SixteenBitsKeepFiveBitsAChannel) {
    LBitmap bitmap = Solid(qRgb(255, 0, 132));
    ASSERT_EQ(bitmap.ColorRes(16, LBitmapBase::OrderBGR), LBase::Success);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 16);
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB555);
    const QRgb shown = bitmap.Image().pixel(5, 5);
    EXPECT_EQ(qRed(shown), 255);
    EXPECT_EQ(qGreen(shown), 0);
    // Five bits give 32 levels about 8.2 apart, so the nearest one is at most about 4 away. 255
    // and 0 are the end levels and come back exactly.
    EXPECT_NEAR(qBlue(shown), 132, 4);
    ASSERT_EQ(bitmap.ColorRes(24, LBitmapBase::OrderBGR), LBase::Success);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
}

TEST(LBitmapPalette, OperationsReadTheColoursNotTheIndices) {
    // 1 bit of black and white: inversion works on the colours and leaves 24 bits.
    LBitmap inverted = Solid(qRgb(255, 255, 255));
    ASSERT_EQ(LBitmapPalette::ColorRes(inverted, 1, LBitmapBase::OrderBGR, kFixed), LBase::Success);
    ASSERT_EQ(inverted.Invert(), LBase::Success);
    EXPECT_EQ(inverted.GetBitsPerPixel(), 24);
    EXPECT_EQ(ColoursShown(inverted), std::set<QRgb>{0u});

    // The padded table repeats black: the count is of the colours shown.
    LBitmap counted = FourColours();
    ASSERT_EQ(LBitmapPalette::ColorRes(counted, 8, LBitmapBase::OrderBGR, kOptimized), LBase::Success);
    int64_t count = 0;
    ASSERT_EQ(counted.CountColors(count), LBase::Success);
    // None of the bands is black, so a count that took in the padding would give more than 4.
    EXPECT_EQ(count, 4);

    LBitmap::Histograms histograms{};
    ASSERT_EQ(counted.GetHistograms(histograms), LBase::Success);
    // Only the first band has red at 200, and it covers 4 * 8 = 32 pixels.
    EXPECT_EQ(histograms[size_t(LBitmap::ChannelRed)][200], 32);

    // Geometry keeps the palette and the depth.
    LBitmap trimmed = FourColours();
    ASSERT_EQ(LBitmapPalette::ColorRes(trimmed, 4, LBitmapBase::OrderBGR, kOptimized), LBase::Success);
    // Columns 4 to 11 are kept, which are exactly the second and third band.
    ASSERT_EQ(trimmed.Trim(QRect(4, 0, 8, 8)), LBase::Success);
    EXPECT_EQ(trimmed.GetBitsPerPixel(), 4);
    EXPECT_EQ(ColoursShown(trimmed), (std::set<QRgb>{qRgb(20, 160, 40) & 0xFFFFFF, qRgb(10, 20, 230) & 0xFFFFFF}));
    ASSERT_EQ(trimmed.Reverse(), LBase::Success);
    EXPECT_EQ(trimmed.GetBitsPerPixel(), 4);
}

TEST(LBitmapPalette, RefusedDepthsAndMissingPixels) {
    LBitmap none;
    EXPECT_EQ(LBitmapPalette::ColorRes(none, 4, LBitmapBase::OrderBGR, kOptimized), LBase::ErrorNoBitmap);
    LBitmap bitmap = Ramp();
    // The same bitmap serves all four depths, so each refusal must leave it at 24 bits.
    for (const int bits : {0, 3, 12, 48}) {
        EXPECT_EQ(LBitmapPalette::ColorRes(bitmap, bits, LBitmapBase::OrderBGR, kOptimized), LBase::ErrorInvalidParameter) << bits;
        EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
    }
}
