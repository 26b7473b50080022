// Shearing: where each pixel lands, the canvas it needs, the fill of the corners and the
// angles refused.
#include "LBitmap.h"
#include "LBitmapPalette.h"
#include "LBitmapShear.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Every pixel a colour of its own: red x * 40, green y * 40, blue 200.
LBitmap Numbered(int width, int height) {
    // Coordinates up to 6 keep the products within a byte (6 * 40 = 240); the tests use 4 by 3.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 40, 200));
    LBitmap bitmap;
    // An ASSERT cannot stand here, because it returns without a value and this function returns a
    // bitmap.
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

// Numbered() gives every pixel a blue of 200, so this pure green can only come from the fill.
// Green is the middle byte in both notations; the QRgb form also carries an opaque alpha.
constexpr uint32_t kFill = 0x00FF00;  // green as a COLORREF
constexpr QRgb kFillRgb = 0xFF00FF00;

} // namespace

TEST(LBitmapShear, EachLineMovesByItsShareOfTheSlant) {
    struct SCase {
        int hundredths;
        bool horizontal;
        QSize size;
        // Where the source pixel (x, y) lands.
        QPoint (*place)(int x, int y);
    };
    // At 45 degrees each row moves one pixel further than the last, so 3 rows add 2 columns to the
    // width of 4, and 4 columns add 3 rows to the height of 3. A negative angle turns the order of
    // the shifts round, which keeps all positions at or above zero.
    const SCase cases[] = {
        {4500, true, {6, 3}, [](int x, int y) { return QPoint(x + y, y); }},
        {-4500, true, {6, 3}, [](int x, int y) { return QPoint(x + 2 - y, y); }},
        {4500, false, {4, 6}, [](int x, int y) { return QPoint(x, y + x); }},
        {-4500, false, {4, 6}, [](int x, int y) { return QPoint(x, y + 3 - x); }},
        // tan(26.57°) is about one half: rows 0, 1, 2 move 0, 1 (0.5 rounds away), 1.
        {2657, true, {5, 3}, [](int x, int y) { return QPoint(x + (y + 1) / 2, y); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hundredths << (c.horizontal ? " across" : " down"));
        LBitmap bitmap = Numbered(4, 3);
        ASSERT_EQ(LBitmapShear::Shear(bitmap, c.hundredths, c.horizontal, kFill), LBase::Success);
        ASSERT_EQ(bitmap.Image().size(), c.size);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), 32);
        // The canvas is filled first and the moved pixels are set on top, so the one comparison
        // below checks the uncovered corners as well.
        QImage expected(c.size, QImage::Format_RGB32);
        expected.fill(kFillRgb);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                expected.setPixel(c.place(x, y), qRgb(x * 40, y * 40, 200));
        // QImage treats images of different formats as unequal, hence the conversion.
        EXPECT_EQ(bitmap.Image().convertToFormat(QImage::Format_RGB32), expected);
    }
}

TEST(LBitmapShear, NoSlantChangesNothingAndSteepOnesAreRefused) {
    LBitmap bitmap = Numbered(4, 3);
    const QImage start = bitmap.Image();
    EXPECT_EQ(LBitmapShear::Shear(bitmap, 0, true, kFill), LBase::Success);
    EXPECT_EQ(bitmap.Image(), start);
    // 4500 is accepted in the test above, so 4501 is the first refused value, in either direction.
    for (const int steep : {4501, -4501, 9000}) {
        EXPECT_EQ(LBitmapShear::Shear(bitmap, steep, false, kFill), LBase::ErrorInvalidParameter) << steep;
        EXPECT_EQ(bitmap.Image(), start);
    }
    // The angle is a valid one here, so the error can only be about the empty bitmap.
    LBitmap none;
    EXPECT_EQ(LBitmapShear::Shear(none, 1000, true, kFill), LBase::ErrorNoBitmap);
}

TEST(LBitmapShear, GreyStaysGreyAndAPaletteTakesTrueColour) {
    LBitmap grey = Numbered(4, 3);
    ASSERT_EQ(grey.GrayScale(8), LBase::Success);
    ASSERT_EQ(LBitmapShear::Shear(grey, 4500, true, 0xFFFFFF), LBase::Success);
    EXPECT_TRUE(grey.IsGrayScale());
    // Row 0 does not move and keeps its pixels in columns 0..3, so column 5 of the widened canvas
    // shows the fill, here white.
    EXPECT_EQ(grey.Image().pixel(5, 0), 0xFFFFFFFFu);

    LBitmap palette = Numbered(4, 3);
    ASSERT_EQ(LBitmapPalette::ColorRes(palette, 4, LBitmapBase::OrderBGR, LBitmapPalette::OptimizedPalette), LBase::Success);
    // Read after the reduction to 16 colours, which may have changed it. Row 2 then moves by two,
    // so this colour is expected at (2, 2) and the exact fill at (0, 2).
    const QRgb first = palette.Image().pixel(0, 2);
    ASSERT_EQ(LBitmapShear::Shear(palette, 4500, true, kFill), LBase::Success);
    EXPECT_EQ(palette.GetBitsPerPixel(), 24);
    EXPECT_EQ(palette.Image().pixel(2, 2), first);
    EXPECT_EQ(palette.Image().pixel(0, 2), kFillRgb);
}
