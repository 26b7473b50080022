/*
 * Pins down the pixel buffer of CTQBitmap and the colour conversions used beside it. The bitmap
 * tests look at size, row length, grey flag and raw bytes after creation, copying, freeing,
 * refused sizes and conversion from a QImage. The conversion tests run tables of known colours
 * through RGB2C, RGB2C3, RGBtoHSV and HSVtoRGB. Each test builds its own objects, so no order
 * among them matters.
 */
#include "TQBitmap.h"
#include "Shape.h"
#include "TQColorConversions.h"
#include "TQResultCodes.h"

#include <QByteArray>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <tuple>

namespace {

// Copies the buffer with an explicit length, so zero bytes count like others and the result does
// not change when the bitmap is written to later.
QByteArray Pixels(const CTQBitmap& bitmap) {
    return QByteArray(reinterpret_cast<const char*>(bitmap.GetData()),
                      static_cast<qsizetype>(bitmap.GetDataSize()));
}

} // namespace

TEST(CTQBitmap, CreateZeroFillsRowsWithoutPaddingAndFreeEmptiesAll) {
    CTQBitmap bitmap;
    EXPECT_EQ(bitmap.GetData(), nullptr);
    EXPECT_EQ(bitmap.GetColorMatrix(), nullptr);

    EXPECT_EQ(bitmap.Create(3, 2, true), TQErr::Ok);
    // Four bytes a pixel: 3 pixels make a row of 12 bytes, and 2 rows make 24.
    EXPECT_EQ(Pixels(bitmap), QByteArray(24, '\0'));
    EXPECT_EQ(bitmap.GetBytesPerRow(), 12u);
    EXPECT_EQ(bitmap.GetDataSize(), 24u);
    EXPECT_TRUE(bitmap.IsGrayScale());

    bitmap.Free();
    EXPECT_EQ(bitmap.GetBytesPerRow(), 0u);
    EXPECT_EQ(bitmap.GetDataSize(), 0u);
    EXPECT_EQ(bitmap.GetWidth(), 0u);
    EXPECT_EQ(bitmap.GetHeight(), 0u);
    EXPECT_FALSE(bitmap.IsGrayScale());
    EXPECT_EQ(bitmap.GetData(), nullptr);
}

TEST(CTQBitmap, CreateCopiesTheSourceAndTheColorMatrixViewsTheSameBytes) {
    const unsigned char source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CTQBitmap bitmap;
    ASSERT_EQ(bitmap.Create(2, 1, false, source), TQErr::Ok);
    // The escapes are octal, so \10 is the 8 that ends the source.
    EXPECT_EQ(Pixels(bitmap), QByteArray("\1\2\3\4\5\6\7\10", 8));
    EXPECT_FALSE(bitmap.IsGrayScale());
    // Element 1 of the matrix starts at byte 4 of the buffer, where the source holds 5, 6, 7.
    const STQColor& second = bitmap.GetColorMatrix()[1];
    EXPECT_EQ(second.Red, 5);
    EXPECT_EQ(second.Green, 6);
    EXPECT_EQ(second.Blue, 7);
}

TEST(CTQBitmap, ACopyHasTheSamePixelsAndFlagsAndOwnsThem) {
    CTQBitmap source;
    ASSERT_EQ(source.Create(4, 3, true), TQErr::Ok);
    source.GetData()[5] = 99;

    CTQBitmap copy(source);
    CTQBitmap assigned;
    assigned = source;
    for (CTQBitmap* bitmap : {&copy, &assigned}) {
        EXPECT_EQ(bitmap->GetWidth(), 4u);
        EXPECT_EQ(bitmap->GetHeight(), 3u);
        EXPECT_TRUE(bitmap->IsGrayScale());
        EXPECT_EQ(Pixels(*bitmap), Pixels(source));
        // Written after the comparison: if a copy shared the source's buffer, the source would no
        // longer hold 99 below.
        bitmap->GetData()[5] = 7;
    }
    EXPECT_EQ(source.GetData()[5], 99);
    EXPECT_EQ(copy.GetData()[5], 7);

    // Self-assignment must not release the buffer it is about to copy from.
    assigned = assigned;
    EXPECT_EQ(assigned.GetData()[5], 7);
}

// At four bytes a pixel, 2^30 pixels take 2^32 bytes, one more than 32 bits can express. 65536 x
// 65536 wraps to 0 in 32 bits, so a limit tested on the wrapped product would let it pass.
TEST(CTQBitmap, PixelCountsFromTwoToTheThirtyAreRefusedAsOutOfMemory) {
    // Each size's product also wraps or nearly wraps in 32 bits.
    const struct {
        uint32_t width, height;
    } sizes[] = {
        {65536, 65536}, {32768, 32768}, {65537, 65535}, {0xFFFFFFFF, 0xFFFFFFFF}, {1u << 30, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        EXPECT_THROW(CTQBitmap(size.width, size.height), std::bad_alloc);

        // Begins with a filled bitmap to show that a refused Create drops the old pixels too.
        // Width and height still report the size asked for, so a null GetData() is what tells that
        // there is no image.
        CTQBitmap bitmap(2, 2);
        EXPECT_EQ(bitmap.Create(size.width, size.height, true), TQErr::Framework);
        EXPECT_EQ(bitmap.GetWidth(), size.width);
        EXPECT_EQ(bitmap.GetHeight(), size.height);
        EXPECT_EQ(bitmap.GetData(), nullptr);
        EXPECT_EQ(bitmap.GetDataSize(), 0u);
        EXPECT_EQ(bitmap.GetBytesPerRow(), 0u);
    }
    // A zero side makes the product 0, which is not refused however long the other side is.
    EXPECT_NO_THROW(CTQBitmap(0, 65536));
}

TEST(CTQBitmap, AnImageIsTakenInRedGreenBlueByteOrder) {
    // Format_ARGB32 keeps a pixel as one 32-bit number, 0xAARRGGBB, which lies in memory as blue,
    // green, red, alpha on a little-endian machine. The bytes therefore cannot be taken over as
    // they are.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(10, 20, 30));
    image.setPixel(1, 0, qRgb(200, 150, 100));
    const CTQBitmap bitmap(image);
    ASSERT_EQ(bitmap.GetWidth(), 2u);
    ASSERT_EQ(bitmap.GetHeight(), 1u);
    const unsigned char* p = bitmap.GetData();
    // Octal 12, 24 and 36 are 10, 20 and 30. The second pixel follows at byte 4.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p), 3), QByteArray("\12\24\36", 3));
    EXPECT_EQ(p[4], 200);
    EXPECT_EQ(p[5], 150);
    EXPECT_EQ(p[6], 100);
    EXPECT_EQ(bitmap.GetBytesPerRow(), 8u);
}

// The expected values fit C1 = (R + G + B) / 3, C2 = (R - B + 255) / 2 and C3 = (R - 2G + B + 510)
// / 4, cut to whole numbers. Pure red gives 255 / 3 = 85, 510 / 2 = 255 and 765 / 4 = 191.
TEST(ColorConversions, OpponentTransform) {
    const struct {
        unsigned char r, g, b, c1, c2, c3;
    } cases[] = {
        {255, 255, 255, 255, 127, 127}, {255, 0, 0, 85, 255, 191}, {0, 255, 0, 85, 127, 0},
        {0, 0, 255, 85, 0, 191},        {0, 0, 0, 0, 127, 127},    {90, 90, 90, 90, 127, 127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << ',' << int(c.g) << ',' << int(c.b));
        // The first three values must be overwritten, while 42 in B has to survive the conversion.
        ShapeColorInfo cell{1, 2, 3, 42};
        CShape::RGB2C(c.r, c.g, c.b, cell);
        EXPECT_EQ(cell.C1, c.c1);
        EXPECT_EQ(cell.C2, c.c2);
        EXPECT_EQ(cell.C3, c.c3);
        EXPECT_EQ(cell.B, 42);

        unsigned char c1 = 0, c2 = 0, c3 = 0;
        RGB2C3(STQColor{c.r, c.g, c.b, 7}, c1, c2, c3);
        EXPECT_EQ(std::tuple(c1, c2, c3), std::tuple(c.c1, c.c2, c.c3));
        RGB2C3(ShapeColorInfo{c.r, c.g, c.b, 7}, c1, c2, c3);
        EXPECT_EQ(std::tuple(c1, c2, c3), std::tuple(c.c1, c.c2, c.c3));
    }
}

// Inputs run from 0 to 255, hue in degrees, saturation and value from 0 to 1. For 51, 102, 153 the
// value is 153 / 255 = 0.6, the saturation (153 - 51) / 153 = 2/3 and the hue 240 - 60 * 51 / 102
// = 210. Greys have no hue and report 0.
TEST(ColorConversions, HueSaturationValue) {
    const struct {
        double r, g, b, h, s, v;
    } cases[] = {
        {255, 0, 0, 0, 1, 1},
        {0, 0, 255, 240, 1, 1},
        {0, 255, 0, 120, 1, 1},
        {128, 128, 128, 0, 0, 128 / 255.0},
        {255, 0, 128, 329.882352941, 1, 1},
        {51, 102, 153, 210, 2 / 3.0, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << ',' << c.g << ',' << c.b);
        double h = -1, s = -1, v = -1;
        RGBtoHSV(c.r, c.g, c.b, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6);
        EXPECT_NEAR(s, c.s, 1e-9);
        EXPECT_NEAR(v, c.v, 1e-9);

        double r = -1, g = -1, b = -1;
        // The way back yields channels from 0 to 1, hence the factor 255 below.
        HSVtoRGB(h, s, v, r, g, b);
        EXPECT_NEAR(r * 255, c.r, 1e-6);
        EXPECT_NEAR(g * 255, c.g, 1e-6);
        EXPECT_NEAR(b * 255, c.b, 1e-6);
    }
}

// At full saturation and value the last sector has red 1 and green 0, while blue varies with the
// hue and is left unchecked. Converting 1e300 or NaN to an int is undefined in C++, so for those
// the sector has to be settled on the double.
TEST(ColorConversions, HuesOutsideTheCircleFallToTheLastSector) {
    for (double hue : {360.0, 720.0, -30.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(hue);
        double r = -1, g = -1, b = -1;
        HSVtoRGB(hue, 1.0, 1.0, r, g, b);
        EXPECT_EQ(r, 1.0);
        EXPECT_EQ(g, 0.0);
    }
}
