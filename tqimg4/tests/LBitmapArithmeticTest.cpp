// The arithmetic joins of two images, the edge filters and the trim of the kit bitmap.
#include "LBitmap.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A 2 x 2 grey bitmap of four levels, row by row.
LBitmap Grey(std::array<uint8_t, 4> levels) {
    // Index i goes to row i / 2 and column i % 2, so level 3 lands at (1, 1). Writing through
    // scanLine matters because QImage pads each row to four bytes, so the rows are not adjacent in
    // memory.
    QImage image(2, 2, QImage::Format_Grayscale8);
    for (int i = 0; i < 4; ++i)
        image.scanLine(i / 2)[i % 2] = levels[size_t(i)];
    LBitmap bitmap;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

// Reads the pixels back in the order Grey writes them, so the arrays compare directly. Red stands
// for the level, which works for grey and for true-colour pixels alike.
std::array<uint8_t, 4> Levels(const LBitmap& bitmap) {
    std::array<uint8_t, 4> levels{};
    for (int i = 0; i < 4; ++i)
        levels[size_t(i)] = uint8_t(qRed(bitmap.Image().pixel(i % 2, i / 2)));
    return levels;
}

// Builds the picture in RGB32 and then converts it to the asked depth in BGR order. The callback
// receives x and y and is called once per pixel.
LBitmap Colour(int width, int height, const std::function<QRgb(int, int)>& colour, int bits = 24) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    EXPECT_EQ(bitmap.ColorRes(bits, LBitmapBase::OrderBGR), LBase::Success);
    return bitmap;
}

// Masks off the alpha byte that pixel() sets, so results compare with plain 0xRRGGBB numbers.
QRgb At(const LBitmap& bitmap, int x, int y) { return bitmap.Image().pixel(x, y) & 0xFFFFFF; }

} // namespace

// The four level pairs cover an ordinary pair, 0 with 0, a value with 0, and a small target with a
// large source. Between them they reach both ends of the range, where results must be held instead
// of wrapping.
TEST(LBitmapArithmetic, EachOperationGivesItsFormulasBytes) {
    // The first image is the target, the second the source.
    const std::array<uint8_t, 4> first{200, 0, 100, 7};
    const std::array<uint8_t, 4> second{60, 0, 0, 250};
    // SubtractFirst takes the target from the source: 250 - 7 = 243, while 60 - 200 is held at 0.
    // SubtractSecond is the reverse, 200 - 60 = 140. Multiply rounds, as 7 * 250 / 255 = 6.86
    // gives 7, but average truncates, as (7 + 250) / 2 = 128.5 gives 128.
    const struct {
        int flags;
        std::array<uint8_t, 4> expected;
    } cases[] = {
        {LBitmap::CombineAnd, {200 & 60, 0, 0, 7 & 250}},
        {LBitmap::CombineOr, {200 | 60, 0, 100, 7 | 250}},
        {LBitmap::CombineXor, {200 ^ 60, 0, 100, 7 ^ 250}},
        {LBitmap::CombineAdd, {255, 0, 100, 255}},
        {LBitmap::CombineSubtractFirst, {0, 0, 0, 243}},
        {LBitmap::CombineSubtractSecond, {140, 0, 100, 0}},
        {LBitmap::CombineMultiply, {47, 0, 0, 7}},
        // 60 * 255 / 200 = 76; 0 / 0 = 0; 0 / 100 = 0; 250 * 255 / 7 held at 255.
        {LBitmap::CombineDivideFirst, {76, 0, 0, 255}},
        // 200 / 60 held at 255; 0 / 0 = 0; 100 / 0 = 255; 7 * 255 / 250 = 7.
        {LBitmap::CombineDivideSecond, {255, 0, 255, 7}},
        {LBitmap::CombineAverage, {130, 0, 50, 128}},
        {LBitmap::CombineMinimum, {60, 0, 0, 7}},
        {LBitmap::CombineMaximum, {200, 0, 100, 250}},
    };
    for (int bits : {8, 24, 32}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " bits, operation " << c.flags);
            LBitmap target = Grey(first);
            LBitmap source = Grey(second);
            // The source becomes 24-bit RGB while the target is BGR at 24 or 32 bits, so the join
            // must cope with differing byte orders and depths. At 8 bits both stay grey.
            if (bits != 8) {
                ASSERT_EQ(target.ColorRes(bits, LBitmapBase::OrderBGR), LBase::Success);
                ASSERT_EQ(source.ColorRes(24, LBitmapBase::OrderRGB), LBase::Success);
            }
            ASSERT_EQ(target.Combine(source, 0, 0, c.flags), LBase::Success);
            EXPECT_EQ(Levels(target), c.expected);
            // Levels looks at red alone, so this checks that green and blue received the same
            // result.
            if (bits != 8) {
                const QRgb pixel = target.Image().pixel(1, 1);
                EXPECT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            }
        }
    }
}

// Columns hold the dividend and rows the divisor, so the 256 x 256 pixels run through all 65536
// pairs in a single join.
TEST(LBitmapArithmetic, DivisionHoldsEveryQuotientInRange) {
    // Every pair once: a division by 0 gives 255 for a dividend above 0, else 0.
    QImage dividends(256, 256, QImage::Format_Grayscale8);
    QImage divisors(256, 256, QImage::Format_Grayscale8);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            dividends.scanLine(y)[x] = uint8_t(x);
            divisors.scanLine(y)[x] = uint8_t(y);
        }
    LBitmap target;
    LBitmap source;
    ASSERT_EQ(target.SetImage(dividends), LBase::Success);
    ASSERT_EQ(source.SetImage(divisors), LBase::Success);
    ASSERT_EQ(target.Combine(source, 0, 0, LBitmap::CombineDivideSecond), LBase::Success);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The quotient is scaled to 255 and truncated: 50 over 100 gives 12750 / 100 = 127.
            // The test for y == 0 comes first, since an integer division by 0 is undefined in C++.
            const int expected = y == 0 ? (x ? 255 : 0) : std::min(255, x * 255 / y);
            // Indexing the row by x relies on the target still having one byte per pixel after the
            // join.
            ASSERT_EQ(target.Image().constScanLine(y)[x], expected) << x << " / " << y;
        }
}

TEST(LBitmapArithmetic, ARectangleTakesTheSourceFromItsOwnPlaceAndKeepsTheRest) {
    const LBitmap white = Colour(6, 6, [](int, int) { return qRgb(255, 255, 255); });
    // One odd pixel on an even ground reveals any shift between the source and target positions.
    const LBitmap marked = Colour(6, 6, [](int x, int y) { return x == 3 && y == 4 ? qRgb(9, 9, 9) : qRgb(1, 1, 1); });
    for (int bits : {24, 32}) {
        LBitmap target = Colour(6, 6, [](int, int) { return qRgb(0, 0, 0); }, bits);
        // The rectangle covers columns 1 to 3 and rows 2 to 4, and its corner (1, 2) reads the
        // source at (2, 3), an offset of one each way. Adding to black yields the source values
        // themselves.
        ASSERT_EQ(target.Combine(marked, QRect(1, 2, 3, 3), QPoint(2, 3), LBitmap::CombineAdd), LBase::Success);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = QRect(1, 2, 3, 3).contains(x, y);
                // The source's (3, 4) lands on (2, 3).
                const QRgb expected = !inside ? 0 : x == 2 && y == 3 ? 0x090909 : 0x010101;
                EXPECT_EQ(At(target, x, y), expected) << bits << " at " << x << "," << y;
            }
        // A source origin past the source's edge joins only what the source holds.
        ASSERT_EQ(target.Combine(white, QRect(0, 0, 6, 6), QPoint(4, 4), LBitmap::CombineSourceCopy), LBase::Success);
        // From origin (4, 4) the 6 x 6 source has just 2 x 2 pixels left. Target (1, 1) takes the
        // last of them, (5, 5), while (2, 2) would need (6, 6) and so keeps its earlier value.
        EXPECT_EQ(At(target, 1, 1), 0xFFFFFFu);
        EXPECT_NE(At(target, 2, 2), 0xFFFFFFu);
    }
}

TEST(LBitmapArithmetic, WithARegionOnlyItsPixelsAreJoined) {
    LBitmap target = Colour(20, 20, [](int, int) { return qRgb(10, 20, 30); });
    LBitmapRgn circle;
    // The ellipse touches the four sides of the image but not its corners, so one region gives
    // pixels to test inside and outside.
    ASSERT_EQ(circle.SetEllipse(QSize(20, 20), QRect(0, 0, 20, 20)), LBase::Success);
    ASSERT_EQ(target.SetRgn(circle), LBase::Success);
    const LBitmap source = Colour(20, 20, [](int, int) { return qRgb(200, 200, 200); });
    ASSERT_EQ(target.Combine(source, 0, 0, LBitmap::CombineSourceCopy), LBase::Success);
    EXPECT_EQ(At(target, 10, 10), 0xC8C8C8u);
    // The corners lie within the joined rectangle, so the region alone protects them; 0x0A141E is
    // the original 10, 20, 30.
    for (QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19)})
        EXPECT_EQ(At(target, corner.x(), corner.y()), 0x0A141Eu) << corner.x() << "," << corner.y();
}

TEST(LBitmapArithmetic, EdgeFiltersLeaveFlatAreasBlackAndMarkEdges) {
    // A vertical edge from 40 to 100 between columns 3 and 4.
    const auto step = [](int x, int) { return x < 4 ? qRgb(40, 40, 40) : qRgb(100, 100, 100); };
    // The first filter gives the plain difference, 100 - 40 = 60, and the second three times that,
    // 180. Both fit below 255, so holding at the upper end cannot hide a wrong factor.
    const struct {
        int filter;
        int brightSide; // at (4, y): centre 100 and neighbour 40 on one side
    } cases[] = {{LBitmap::FilterEdgeEnhance, 60}, {LBitmap::FilterEdgeEnhanceMore, 180}};
    for (int bits : {8, 24, 32}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " bits, filter " << c.filter);
            LBitmap bitmap = Colour(8, 5, step);
            // Colour delivers 24 bits, so grey needs its own conversion. The step colours have
            // equal channels, which lets the same expected values serve at every depth.
            if (bits == 8)
                ASSERT_EQ(bitmap.GrayScale(8), LBase::Success);
            else
                ASSERT_EQ(bitmap.ColorRes(bits, LBitmapBase::OrderBGR), LBase::Success);
            ASSERT_EQ(bitmap.SpatialFilter(c.filter), LBase::Success);
            // Columns 0 and 7 lie on the image border, far from the step. Treating the outside as
            // black would show up as a false edge here.
            EXPECT_EQ(qRed(bitmap.Image().pixel(0, 2)), 0);
            EXPECT_EQ(qRed(bitmap.Image().pixel(7, 2)), 0);
            // The dark side of the edge goes below 0 and is held there.
            EXPECT_EQ(qRed(bitmap.Image().pixel(3, 2)), 0);
            EXPECT_EQ(qRed(bitmap.Image().pixel(4, 2)), c.brightSide);
        }
    }
    LBitmap bitmap = Colour(4, 4, step);
    EXPECT_EQ(bitmap.SpatialFilter(15), LBase::ErrorNotSupported);
    EXPECT_EQ(LBitmap().SpatialFilter(LBitmap::FilterEdgeEnhance), LBase::ErrorNoBitmap);
}

TEST(LBitmapArithmetic, TrimKeepsTheRectangleCutToTheImage) {
    // Red encodes the column and green the row, so in true colour a pixel tells which place it
    // came from.
    const auto colour = [](int x, int y) { return qRgb(x * 10, y * 10, 5); };
    // Each row gives the rectangle, the result code, the size afterwards and the old position of
    // the new first pixel. For example, (-5, -5, 8, 7) spans columns -5 to 2 and rows -5 to 1,
    // which leaves 3 x 2 pixels. A rectangle wholly outside is refused and the size stays 10 x 10.
    const struct {
        QRect rect;
        int code;
        QSize size;
        QPoint firstPixel;
    } cases[] = {
        {QRect(2, 3, 4, 2), LBase::Success, QSize(4, 2), QPoint(2, 3)},
        {QRect(-5, -5, 8, 7), LBase::Success, QSize(3, 2), QPoint(0, 0)},
        {QRect(8, 4, 10, 10), LBase::Success, QSize(2, 6), QPoint(8, 4)},
        {QRect(20, 20, 3, 3), LBase::ErrorInvalidParameter, QSize(10, 10), QPoint(0, 0)},
        {QRect(0, 0, 10, 10), LBase::Success, QSize(10, 10), QPoint(0, 0)},
    };
    for (int bits : {8, 24, 32}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << c.rect.x() << "," << c.rect.y());
            LBitmap bitmap = Colour(10, 10, colour, bits == 8 ? 24 : bits);
            if (bits == 8) {
                ASSERT_EQ(bitmap.GrayScale(8), LBase::Success);
            }
            const LBitmap before = bitmap;
            // Gives the bitmap a region before the trim, so that the last check can tell whether
            // it was dropped.
            ASSERT_EQ(bitmap.XorRgnRect(QRect(0, 0, 3, 3)), LBase::Success);
            EXPECT_EQ(bitmap.Trim(c.rect), c.code);
            EXPECT_EQ(QSize(bitmap.GetWidth(), bitmap.GetHeight()), c.size);
            EXPECT_EQ(bitmap.GetBitsPerPixel(), bits);
            EXPECT_EQ(bitmap.Image().pixel(0, 0), before.Image().pixel(c.firstPixel));
            // A successful trim drops the region, even when the rectangle is the whole image; a
            // refused one keeps it.
            EXPECT_EQ(bitmap.HasRgn(), c.code != LBase::Success);
        }
    }
}
