/*
 * Frames small bitmaps with AddImageFrame and compares the returned code, the new size and single
 * pixels with values worked out by hand. A test builds its bitmap from a QImage, sets up an
 * SFrameOptions, mostly through GreyMask, and reads the result back through At. The call changes
 * both arguments in place: the bitmap becomes the framed picture, and a mask read from a file
 * stays in the options for the next call. 10001 is the code for success.
 */
#include "foundation/AddImageFrame.h"
#include "foundation/FrameOptions.h"

#include "TempFolder.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QImage Solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

LBitmap BitmapOf(const QImage& image) {
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

// Alpha is forced to opaque because the expected values come from qRgb, which sets it to 255.
QRgb At(const LBitmap& bitmap, int x, int y) { return bitmap.Image().pixel(x, y) | 0xFF000000; }

// Options with a mask of one grey level, loaded already, and a fill colour.
SFrameOptions GreyMask(int level, int hSpace = 0, int vSpace = 0) {
    SFrameOptions options;
    // With one level throughout, the expected pixels don't depend on how the 4x4 mask is spread
    // over a larger canvas.
    options.MaskBitmap = BitmapOf(Solid(4, 4, qRgb(level, level, level)));
    options.HorizontalSpace = hSpace;
    options.VerticalSpace = vSpace;
    options.FillKind = SFrameOptions::KindColor;
    options.FillColor = 0x00FF0000; // blue
    return options;
}

} // namespace

TEST(AddImageFrame, MaskLevelsChooseBetweenCanvasAndFill) {
    struct SCase {
        int level;
        int hSpace;
        int vSpace;
        QRgb image;  // where the image lies
        QRgb border; // on the canvas around it
    };
    const QRgb photo = qRgb(200, 100, 50);
    // At level 128 the image or canvas value a weighs 128/255 and the fill f 127/255, each share
    // rounded by itself: mix(50, 255) is 25 + 127 = 152. Rounding the sum once could be off by
    // one.
    const auto mix = [](int a, int f) { return int(std::lround(a * 128 / 255.0) + std::lround(f * 127 / 255.0)); };
    // White shows image and canvas, black shows the fill over both, margins included. CanvasColor
    // keeps its default, which the second case expects to be white.
    const SCase cases[] = {
        {255, 0, 0, photo, photo},
        {255, 3, 2, photo, qRgb(255, 255, 255)},
        {0, 3, 2, qRgb(0, 0, 255), qRgb(0, 0, 255)},
        {128, 1, 1, qRgb(mix(200, 0), mix(100, 0), mix(50, 255)),
         qRgb(mix(255, 0), mix(255, 0), mix(255, 255))},
    };
    for (const SCase& c : cases) {
        LBitmap bitmap = BitmapOf(Solid(10, 7, photo));
        SFrameOptions options = GreyMask(c.level, c.hSpace, c.vSpace);
        ASSERT_EQ(AddImageFrame(bitmap, options), 10001u) << c.level;
        EXPECT_EQ(bitmap.GetWidth(), 10 + 2 * c.hSpace);
        EXPECT_EQ(bitmap.GetHeight(), 7 + 2 * c.vSpace);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
        EXPECT_EQ(At(bitmap, c.hSpace + 5, c.vSpace + 3), c.image) << c.level;
        // Without margins the corner pixel belongs to the image, not to the canvas.
        EXPECT_EQ(At(bitmap, 0, 0), c.hSpace ? c.border : c.image) << c.level;
    }
}

TEST(AddImageFrame, AWhiteMaskLeavesTheImageOnItsCanvasPixelForPixel) {
    QImage photo(10, 7, QImage::Format_RGB888);
    // No two pixels are alike, so a shift by one shows up; the channels stay within a byte (25 * 9
    // = 225, 36 * 6 = 216, 255 - 20 * 9 = 75).
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            photo.setPixel(x, y, qRgb(25 * x, 36 * y, 255 - 20 * x));
    LBitmap bitmap = BitmapOf(photo);
    SFrameOptions options = GreyMask(255, 3, 2);
    // Option colours carry red in the lowest byte, unlike QRgb, so this is red 0x30, green 0x20,
    // blue 0x10.
    options.CanvasColor = 0x00102030;
    ASSERT_EQ(AddImageFrame(bitmap, options), 10001u);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 3 && x < 13 && y >= 2 && y < 9;
            EXPECT_EQ(At(bitmap, x, y), inside ? photo.pixel(x - 3, y - 2) : qRgb(0x30, 0x20, 0x10))
                << x << "," << y;
        }
}

TEST(AddImageFrame, FillImagesAreCentredStretchedOrTiled) {
    QImage pattern(3, 2, QImage::Format_RGB888);
    for (int i = 0; i < 6; ++i)
        pattern.setPixel(i % 3, i / 3, qRgb(10 * (i + 1), 0, 0));
    // A black mask lets nothing but the fill through. The first check leaves FillImageMode at its
    // default, which has to tile.
    SFrameOptions options = GreyMask(0);
    options.FillKind = SFrameOptions::KindImage;
    options.FillBitmap = BitmapOf(pattern);
    LBitmap tiled = BitmapOf(Solid(10, 7, qRgb(1, 2, 3)));
    ASSERT_EQ(AddImageFrame(tiled, options), 10001u);
    // Tiles start at the canvas corner: (4, 3) takes pattern pixel (1, 1), whose red is 50.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(At(tiled, x, y), pattern.pixel(x % 3, y % 2)) << x << "," << y;

    // A fill larger than the canvas lands at (0, 0) when centred.
    QImage large = Solid(20, 20, qRgb(0, 0, 0));
    // Plain centring would start at (10 - 20) / 2 = -5 and put a black pixel in the corner; the
    // single green one proves that the offset stops at 0.
    large.setPixel(0, 0, qRgb(0, 255, 0));
    options.FillBitmap = BitmapOf(large);
    options.FillImageMode = SFrameOptions::ModeCenter;
    LBitmap centred = BitmapOf(Solid(10, 7, qRgb(1, 2, 3)));
    ASSERT_EQ(AddImageFrame(centred, options), 10001u);
    EXPECT_EQ(At(centred, 0, 0), qRgb(0, 255, 0));

    options.FillImageMode = SFrameOptions::ModeStretch;
    options.FillBitmap = BitmapOf(Solid(2, 2, qRgb(9, 9, 9)));
    LBitmap stretched = BitmapOf(Solid(10, 7, qRgb(1, 2, 3)));
    ASSERT_EQ(AddImageFrame(stretched, options), 10001u);
    EXPECT_EQ(At(stretched, 9, 6), qRgb(9, 9, 9));
}

TEST(AddImageFrame, FailuresLeaveTheImage) {
    TempFolder folder;
    struct SCase {
        const char* what;
        int hSpace;
        int vSpace;
        bool missingMask;
        uint32_t code;
    };
    // Widths and heights grow by twice the space: 10 + 2 * 2^30 no longer fits an int, 10 - 2 * 5
    // leaves 0 columns, and 7 + 2 * 2^28 fits an int but is too many rows.
    const SCase cases[] = {
        {"missing mask file", 0, 0, true, 16005},
        {"space of 2^30", 1 << 30, 0, false, 18001},
        {"no pixels left", -5, 0, false, 18001},
        {"beyond the pixel limit", 0, 1 << 28, false, 18001},
    };
    for (const SCase& c : cases) {
        LBitmap bitmap = BitmapOf(Solid(10, 7, qRgb(1, 2, 3)));
        SFrameOptions options = GreyMask(255, c.hSpace, c.vSpace);
        if (c.missingMask) {
            // GreyMask has loaded a mask already, and a loaded mask is used without looking at the
            // path, so it must go for the missing file to matter.
            options.MaskBitmap.Free();
            options.MaskImagePath = folder.Path(u"none.png");
        }
        EXPECT_EQ(AddImageFrame(bitmap, options), c.code) << c.what;
        EXPECT_EQ(bitmap.GetWidth(), 10) << c.what;
        EXPECT_EQ(bitmap.GetHeight(), 7) << c.what;
        EXPECT_EQ(At(bitmap, 0, 0), qRgb(1, 2, 3)) << c.what;
    }
}

TEST(AddImageFrame, TheMaskIsLoadedOnceAndInvertedWhenAsked) {
    TempFolder folder;
    const QString path = folder.Path(u"mask.png");
    ASSERT_TRUE(Solid(4, 4, qRgb(0, 0, 0)).save(path));
    SFrameOptions options;
    options.MaskImagePath = path;
    // The file is black, which alone would show the fill; inverted to white it leaves the photo's
    // pixel as it was.
    options.InvertMask = true;
    LBitmap bitmap = BitmapOf(Solid(10, 7, qRgb(1, 2, 3)));
    ASSERT_EQ(AddImageFrame(bitmap, options), 10001u);
    EXPECT_EQ(At(bitmap, 4, 4), qRgb(1, 2, 3));
    // With the file gone, the second call can succeed only with the mask kept in the options.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(AddImageFrame(bitmap, options), 10001u);
    EXPECT_EQ(options.MaskBitmap.GetBitsPerPixel(), 32);
    const SFrameOptions copy = options;
    EXPECT_TRUE(copy.MaskBitmap.IsAllocated());
}
