/*
 * Drives bitmaps through creation, resizing, turning, tone changes and JPEG storage in memory, and
 * checks both the returned codes and the pixels. Most tests build a bitmap from a small QImage,
 * run one operation and read the result back through Image(), or as raw bytes where the channel
 * order matters. Refused calls are followed by a look at the bitmap, which has to be unchanged.
 * Two pieces of state outlive a single bitmap: the pixel limit, which the test that lowers it must
 * lift again, and the error list of the calling thread, which has to be cleared before its entries
 * are counted.
 */
#include "LBitmap.h"
#include "LBuffer.h"
#include "LMemoryFile.h"
#include "TQImgTestFiles.h"

#include <thread>

using namespace tqimgtest;

namespace {

LBitmap FromImage(const QImage& image) {
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

// Fetches a whole line, any padding included. GetRow returns the number of bytes it delivered on
// success and an error code otherwise, so one comparison covers both.
QByteArray Row(const LBitmap& bitmap, int y) {
    QByteArray row(bitmap.GetBytesPerLine(), '\0');
    EXPECT_EQ(bitmap.GetRow(y, row.data(), int(row.size())), bitmap.GetBytesPerLine());
    return row;
}

} // namespace

TEST(LBitmap, NewBitmapsAreBlueFirstUnlessAskedOtherwise) {
    struct SCase {
        int bits;
        int order;
        const char* pixel; // the bytes of qRgb(1, 2, 3)
        // Three even at 32 bits, which leaves the fourth byte unchecked.
        int length;
    };
    const SCase cases[] = {
        {32, LBitmap::OrderBGR, "\x03\x02\x01", 3},
        {32, LBitmap::OrderRGB, "\x01\x02\x03", 3},
        {24, LBitmap::OrderBGR, "\x03\x02\x01", 3},
        {24, LBitmap::OrderRGB, "\x01\x02\x03", 3},
    };
    for (const SCase& c : cases) {
        LBitmap bitmap;
        ASSERT_EQ(bitmap.Create(2, 1, c.bits, c.order), LBase::Success);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), c.bits);
        EXPECT_EQ(bitmap.GetColorOrder(), c.order);
        LBitmap source = FromImage(Solid(2, 1, qRgb(1, 2, 3)));
        // The resize writes into `bitmap`, whose own depth and channel order decide the layout of
        // the result. The source has one colour throughout, so resampling cannot blur the expected
        // bytes.
        ASSERT_EQ(source.Resize(bitmap, 164, LBitmap::SizeResample), LBase::Success);
        EXPECT_EQ(Row(bitmap, 0).left(c.length), QByteArray(c.pixel, c.length)) << c.bits << c.order;
    }
    LBitmap fresh;
    ASSERT_EQ(fresh.Create(1, 1, 32), LBase::Success);
    EXPECT_EQ(fresh.GetColorOrder(), LBitmap::OrderBGR);
}

TEST(LBitmap, CreateRefusesWhatItCannotHold) {
    LBitmap bitmap;
    EXPECT_EQ(bitmap.Create(0, 5, 24), LBase::ErrorInvalidParameter);
    EXPECT_EQ(bitmap.Create(5, 5, 16), LBase::ErrorInvalidParameter);
    // 100000 by 100000 is 10^10 pixels, more than a 32-bit integer can hold, so the size check
    // must not wrap around.
    EXPECT_EQ(bitmap.Create(100000, 100000, 24), LBase::ErrorImageTooLarge);
    // The refused calls leave the bitmap empty, which the next two calls rely on to get
    // ErrorNoBitmap.
    EXPECT_FALSE(bitmap.IsAllocated());
    char row[4];
    EXPECT_EQ(bitmap.GetRow(0, row, 4), LBase::ErrorNoBitmap);
    EXPECT_EQ(bitmap.Size(2, 2, LBitmap::SizeResample), LBase::ErrorNoBitmap);
}

// Reduction averages every source pixel (the support widens with the factor), so a fine
// stripe pattern becomes an even grey rather than picking stripes.
TEST(LBitmap, ReductionAveragesAndModesDiffer) {
    QImage stripes(64, 64, QImage::Format_RGB888);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    for (const int mode : {LBitmap::SizeResample, LBitmap::SizeBicubic}) {
        LBitmap bitmap = FromImage(stripes);
        ASSERT_EQ(bitmap.Size(8, 8, mode), LBase::Success);
        EXPECT_EQ(bitmap.GetWidth(), 8);
        // Each result pixel stands for 8 columns, half black and half white, with a mean of 127.5.
        // Picking single columns would give 0 or 255 instead.
        EXPECT_NEAR(qRed(bitmap.Image().pixel(4, 4)), 128, 3) << mode;
    }
    LBitmap unknown = FromImage(stripes);
    EXPECT_EQ(unknown.Size(8, 8, 3), LBase::ErrorNotSupported);
    EXPECT_EQ(unknown.GetWidth(), 64);
}

TEST(LBitmap, QuarterTurnsAndMirrorsMovePixelsExactly) {
    // The sides differ, so a quarter turn that failed to swap width and height would show.
    const QImage pattern = fixtures::Pattern(5, 3);
    struct SCase {
        const char* name;
        int (*apply)(LBitmap&);
        QImage expected;
    };
    // Angles are in hundredths of a degree, and whole turns drop out: 45000 is 450 degrees and has
    // to equal a turn by 90.
    const SCase cases[] = {
        {"rotate 90", [](LBitmap& b) { return b.Rotate(9000, 5, 0); },
         pattern.transformed(QTransform().rotate(90))},
        {"rotate -90", [](LBitmap& b) { return b.Rotate(-9000, 5, 0); },
         pattern.transformed(QTransform().rotate(270))},
        {"rotate 450", [](LBitmap& b) { return b.Rotate(45000, 5, 0); },
         pattern.transformed(QTransform().rotate(90))},
        {"rotate 180", [](LBitmap& b) { return b.Rotate(18000, 0, 0); },
         pattern.transformed(QTransform().rotate(180))},
        {"reverse", [](LBitmap& b) { return b.Reverse(); }, pattern.mirrored(true, false)},
        {"flip", [](LBitmap& b) { return b.Flip(); }, pattern.mirrored(false, true)},
    };
    for (const SCase& c : cases) {
        LBitmap bitmap = FromImage(pattern);
        ASSERT_EQ(c.apply(bitmap), LBase::Success) << c.name;
        EXPECT_EQ(bitmap.Image().convertToFormat(QImage::Format_RGB888),
                  c.expected.convertToFormat(QImage::Format_RGB888))
            << c.name;
    }
}

TEST(LBitmap, FreeTurnGrowsTheCanvasWithFillInTheCorners) {
    LBitmap bitmap = FromImage(Solid(100, 50, qRgb(255, 255, 255)));
    ASSERT_EQ(bitmap.Rotate(4500, LBitmap::RotateResize | LBitmap::RotateResample, 0), LBase::Success);
    // 100 cos 45 + 50 sin 45 = 106.07 on both sides.
    EXPECT_EQ(bitmap.GetWidth(), 107);
    // 106.07 is rounded up, so that the turned picture fits completely.
    EXPECT_EQ(bitmap.GetHeight(), 107);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
    EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bitmap.Image().pixel(53, 53), qRgb(255, 255, 255));

    LBitmap kept = FromImage(Solid(100, 50, qRgb(255, 255, 255)));
    // Without RotateResize the canvas stays 100 by 50. Its corner is still uncovered: turned back
    // by 45 degrees, the top left pixel lies about 52 from the centre along one axis, beyond the
    // picture's half width of 50.
    ASSERT_EQ(kept.Rotate(4500, 0, 0x0000FF), LBase::Success);
    EXPECT_EQ(kept.GetWidth(), 100);
    EXPECT_EQ(kept.Image().pixel(0, 0), qRgb(255, 0, 0)); // COLORREF: red in the low byte
}

TEST(LBitmap, TurnsBeyondTheLimitsFailAndLeaveTheBitmap) {
    LBitmap line = FromImage(Solid(40000, 1, qRgb(9, 9, 9)));
    // At 45 degrees the line needs a canvas of about 28285 by 28285, some 800 million pixels. The
    // quarter turn below only swaps the sides and keeps the 40000 pixels, so it succeeds.
    EXPECT_EQ(line.Rotate(4500, LBitmap::RotateResize, 0), LBase::ErrorImageTooLarge);
    EXPECT_EQ(line.GetWidth(), 40000);
    ASSERT_EQ(line.Rotate(9000, LBitmap::RotateResize, 0), LBase::Success);
    EXPECT_EQ(line.GetHeight(), 40000);

    LBitmap square = FromImage(Solid(100, 100, qRgb(9, 9, 9)));
    // The limit is inclusive: the 10000 pixels of the square itself are allowed. Turned by 10
    // degrees with a growing canvas it would need about 116 by 116, and 101 by 100 is 100 pixels
    // too many.
    LBitmapBase::SetMaxPixels(100 * 100);
    EXPECT_EQ(square.Rotate(1000, LBitmap::RotateResize, 0), LBase::ErrorImageTooLarge);
    EXPECT_EQ(square.Rotate(1000, 0, 0), LBase::Success);
    EXPECT_EQ(square.Size(101, 100, LBitmap::SizeResample), LBase::ErrorImageTooLarge);
    // Zero lifts the limit set above. The limit holds for all bitmaps, so later tests would fail
    // without this line; the checks in between are EXPECTs, which do not leave the test early.
    LBitmapBase::SetMaxPixels(0);
    EXPECT_EQ(square.Size(101, 100, LBitmap::SizeResample), LBase::Success);
}

TEST(LBitmap, ToneOperations) {
    const QImage pattern = fixtures::Pattern(16, 16);
    LBitmap same = FromImage(pattern);
    ASSERT_EQ(same.GammaCorrect(100), LBase::Success);
    // Both sides have passed through SetImage, so a change of format made there cannot cause a
    // difference.
    EXPECT_EQ(same.Image(), FromImage(pattern).Image());

    LBitmap brighter = FromImage(Solid(4, 4, qRgb(64, 128, 0)));
    ASSERT_EQ(brighter.GammaCorrect(200), LBase::Success);
    // 200 means a gamma of 2: 255 * sqrt(64 / 255) is 127.7 and gives 128, and 128 becomes 180.7
    // and gives 181. Zero stays zero.
    EXPECT_EQ(brighter.Image().pixel(1, 1), qRgb(128, 181, 0));
    EXPECT_EQ(brighter.GammaCorrect(0), LBase::ErrorInvalidParameter);

    // An edge gets steeper; a flat area stays as it is.
    QImage edge(16, 4, QImage::Format_RGB888);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 4; ++y)
            edge.setPixel(x, y, x < 8 ? qRgb(100, 100, 100) : qRgb(150, 150, 150));
    LBitmap sharp = FromImage(edge);
    ASSERT_EQ(sharp.UnsharpMask(100, 2, 0, LBitmap::ColorSpaceRGB), LBase::Success);
    // The edge lies between columns 7 and 8. Sharpening pushes its dark side below 100 and its
    // bright side above 150, while column 0 is too far away to be touched.
    EXPECT_LT(qRed(sharp.Image().pixel(7, 1)), 100);
    EXPECT_GT(qRed(sharp.Image().pixel(8, 1)), 150);
    EXPECT_EQ(qRed(sharp.Image().pixel(0, 1)), 100);
    LBitmap untouched = FromImage(edge);
    // The step at the edge is only 50, so with 255 as the third argument nothing is sharpened.
    ASSERT_EQ(untouched.UnsharpMask(100, 2, 255, LBitmap::ColorSpaceRGB), LBase::Success);
    EXPECT_EQ(untouched.Image(), FromImage(edge).Image());
    EXPECT_EQ(untouched.UnsharpMask(100, 2, 0, 0), LBase::ErrorNotSupported);

    LBitmap grey = FromImage(Solid(2, 2, qRgb(255, 0, 0)));
    ASSERT_EQ(grey.GrayScale(8), LBase::Success);
    EXPECT_EQ(grey.GetBitsPerPixel(), 8);
    // Going back to 32 bits does not bring the red back; the three channels have to stay equal.
    ASSERT_EQ(grey.ColorRes(32, LBitmap::OrderRGB), LBase::Success);
    const QRgb p = grey.Image().pixel(0, 0);
    EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
}

TEST(LMemoryFile, SavesTheThumbnailFormAndLoadsOnlyJpeg) {
    LBitmap bitmap = FromImage(fixtures::Pattern(40, 30));
    LBuffer buffer;
    LMemoryFile file(bitmap);
    ASSERT_EQ(file.SaveBitmap(buffer, LMemoryFile::FormatThumbnail, 0, -2), LBase::Success);
    // A JPEG stream begins with the marker FF D8, and the next marker starts with another FF.
    EXPECT_TRUE(buffer.Bytes().startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(file.SaveBitmap(buffer, 7, 0, -2), LBase::ErrorNotSupported);
    EXPECT_EQ(file.SaveBitmap(buffer, LMemoryFile::FormatThumbnail, 0, -5), LBase::ErrorInvalidParameter);

    LBitmap loaded;
    // The reader works on the bitmap it was given, so `loaded` itself receives the picture and has
    // to outlive the reader.
    LMemoryFile reader(loaded);
    ASSERT_EQ(reader.LoadBitmap(buffer, 24, LBitmap::OrderBGR), LBase::Success);
    EXPECT_EQ(loaded.GetWidth(), 40);
    EXPECT_EQ(loaded.GetBitsPerPixel(), 24);
    EXPECT_EQ(loaded.GetColorOrder(), LBitmap::OrderBGR);

    // A stored thumbnail is never this long: refused, not decoded into a huge canvas later.
    LBitmap line;
    LMemoryFile lineFile(line);
    // The picture has only 18000 pixels, so it is the length of its side that gets it refused.
    EXPECT_EQ(lineFile.LoadBitmap(LBuffer(fixtures::MakeJpeg(Solid(9000, 2, qRgb(1, 1, 1)))), 24,
                                  LBitmap::OrderBGR),
              LBase::ErrorImageTooLarge);

    const QByteArray png = fixtures::MakePng(4, 4, PNG_COLOR_TYPE_RGB, 8);
    // A valid picture of another kind, a JPEG cut off after its first two bytes, and no data at
    // all.
    for (const QByteArray& foreign : {png, QByteArray("\xFF\xD8"), QByteArray()}) {
        // A copy that already holds a picture, so that a failed load which cleared or resized it
        // would be seen.
        LBitmap other = loaded;
        LMemoryFile otherFile(other);
        EXPECT_EQ(otherFile.LoadBitmap(LBuffer(foreign), 24, LBitmap::OrderBGR), LBase::ErrorFileFormat);
        EXPECT_EQ(other.GetWidth(), 40); // left as it was
    }
}

TEST(LBase, EachThreadHasItsOwnErrorList) {
    // Failing calls in earlier tests on this thread may have left entries, which would spoil the
    // count of exactly one.
    LBase::ClearErrorList();
    LBitmap empty;
    EXPECT_EQ(empty.Reverse(), LBase::ErrorNoBitmap);
    int other = 0;
    std::thread([&] {
        // Read before this thread makes its own error, so anything other than 0 would have come
        // from the main thread.
        other = LBase::GetErrorCount();
        LBitmap none;
        none.Flip();
    }).join();
    EXPECT_EQ(other, 0);
    // The join has ended the other thread by now, and the error of its Flip() must not have been
    // added here.
    EXPECT_EQ(LBase::GetErrorCount(), 1);
    EXPECT_EQ(LBase::GetErrorFromList(0), LBase::ErrorNoBitmap);
    // An index past the end yields Success rather than an error of its own.
    EXPECT_EQ(LBase::GetErrorFromList(1), LBase::Success);
    LBase::ClearErrorList();
    EXPECT_EQ(LBase::GetErrorCount(), 0);
}
