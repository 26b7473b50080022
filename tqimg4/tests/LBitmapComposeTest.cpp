/*
 * Checks joins, fills, inversion, loading and gamma of the kit bitmap against colours worked out
 * by hand or by plain arithmetic. Filled makes one-colour bitmaps from a COLORREF, whose low byte
 * is red, and PixelOf reads a pixel back as 0xRRGGBB, so the same colour is written with its bytes
 * reversed on the two sides. The tests share no bitmaps, and several also check which code a
 * refused call returns.
 */
#include "LBitmap.h"
#include "TQImgTestFiles.h"

#include <cmath>

using namespace tqimgtest;

namespace {

LBitmap Filled(int width, int height, int bits, uint32_t color) {
    LBitmap bitmap;
    EXPECT_EQ(bitmap.Create(width, height, bits), LBase::Success);
    EXPECT_EQ(bitmap.Fill(color), LBase::Success);
    return bitmap;
}

QRgb PixelOf(const LBitmap& bitmap, int x, int y) { return bitmap.Image().pixel(x, y) & 0xFFFFFF; }

} // namespace

TEST(LBitmapCompose, CombineAppliesEachOperationPerChannel) {
    struct SCase {
        int flags;
        uint32_t target; // COLORREF
        uint32_t source;
        QRgb expected;
    };
    // COLORREF 0x405060 has red 0x60, hence the expected 0x605040. In the add case blue is 0x10 +
    // 0x20 = 0x30, while green 0xF0 + 0x30 and red 0xA0 + 0x80 are held at 0xFF.
    const SCase cases[] = {
        {LBitmap::CombineSourceCopy, 0x102030, 0x405060, 0x605040},
        {LBitmap::CombineAdd, 0x10F0A0, 0x203080, 0xFFFF30},
        // red 200 * 128 / 255 = 100.4 -> 100, green 255 -> 128, blue 1 * 128 / 255 = 0.502 -> 1
        {LBitmap::CombineMultiply, 0x01FFC8, 0x808080, qRgb(100, 128, 1) & 0xFFFFFF},
        // 200 * 127 / 255 = 99.6 -> 100
        {LBitmap::CombineMultiplyInverse, 0x0000C8, 0x808080, 0x640000},
    };
    for (int bits : {24, 32}) {
        for (const SCase& c : cases) {
            LBitmap target = Filled(3, 2, bits, c.target);
            const LBitmap source = Filled(3, 2, 24, c.source);
            ASSERT_EQ(target.Combine(source, 0, 0, c.flags), LBase::Success) << c.flags;
            EXPECT_EQ(PixelOf(target, 2, 1), c.expected) << bits << " " << c.flags;
            EXPECT_EQ(target.GetBitsPerPixel(), bits);
        }
    }
}

TEST(LBitmapCompose, CombineAtAPointIsCutToTheTarget) {
    LBitmap target = Filled(4, 4, 24, 0x000000);
    const LBitmap source = Filled(3, 3, 24, 0xFFFFFF);
    // The source would cover columns 2 to 4 and rows -1 to 1; the cut leaves columns 2 to 3 and
    // rows 0 to 1.
    ASSERT_EQ(target.Combine(source, 2, -1, LBitmap::CombineSourceCopy), LBase::Success);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelOf(target, x, y), x >= 2 && y <= 1 ? 0xFFFFFFu : 0u) << x << "," << y;
    // A source that misses the target altogether is a success with nothing to do, not an error.
    EXPECT_EQ(target.Combine(source, 10, 10, LBitmap::CombineSourceCopy), LBase::Success);
    EXPECT_EQ(target.Combine(source, 0, 0, 1234), LBase::ErrorInvalidParameter);
    EXPECT_EQ(target.Combine(LBitmap(), 0, 0, LBitmap::CombineAdd), LBase::ErrorNoBitmap);
}

TEST(LBitmapCompose, InvertAndFillKeepThePaddingByte) {
    LBitmap bitmap = Filled(2, 2, 32, 0x0000FF);
    ASSERT_EQ(bitmap.Invert(), LBase::Success);
    // The fill was pure red, so its inverse is cyan.
    EXPECT_EQ(bitmap.Image().pixel(1, 1), qRgb(0, 255, 255));
    EXPECT_EQ(LBitmap().Invert(), LBase::ErrorNoBitmap);
    EXPECT_EQ(LBitmap().Fill(0), LBase::ErrorNoBitmap);
}

TEST(LBitmapCompose, LoadGivesTheAskedDepthOrLeavesTheBitmap) {
    TempFolder folder;
    const QString path = folder.Path(u"red.png");
    ASSERT_TRUE(Solid(5, 4, qRgb(255, 0, 0)).save(path));
    for (int bits : {24, 32}) {
        LBitmap bitmap;
        ASSERT_EQ(bitmap.Load(path, bits), LBase::Success);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), bits);
        EXPECT_EQ(PixelOf(bitmap, 4, 3), 0xFF0000u);
    }
    // The bitmap must outlive two failures, a missing file and a refused depth; green reads the
    // same in both byte orders.
    LBitmap kept = Filled(1, 1, 24, 0x00FF00);
    EXPECT_EQ(kept.Load(folder.Path(u"missing.png"), 24), LBase::ErrorFileOpen);
    EXPECT_EQ(kept.Load(path, 8), LBase::ErrorInvalidParameter);
    EXPECT_EQ(PixelOf(kept, 0, 0), 0x00FF00u);
}

TEST(LBitmapCompose, GammaTableMatchesGammaCorrect) {
    // Both 100 and 0 leave levels unchanged, while 200 brightens the middle ones.
    EXPECT_EQ(LBitmap::GammaTable(100)[128], 128);
    EXPECT_EQ(LBitmap::GammaTable(0)[77], 77);
    LBitmap grey = Filled(1, 1, 24, 0x808080);
    ASSERT_EQ(grey.GammaCorrect(200), LBase::Success);
    EXPECT_EQ(qRed(grey.Image().pixel(0, 0)), LBitmap::GammaTable(200)[128]);
    EXPECT_GT(LBitmap::GammaTable(200)[128], 128);
}

TEST(LBitmapCompose, MultiplyRoundsEveryPairToTheNearest) {
    QImage a(256, 256, QImage::Format_RGB888);
    QImage b(256, 256, QImage::Format_RGB888);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The first image holds x in all channels. The second holds y in red and 255 - y in
            // green, so after inversion the factors are 255 - y and y, and one join tests two
            // products per pixel.
            a.setPixel(x, y, qRgb(x, x, x));
            b.setPixel(x, y, qRgb(y, 255 - y, y));
        }
    LBitmap target;
    LBitmap source;
    ASSERT_EQ(target.SetImage(a), LBase::Success);
    ASSERT_EQ(source.SetImage(b), LBase::Success);
    ASSERT_EQ(target.Combine(source, 0, 0, LBitmap::CombineMultiplyInverse), LBase::Success);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb p = target.Image().pixel(x, y);
            // 255 is odd, so no product over 255 ends in exactly one half and the nearest integer
            // is unambiguous.
            ASSERT_EQ(qRed(p), int(std::lround(x * (255 - y) / 255.0))) << x << "," << y;
            ASSERT_EQ(qGreen(p), int(std::lround(x * y / 255.0))) << x << "," << y;
        }
}
