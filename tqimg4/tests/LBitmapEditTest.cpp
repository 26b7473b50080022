// The editor's tone and effect operations on small fixtures, each checked against a
// plain reference computed here, with the region honoured and bad values refused.
#include "LBitmap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>

namespace {

// 16 x 16 pixels of curved ramps, so that no filter finds a pixel equal to the mean or
// median of its neighbours.
LBitmap Fixture(int bits = 24) {
    // The products wrap at 256, which adds sharp jumps to the ramps. At (8, 2) red is 320 + 6 =
    // 326, stored as 70.
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb((x * x * 5 + y * 3) % 256, (y * y * 4 + x * 7) % 256, (x * y * 9 + 13) % 256));
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    // The 8-bit fixture is made by GrayScale and the others by ColorRes in BGR order, the byte
    // order that Sample's channel numbers depend on.
    if (bits == 8)
        EXPECT_EQ(bitmap.GrayScale(8), LBase::Success);
    else if (bits != 24)
        EXPECT_EQ(bitmap.ColorRes(bits, LBitmapBase::OrderBGR), LBase::Success);
    else
        EXPECT_EQ(bitmap.ColorRes(24, LBitmapBase::OrderBGR), LBase::Success);
    return bitmap;
}

// A channel of a pixel as the bitmap stores it: 0 blue, 1 green, 2 red (grey: 0).
int Sample(const QImage& image, int x, int y, int c) {
    // The step is 1, 3 or 4 bytes, so in a 24-bit image green of column 2 is byte 2 * 3 + 1 = 7. A
    // grey image has one byte per pixel, and a channel above 0 would read a neighbour.
    const int step = image.depth() / 8;
    return image.constScanLine(y)[x * step + c];
}

// The reference of each filter: the value of a channel from the unchanged image.
using Reference = std::function<int(const QImage& source, int x, int y, int c)>;

// Coordinates beyond the image take the nearest border pixel, so column -1 reads column 0.
int Clamped(const QImage& s, int x, int y, int c) {
    return Sample(s, std::clamp(x, 0, s.width() - 1), std::clamp(y, 0, s.height() - 1), c);
}

// Both corners are included. Places outside the image count again as border pixels, so n is the
// full window area even at a corner. Adding n / 2 rounds to the nearest: a sum of 10 over 4
// samples gives 12 / 4 = 3.
int Mean(const QImage& s, int x0, int y0, int x1, int y1, int c) {
    int sum = 0;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x, ++n)
            sum += Clamped(s, x, y, c);
    return (sum + n / 2) / n;
}

} // namespace

// Runs each operation on a new fixture and compares all three channels of all pixels with a
// formula applied to the unchanged image.
TEST(LBitmapEdit, EachOperationGivesItsReferencePixels) {
    struct SCase {
        const char* name;
        std::function<int(LBitmap&)> run;
        Reference expected;
    };
    // Posterizing to 4 leaves the levels 0, 85, 170 and 255: a sample of 100 gives (300 + 127) /
    // 255 = 1, hence 85. An average of size 2 has no centre pixel, so its window takes the pixel
    // with its left and upper neighbours.
    const SCase cases[] = {
        {"posterize 4", [](LBitmap& b) { return b.Posterize(4); },
         [](const QImage& s, int x, int y, int c) { return (Sample(s, x, y, c) * 3 + 127) / 255 * 85; }},
        {"solarize 128", [](LBitmap& b) { return b.Solarize(128); },
         [](const QImage& s, int x, int y, int c) {
             // The threshold itself is turned over: 128 becomes 127, while 127 stays.
             const int v = Sample(s, x, y, c);
             return v >= 128 ? 255 - v : v;
         }},
        {"average 2", [](LBitmap& b) { return b.AverageFilter(2); },
         [](const QImage& s, int x, int y, int c) { return Mean(s, x - 1, y - 1, x, y, c); }},
        {"average 3", [](LBitmap& b) { return b.AverageFilter(3); },
         [](const QImage& s, int x, int y, int c) { return Mean(s, x - 1, y - 1, x + 1, y + 1, c); }},
        {"average 1 is the identity", [](LBitmap& b) { return b.AverageFilter(1); },
         [](const QImage& s, int x, int y, int c) { return Sample(s, x, y, c); }},
        {"mosaic 4", [](LBitmap& b) { return b.Mosaic(4); },
         [](const QImage& s, int x, int y, int c) {
             // Integer division finds the start of the block: column 6 gives 6 / 4 * 4 = 4, so it
             // shares the mean of columns 4 to 7. The side of 16 is a multiple of 4, which leaves
             // no partial blocks.
             return Mean(s, x / 4 * 4, y / 4 * 4, x / 4 * 4 + 3, y / 4 * 4 + 3, c);
         }},
        {"mosaic 0 is the identity", [](LBitmap& b) { return b.Mosaic(0); },
         [](const QImage& s, int x, int y, int c) { return Sample(s, x, y, c); }},
        {"motion blur 3 to the right", [](LBitmap& b) { return b.MotionBlur(3, 0, true); },
         [](const QImage& s, int x, int y, int c) {
             // The blur starts at the pixel and runs two further to the right. Adding 1 before
             // dividing by 3 rounds to the nearest, so a sum of 5 gives 2.
             return (Clamped(s, x, y, c) + Clamped(s, x + 1, y, c) + Clamped(s, x + 2, y, c) + 1) / 3;
         }},
        {"motion blur 3 both ways upwards", [](LBitmap& b) { return b.MotionBlur(3, 9000, false); },
         [](const QImage& s, int x, int y, int c) {
             // With the last argument false the line is centred on the pixel, and 9000 makes it
             // vertical, so it takes one neighbour above and one below.
             return (Clamped(s, x, y - 1, c) + Clamped(s, x, y, c) + Clamped(s, x, y + 1, c) + 1) / 3;
         }},
        {"intensity detect", [](LBitmap& b) { return b.IntensityDetect(80, 160); },
         [](const QImage& s, int x, int y, int) {
             // The weights 77, 150 and 29 add up to 256, so the shift by 8 keeps an even grey of
             // 100 at 100. Both limits are inclusive, and the three channels get the same black or
             // white.
             const int level = (Sample(s, x, y, 2) * 77 + Sample(s, x, y, 1) * 150 + Sample(s, x, y, 0) * 29) >> 8;
             return level >= 80 && level <= 160 ? 255 : 0;
         }},
    };
    for (const SCase& c : cases) {
        LBitmap bitmap = Fixture();
        // Keeps the pixels from before the operation, since the formulas must not read values that
        // it has already changed.
        const QImage source = bitmap.Image();
        ASSERT_EQ(c.run(bitmap), LBase::Success) << c.name;
        ASSERT_EQ(bitmap.Image().size(), source.size()) << c.name;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(Sample(bitmap.Image(), x, y, ch), c.expected(source, x, y, ch))
                        << c.name << " at " << x << "," << y << " channel " << ch;
    }
}

TEST(LBitmapEdit, OperationsChangeOnlyThePixelsInsideTheRegion) {
    // A mix of operations that look at one pixel and ones that look at its surroundings. The
    // latter may read outside the region but must not write there.
    const std::function<int(LBitmap&)> operations[] = {
        [](LBitmap& b) { return b.Invert(); },
        [](LBitmap& b) { return b.Sharpen(500); },
        [](LBitmap& b) { return b.Posterize(2); },
        [](LBitmap& b) { return b.AddNoise(500, 0); },
        [](LBitmap& b) { return b.ChangeIntensity(300); },
        [](LBitmap& b) { return b.Emboss(2, 300); },
        [](LBitmap& b) { return b.Mosaic(4); },
    };
    for (const int bits : {8, 24, 32}) {
        for (size_t i = 0; i < std::size(operations); ++i) {
            LBitmap bitmap = Fixture(bits);
            LBitmapRgn ellipse;
            // The ellipse lies off centre and clear of the image border, so there are untouched
            // pixels on every side of it.
            ASSERT_EQ(ellipse.SetEllipse(QSize(16, 16), QRect(2, 3, 11, 9)), LBase::Success);
            ASSERT_EQ(bitmap.SetRgn(ellipse), LBase::Success);
            const QImage before = bitmap.Image();
            ASSERT_EQ(operations[i](bitmap), LBase::Success) << i;
            int changedInside = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    // Compares the whole pixel byte by byte, which at 32 bits includes the fourth
                    // byte that a colour comparison would miss.
                    const bool same = std::equal(before.constScanLine(y) + x * before.depth() / 8,
                                                 before.constScanLine(y) + (x + 1) * before.depth() / 8,
                                                 bitmap.Image().constScanLine(y) + x * before.depth() / 8);
                    if (!ellipse.IsPtInRgn(x, y))
                        ASSERT_TRUE(same) << bits << " " << i << " at " << x << "," << y;
                    else
                        changedInside += same ? 0 : 1;
                }
            // Some pixels inside may rightly come out with their old value, so the test asks for
            // more than 10 changes and not for all of them.
            EXPECT_GT(changedInside, 10) << bits << " " << i;
            EXPECT_EQ(bitmap.Image().format(), before.format());
        }
    }
}

TEST(LBitmapEdit, HueAndSaturationTurnAndFadeTheColours) {
    struct SCase {
        std::function<int(LBitmap&)> run;
        QRgb expected;
    };
    // Starting from red, 120 degrees leads to green. The turn of -480 equals -120, or 240, and
    // leads to blue, so angles beyond a full circle must wrap. Without saturation red turns white,
    // not a mid grey, because its largest channel of 255 is kept.
    const SCase cases[] = {
        {[](LBitmap& b) { return b.ChangeHue(120); }, qRgb(0, 255, 0)},
        {[](LBitmap& b) { return b.ChangeHue(-120 - 360); }, qRgb(0, 0, 255)},
        {[](LBitmap& b) { return b.ChangeSaturation(-1000); }, qRgb(255, 255, 255)},
    };
    for (const int order : {LBitmapBase::OrderRGB, LBitmapBase::OrderBGR}) {
        for (const SCase& c : cases) {
            LBitmap bitmap;
            ASSERT_EQ(bitmap.Create(2, 2, 24, order), LBase::Success);
            // The fill value is a COLORREF with red in the low byte, whatever byte order the
            // bitmap has.
            ASSERT_EQ(bitmap.Fill(0x0000FF), LBase::Success);
            ASSERT_EQ(c.run(bitmap), LBase::Success);
            EXPECT_EQ(bitmap.Image().pixel(1, 1) & 0xFFFFFF, c.expected & 0xFFFFFF) << order;
            EXPECT_EQ(bitmap.GetColorOrder(), order);
        }
    }
}

// Two separate bitmaps with equal pixels must receive equal noise, so the noise cannot depend on
// the time or on earlier calls.
TEST(LBitmapEdit, NoiseIsTheSameForTheSameImageAndValues) {
    LBitmap first = Fixture();
    LBitmap second = Fixture();
    ASSERT_EQ(first.AddNoise(300, 2), LBase::Success);
    ASSERT_EQ(second.AddNoise(300, 2), LBase::Success);
    EXPECT_EQ(first.Image(), second.Image());
    // Green alone: blue and red stay.
    const LBitmap source = Fixture();
    // Counts the changed green samples, since a call that did nothing would also leave blue and
    // red alone. The bound of 100 out of 256 allows for pixels whose noise happens to be zero.
    int greenChanged = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(Sample(first.Image(), x, y, 0), Sample(source.Image(), x, y, 0));
            EXPECT_EQ(Sample(first.Image(), x, y, 2), Sample(source.Image(), x, y, 2));
            greenChanged += Sample(first.Image(), x, y, 1) != Sample(source.Image(), x, y, 1);
        }
    EXPECT_GT(greenChanged, 100);
}

TEST(LBitmapEdit, TheLevelTablesSpreadAndStretchTheLevels) {
    // Levels 100..131 only: the stretch reaches black and white, the equalisation too.
    QImage narrow(32, 1, QImage::Format_Grayscale8);
    // Each of the 32 levels occurs once, in rising order, so the row can be checked for both its
    // ends and its order.
    for (int x = 0; x < 32; ++x)
        narrow.scanLine(0)[x] = uchar(100 + x);
    for (const bool equalize : {false, true}) {
        LBitmap bitmap;
        ASSERT_EQ(bitmap.SetImage(narrow), LBase::Success);
        ASSERT_EQ(equalize ? bitmap.HistoEqualize(1) : bitmap.StretchIntensity(), LBase::Success);
        const uchar* row = bitmap.Image().constScanLine(0);
        EXPECT_EQ(row[31], 255) << equalize;
        // Equalisation may place the darkest level above 0: it holds one pixel of 32, a share of
        // 255 / 32 = 7.97, which rounds to 8.
        EXPECT_LE(row[0], 8) << equalize;
        // A level table must never swap the order of two levels, though it may merge them.
        EXPECT_TRUE(std::is_sorted(row, row + 32)) << equalize;
    }
    // The contrast about the mean leaves the mean level where it is and flattens to it.
    LBitmap flat;
    ASSERT_EQ(flat.SetImage(narrow), LBase::Success);
    ASSERT_EQ(flat.HistoContrast(-1000), LBase::Success);
    const uchar* row = flat.Image().constScanLine(0);
    // The levels 100 to 131 have a mean of 115.5, which rounds to 116; at -1000 no contrast about
    // it remains.
    EXPECT_TRUE(std::all_of(row, row + 32, [](uchar v) { return v == 116; }));
}

TEST(LBitmapEdit, AutoTrimCutsTheUniformFrame) {
    QImage framed(20, 12, QImage::Format_RGB32);
    framed.fill(qRgb(250, 250, 250));
    // The picture fills columns 4 to 14 and rows 3 to 8, which is the 11 x 6 expected after the
    // trim. Its blue of 30 is far from the frame's 250, so no picture pixel can pass for frame.
    for (int y = 3; y < 9; ++y)
        for (int x = 4; x < 15; ++x)
            framed.setPixel(x, y, qRgb(x * 10, y * 20, 30));
    // A speck within the threshold of the frame colour stays part of the frame.
    framed.setPixel(1, 1, qRgb(245, 250, 250));
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(framed), LBase::Success);
    ASSERT_EQ(bitmap.AutoTrim(10), LBase::Success);
    EXPECT_EQ(bitmap.Image().size(), QSize(11, 6));
    // The new first pixel is the old (4, 3), with red 4 * 10 and green 3 * 20.
    EXPECT_EQ(bitmap.Image().pixel(0, 0) & 0xFFFFFF, qRgb(40, 60, 30) & 0xFFFFFF);
    LBitmap uniform;
    ASSERT_EQ(uniform.Create(5, 5, 24), LBase::Success);
    // An image that is all frame has nothing to keep, so it succeeds and stays whole instead of
    // becoming empty.
    ASSERT_EQ(uniform.AutoTrim(0), LBase::Success);
    EXPECT_EQ(uniform.Image().size(), QSize(5, 5));
}

TEST(LBitmapEdit, CountColorsCountsEachDistinctColourOnce) {
    QImage four(6, 5, QImage::Format_RGB32);
    // The first two colours are mirror images in red and blue, so mixing up bytes within a pixel
    // could merge them.
    const QRgb colours[] = {qRgb(1, 2, 3), qRgb(3, 2, 1), qRgb(255, 0, 0), qRgb(0, 0, 0)};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            four.setPixel(x, y, colours[(x + y) % 4]);
    // The same picture in four layouts, with 3 or 4 bytes per pixel and differing channel orders,
    // must give the same count.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_BGR888, QImage::Format_RGB888,
                                        QImage::Format_RGBX8888}) {
        LBitmap bitmap;
        ASSERT_EQ(bitmap.SetImage(four.convertToFormat(format)), LBase::Success);
        int64_t count = 0;
        ASSERT_EQ(bitmap.CountColors(count), LBase::Success);
        EXPECT_EQ(count, 4) << format;
    }
    int64_t count = 0;
    EXPECT_EQ(LBitmap().CountColors(count), LBase::ErrorNoBitmap);
}

TEST(LBitmapEdit, ValuesOutOfRangeAreRefusedAndLeaveThePixels) {
    // Covers values beyond either end of a range, a channel or direction number that does not
    // exist, and limits given in the wrong order, such as 200 before 100.
    const std::function<int(LBitmap&)> refused[] = {
        [](LBitmap& b) { return b.Posterize(1); },       [](LBitmap& b) { return b.Posterize(65); },
        [](LBitmap& b) { return b.Solarize(256); },      [](LBitmap& b) { return b.ChangeIntensity(1001); },
        [](LBitmap& b) { return b.ChangeContrast(-1001); }, [](LBitmap& b) { return b.Sharpen(2000); },
        [](LBitmap& b) { return b.AddNoise(10, 4); },    [](LBitmap& b) { return b.AddNoise(-1, 0); },
        [](LBitmap& b) { return b.IntensityDetect(200, 100); }, [](LBitmap& b) { return b.Emboss(8, 100); },
        [](LBitmap& b) { return b.MotionBlur(0, 0, true); },    [](LBitmap& b) { return b.RemoveNoise(0); },
        [](LBitmap& b) { return b.Oilify(0); },          [](LBitmap& b) { return b.AutoTrim(-1); },
        [](LBitmap& b) { return b.AverageFilter(-1); },
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        LBitmap bitmap = Fixture();
        const QImage before = bitmap.Image();
        EXPECT_EQ(refused[i](bitmap), LBase::ErrorInvalidParameter) << i;
        // QImage compares size and pixel content, so a partly applied operation would be noticed
        // even though the right code came back.
        EXPECT_EQ(bitmap.Image(), before) << i;
        LBitmap empty;
        // Operations may check the bitmap or the value first, so with both wrong either code is
        // accepted.
        EXPECT_EQ(refused[i](empty) == LBase::ErrorNoBitmap || refused[i](empty) == LBase::ErrorInvalidParameter,
                  true)
            << i;
    }
}
