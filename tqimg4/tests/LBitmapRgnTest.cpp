/*
 * Checks how rectangles, ellipses and polygons become a per-pixel region and how bitmap operations
 * treat one. The first tests work on a region alone, asking for its bounds, single pixels and
 * emptiness, with CoveredCount as the slow but independent reference. The later ones attach it to
 * a bitmap through SetRgn, which demands equal sizes, and then run operations. Inversion, gamma
 * and fill must stay inside the region, while changes of geometry, depth or pixels act on the
 * whole image and drop it.
 */
#include "LBitmap.h"
#include "LBitmapRgn.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

// A gradient, so that every pixel differs from its neighbours and from its inverse.
LBitmap Gradient(int width, int height, int bits) {
    LBitmap bitmap;
    // Creating the bitmap first settles which QImage format belongs to the depth. The gradient is
    // then converted to that format, so the tests needn't know it.
    EXPECT_EQ(bitmap.Create(width, height, bits), LBase::Success);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 60));
    EXPECT_EQ(bitmap.SetImage(image.convertToFormat(bitmap.Image().format())), LBase::Success);
    return bitmap;
}

// Leaves the alpha byte out, so that only colours are compared between images.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Asks for every pixel through IsPtInRgn and uses neither the bounds nor IsEmpty, so it can serve
// to check both.
int CoveredCount(const LBitmapRgn& rgn) {
    int count = 0;
    for (int y = 0; y < rgn.Size().height(); ++y)
        for (int x = 0; x < rgn.Size().width(); ++x)
            count += rgn.IsPtInRgn(x, y);
    return count;
}

} // namespace

TEST(LBitmapRgn, ShapesCoverTheirPixelsAndBoundThem) {
    struct SCase {
        const char* name;
        LBitmapRgn::EShape shape;
        QRect rect; // rectangle, ellipse box, or the polygon's corners
        QRect bounds;
        QPoint inside;
        QPoint outside;
    };
    // Rectangles are x, y, width, height: {10, 20, 30, 40} covers columns 10 to 39, so (40, 20) is
    // the first pixel out. The 50 x 50 one at (90, 90) keeps only 10 x 10 on a 100 x 100 bitmap.
    // In the circle of radius 20, the pixel at (1, 1) is about 26 from the centre.
    const SCase cases[] = {
        {"rect", LBitmapRgn::ShapeRect, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20}, {40, 20}},
        // Cut to the bitmap.
        {"rect past the edge", LBitmapRgn::ShapeRect, {90, 90, 50, 50}, {90, 90, 10, 10}, {99, 99}, {89, 89}},
        // A circle leaves its box's corners out.
        {"circle", LBitmapRgn::ShapeEllipse, {0, 0, 40, 40}, {0, 0, 40, 40}, {20, 20}, {1, 1}},
        {"polygon", LBitmapRgn::ShapePolygon, {20, 20, 40, 40}, {20, 20, 40, 40}, {39, 39}, {19, 19}},
    };
    for (const SCase& c : cases) {
        LBitmapRgn rgn;
        int code = 0;
        // QPolygon puts a rectangle's far corners at x + width and y + height, here (60, 60). The
        // polygon therefore covers pixels 20 to 59 and has the same 40 x 40 bounds as the
        // rectangle.
        if (c.shape == LBitmapRgn::ShapeRect)
            code = rgn.SetRect({100, 100}, c.rect);
        else if (c.shape == LBitmapRgn::ShapeEllipse)
            code = rgn.SetEllipse({100, 100}, c.rect);
        else
            code = rgn.SetPolygon({100, 100}, QPolygon(QRect(c.rect.topLeft(), c.rect.size())));
        ASSERT_EQ(code, LBase::Success) << c.name;
        EXPECT_EQ(rgn.GetRgnBounds(), c.bounds) << c.name;
        EXPECT_TRUE(rgn.IsPtInRgn(c.inside.x(), c.inside.y())) << c.name;
        EXPECT_FALSE(rgn.IsPtInRgn(c.outside.x(), c.outside.y())) << c.name;
        EXPECT_EQ(rgn.Shape(), c.shape) << c.name;
    }
}

TEST(LBitmapRgn, ACircleCoversAboutItsArea) {
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetEllipse({200, 200}, QRect(0, 0, 200, 200)), LBase::Success);
    const double area = 3.14159265 * 100 * 100;
    // The area is about 31416 pixels, so the count may be off by some 314, which leaves room for
    // how the rim pixels are decided.
    EXPECT_NEAR(CoveredCount(rgn), area, area * 0.01);
    for (QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199)})
        EXPECT_FALSE(rgn.IsPtInRgn(corner.x(), corner.y()));
}

TEST(LBitmapRgn, ExclusiveOrWithTheWholeImageGivesTheComplement) {
    // Widths that are and are not whole bytes of coverage.
    for (int width : {64, 61}) {
        LBitmapRgn rgn;
        ASSERT_EQ(rgn.SetRect({width, 30}, QRect(5, 5, 10, 10)), LBase::Success);
        // Every pixel changes sides: the 10 x 10 square drops out and the rest comes in, 1920 -
        // 100 = 1820 pixels at width 64 and 1830 - 100 = 1730 at width 61. The bounds have to grow
        // from the square to the whole image.
        ASSERT_EQ(rgn.XorRect(QRect(0, 0, width, 30)), LBase::Success);
        EXPECT_FALSE(rgn.IsPtInRgn(5, 5)) << width;
        EXPECT_TRUE(rgn.IsPtInRgn(4, 5)) << width;
        EXPECT_TRUE(rgn.IsPtInRgn(width - 1, 29)) << width;
        EXPECT_EQ(CoveredCount(rgn), width * 30 - 100) << width;
        EXPECT_EQ(rgn.GetRgnBounds(), QRect(0, 0, width, 30)) << width;
        // The padding bits of each row never become pixels.
        EXPECT_FALSE(rgn.IsPtInRgn(width, 0)) << width;
    }
}

TEST(LBitmapRgn, ExclusiveOrWithItselfLeavesAnEmptyRegion) {
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetRect({50, 50}, QRect(3, 4, 20, 9)), LBase::Success);
    // An exclusive or that leaves nothing is a success, unlike setting a shape that covers
    // nothing, which is an error. The bounds must become empty too and not stay at the old
    // rectangle.
    ASSERT_EQ(rgn.XorRect(QRect(3, 4, 20, 9)), LBase::Success);
    EXPECT_TRUE(rgn.IsEmpty());
    EXPECT_TRUE(rgn.GetRgnBounds().isEmpty());
}

// Whether a pixel is left after exclusive ors, against a count of the covered pixels:
// pixels left inside the rectangle, only outside it, or none, at widths of whole and of
// part bytes (the rectangles are cut to the image).
TEST(LBitmapRgn, WhetherAPixelIsLeftFollowsEveryExclusiveOr) {
    struct SCase {
        const char* name;
        QRect first;
        std::vector<QRect> ors;
    };
    // Larger than every image here, so it is always cut to the whole of it.
    const QRect all(0, 0, 1000, 1000);
    for (int width : {1, 7, 8, 9, 61, 64, 65}) {
        // Cutting makes one case mean different things by width. Taking {0, 0, 4, 6} from {0, 0,
        // 9, 6} leaves columns 4 to 6 at width 7, but nothing at width 1, where both are cut to
        // the same column. The last case needs the width itself, so the table is built inside the
        // loop.
        const SCase cases[] = {
            {"the same rectangle", {0, 3, 5, 4}, {{0, 3, 5, 4}}},
            {"a part of it leaves the rest outside", {0, 0, 9, 6}, {{0, 0, 4, 6}}},
            {"a rectangle beside it", {0, 0, 3, 3}, {{0, 4, 2, 2}}},
            {"the whole image twice", {0, 1, 2, 2}, {all, all}},
            {"the whole image, then the rest", {0, 1, 2, 2}, {all, all, {0, 1, 2, 2}}},
            {"the last column only", {0, 0, 1, 1}, {{0, 0, 1, 1}, {width - 1, 0, 1, 5}}},
        };
        for (const SCase& c : cases) {
            LBitmapRgn rgn;
            ASSERT_EQ(rgn.SetRect({width, 12}, c.first), LBase::Success) << c.name << " at " << width;
            for (const QRect& rect : c.ors) {
                ASSERT_EQ(rgn.XorRect(rect), LBase::Success);
                // Compared after each step and not only at the end, because a region can become
                // empty and fill again: in the last case the first exclusive or clears the only
                // pixel and the second brings in five.
                EXPECT_EQ(rgn.IsEmpty(), CoveredCount(rgn) == 0) << c.name << " at " << width;
            }
            EXPECT_EQ(rgn.GetRgnBounds().isEmpty(), rgn.IsEmpty()) << c.name << " at " << width;
        }
    }
}

TEST(LBitmapRgn, ShapesOverNoPixelAreRefusedAndLeaveTheRegion) {
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetRect({50, 50}, QRect(1, 1, 5, 5)), LBase::Success);
    // Three points on one line enclose no area.
    const QPolygon line{QPoint(0, 0), QPoint(10, 10), QPoint(20, 20)};
    EXPECT_EQ(rgn.SetPolygon({50, 50}, line), LBase::ErrorInvalidParameter);
    EXPECT_EQ(rgn.SetPolygon({50, 50}, QPolygon{QPoint(0, 0), QPoint(5, 5)}), LBase::ErrorInvalidParameter);
    EXPECT_EQ(rgn.SetRect({50, 50}, QRect(60, 60, 5, 5)), LBase::ErrorInvalidParameter);
    EXPECT_EQ(rgn.SetEllipse({50, 50}, QRect(5, 5, 0, 0)), LBase::ErrorInvalidParameter);
    EXPECT_EQ(rgn.SetRect({0, 0}, QRect(0, 0, 5, 5)), LBase::ErrorInvalidParameter);
    // The five refusals above must each leave the first rectangle in place, so a shape may replace
    // the old region only once it is known to cover a pixel.
    EXPECT_EQ(rgn.GetRgnBounds(), QRect(1, 1, 5, 5));
}

TEST(LBitmapRgn, AFreehandPathOfAHundredThousandWildPointsEndsWithAResult) {
    std::mt19937 random(133);
    std::uniform_int_distribution<int> coordinate(-5000, 5000);
    QPolygon points;
    for (int i = 0; i < 100000; ++i)
        points << QPoint(coordinate(random), coordinate(random));
    LBitmapRgn rgn;
    const int code = rgn.SetPolygon({300, 200}, points, LBitmapRgn::ShapeFreehand);
    // Either result will do. The path crosses itself and mostly runs outside the 300 x 200 image,
    // so the test asks only for an orderly end and, on success, for bounds inside the image.
    EXPECT_TRUE(code == LBase::Success || code == LBase::ErrorInvalidParameter);
    if (code == LBase::Success) {
        EXPECT_TRUE(QRect(0, 0, 300, 200).contains(rgn.GetRgnBounds()));
    }
}

TEST(LBitmapRgn, PixelOperationsChangeOnlyTheRegion) {
    for (int bits : {8, 24, 32}) {
        LBitmap bitmap = Gradient(80, 60, bits);
        // A deep copy, so that inverting the bitmap can't reach the pixels kept for comparison.
        const QImage before = bitmap.Image().copy();
        LBitmapRgn rgn;
        ASSERT_EQ(rgn.SetEllipse({80, 60}, QRect(10, 10, 40, 40)), LBase::Success);
        ASSERT_EQ(bitmap.SetRgn(rgn), LBase::Success);
        ASSERT_EQ(bitmap.Invert(), LBase::Success);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const QRgb was = before.pixel(x, y);
                const QRgb now = bitmap.Image().pixel(x, y);
                // Inside, the colour must differ for certain: v = 255 - v has no whole-number
                // solution, so no level is its own inverse.
                if (rgn.IsPtInRgn(x, y))
                    ASSERT_NE(now & 0xFFFFFF, was & 0xFFFFFF) << bits << " " << x << "," << y;
                else
                    ASSERT_EQ(now & 0xFFFFFF, was & 0xFFFFFF) << bits << " " << x << "," << y;
            }
        // Gamma and fill follow the same rule.
        const QImage inverted = bitmap.Image().copy();
        ASSERT_EQ(bitmap.GammaCorrect(180), LBase::Success);
        ASSERT_EQ(bitmap.Fill(0x0000FF), LBase::Success);
        // (0, 0) lies outside the ellipse's box, which spans 10 to 49 both ways, so neither gamma
        // nor fill may touch it. (30, 30) is the middle of the ellipse and has to show the fill.
        EXPECT_EQ(At(bitmap.Image(), 0, 0), At(inverted, 0, 0)) << bits;
        EXPECT_NE(At(bitmap.Image(), 30, 30), At(inverted, 30, 30)) << bits;
    }
}

TEST(LBitmapRgn, GeometryAndDepthChangesActOnTheWholeImageAndFreeTheRegion) {
    struct SCase {
        const char* name;
        // The lambdas below capture nothing, so they convert to a plain function pointer.
        int (*change)(LBitmap&);
    };
    const SCase cases[] = {
        {"mirror", [](LBitmap& b) { return b.Reverse(); }},
        {"flip", [](LBitmap& b) { return b.Flip(); }},
        {"rotate", [](LBitmap& b) { return b.Rotate(9000, LBitmap::RotateResize, 0); }},
        {"free rotate", [](LBitmap& b) { return b.Rotate(1000, 0, 0); }},
        {"size", [](LBitmap& b) { return b.Size(20, 10, LBitmap::SizeNearest); }},
        {"depth", [](LBitmap& b) { return b.ColorRes(32, LBitmap::OrderBGR); }},
        {"grey", [](LBitmap& b) { return b.GrayScale(8); }},
        {"new pixels", [](LBitmap& b) { return b.SetImage(QImage(40, 30, QImage::Format_RGB32)); }},
    };
    for (const SCase& c : cases) {
        // Each case gets a new bitmap and region, because the change before it has dropped the one
        // and perhaps resized the other.
        LBitmap bitmap = Gradient(40, 30, 24);
        LBitmapRgn rgn;
        ASSERT_EQ(rgn.SetRect({40, 30}, QRect(0, 0, 10, 10)), LBase::Success);
        ASSERT_EQ(bitmap.SetRgn(rgn), LBase::Success);
        // The region goes even where it would still fit: mirroring, flipping and the new 40 x 30
        // pixels all keep the size.
        ASSERT_EQ(c.change(bitmap), LBase::Success) << c.name;
        EXPECT_FALSE(bitmap.HasRgn()) << c.name;
    }
}

TEST(LBitmapRgn, ARegionOfAnotherSizeIsRefused) {
    LBitmap bitmap = Gradient(40, 30, 24);
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetRect({41, 30}, QRect(0, 0, 10, 10)), LBase::Success);
    // One column too many is enough to be refused, and the bitmap is left without a region.
    EXPECT_EQ(bitmap.SetRgn(rgn), LBase::ErrorInvalidParameter);
    EXPECT_FALSE(bitmap.HasRgn());
    // This region would not fit an empty bitmap either, so the missing pixels must be noticed
    // before the sizes are compared.
    EXPECT_EQ(LBitmap().SetRgn(rgn), LBase::ErrorNoBitmap);
}

TEST(LBitmapRgn, TheFloaterIsTheBoundsWithTheOutsideTransparent) {
    LBitmap bitmap = Gradient(80, 60, 24);
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetEllipse({80, 60}, QRect(20, 10, 40, 30)), LBase::Success);
    ASSERT_EQ(bitmap.SetRgn(rgn), LBase::Success);
    QImage floater;
    ASSERT_EQ(bitmap.GetFloater(floater), LBase::Success);
    EXPECT_EQ(floater.size(), QSize(40, 30));
    EXPECT_EQ(qAlpha(floater.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(floater.pixel(20, 15)), 255);
    // The floater starts at the bounds' corner (20, 10), so its pixel (20, 15) is the bitmap's
    // (40, 25), the middle of the ellipse. Its own corner (0, 0) lies outside the curve and is
    // transparent.
    EXPECT_EQ(floater.pixel(20, 15) & 0xFFFFFF, At(bitmap.Image(), 40, 25));
    bitmap.FreeRgn();
    // The bitmap still has its pixels; without a region there is no floater to take, and that is
    // reported with the same code as a missing bitmap.
    EXPECT_EQ(bitmap.GetFloater(floater), LBase::ErrorNoBitmap);
}
