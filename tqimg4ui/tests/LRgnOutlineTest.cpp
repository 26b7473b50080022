#include "LRgnOutline.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr QRgb kGround = 0xFF808080;

// The outline of a rectangle path of a 100 x 100 bitmap shown at 200 x 200, painted
// with its origin at (5, 7) into a 300 x 300 grey surface of the given kind.
QImage Painted(LRgnOutline& outline, QImage::Format format, const QRect& clip, int dashOffset) {
    QImage surface(300, 300, format);
    surface.fill(kGround);
    QPainter painter(&surface);
    outline.Paint(painter, {5, 7}, clip, dashOffset);
    painter.end();
    return surface.convertToFormat(QImage::Format_RGB32);
}

QImage PaintedOnPixmap(LRgnOutline& outline, const QRect& clip, int dashOffset) {
    QPixmap surface(300, 300);
    surface.fill(QColor(kGround));
    QPainter painter(&surface);
    outline.Paint(painter, {5, 7}, clip, dashOffset);
    painter.end();
    return surface.toImage().convertToFormat(QImage::Format_RGB32);
}

bool Marked(QRgb pixel) {
    return pixel == 0xFF000000 || pixel == 0xFFFFFFFF;
}

LRgnOutline RectangleOutline() {
    QPainterPath path;
    path.addRect(QRectF(10, 10, 20, 10));
    LRgnOutline outline;
    outline.Make(path, {100, 100}, {200, 200});
    return outline;
}

} // namespace

// The rectangle (10, 10)-(30, 20) at 200 % lies on (20, 20)-(60, 40), drawn at (25, 27).
TEST(LRgnOutlineTest, TheOutlineLiesOnThePathsPixelsInFourPixelDashes) {
    LRgnOutline outline = RectangleOutline();
    const QImage shown = Painted(outline, QImage::Format_RGB32, QRect(0, 0, 300, 300), 0);
    const QRect edge(25, 27, 41, 21);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool onEdge = edge.contains(x, y) && !edge.adjusted(1, 1, -1, -1).contains(x, y);
            ASSERT_EQ(Marked(shown.pixel(x, y)), onEdge) << x << "," << y;
        }
    // Along the top edge: four black, four white, and so on.
    for (int x = 25; x < 65; ++x)
        EXPECT_EQ(shown.pixel(x, 27), (x - 25) % 8 < 4 ? 0xFF000000 : 0xFFFFFFFF) << x;
    // The dashes move along the line with the offset.
    const QImage moved = Painted(outline, QImage::Format_RGB32, QRect(0, 0, 300, 300), 4);
    for (int x = 26; x < 64; ++x)
        EXPECT_NE(moved.pixel(x, 27), shown.pixel(x, 27)) << x;
}

// Straight into a 32-bit image, or through the painter on other surfaces: the same
// pixels, and none outside the clip.
TEST(LRgnOutlineTest, EverySurfaceShowsTheSamePixelsInsideTheClip) {
    LRgnOutline outline = RectangleOutline();
    for (const QRect& clip : {QRect(0, 0, 300, 300), QRect(30, 20, 20, 15)}) {
        const QImage direct = Painted(outline, QImage::Format_RGB32, clip, 3);
        EXPECT_EQ(Painted(outline, QImage::Format_ARGB32_Premultiplied, clip, 3), direct);
        EXPECT_EQ(Painted(outline, QImage::Format_RGB888, clip, 3), direct);
        EXPECT_EQ(PaintedOnPixmap(outline, clip, 3), direct);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                if (!clip.contains(x, y)) {
                    ASSERT_EQ(direct.pixel(x, y), kGround) << x << "," << y;
                }
    }
}

// A long slanted line: the walk starts where the window begins and keeps the line's
// pixels and dashes as if it had been walked from its start.
TEST(LRgnOutlineTest, AClippedLineKeepsItsPixelsAndDashes) {
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(4000, 1201);
    LRgnOutline outline;
    outline.Make(path, {4000, 4000}, {4000, 4000});
    QImage whole(4001, 1202, QImage::Format_RGB32);
    whole.fill(kGround);
    {
        QPainter painter(&whole);
        outline.Paint(painter, {0, 0}, whole.rect(), 0);
    }
    const QRect window(2400, 680, 300, 200);
    QImage part(300, 200, QImage::Format_RGB32);
    part.fill(kGround);
    {
        QPainter painter(&part);
        outline.Paint(painter, -window.topLeft(), part.rect(), 0);
    }
    EXPECT_EQ(part, whole.copy(window));
    int marked = 0;
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 200; ++y)
            marked += Marked(part.pixel(x, y));
    EXPECT_EQ(marked, 300);
}

// Paths no window shows whole: a huge freehand outline, points far outside, one point,
// nothing; each paints without a crash, within the surface.
TEST(LRgnOutlineTest, WildPathsPaintWithinTheSurface) {
    std::mt19937 random(133);
    std::uniform_real_distribution<double> wild(-1e12, 1e12);
    QPolygonF many;
    for (int i = 0; i < 100000; ++i)
        many << QPointF(i % 2 ? wild(random) : i % 97, i % 3 ? wild(random) : i % 89);
    QPainterPath far;
    far.addPolygon(many);
    QPainterPath point;
    point.moveTo(40, 40);
    point.lineTo(40, 40);
    for (const QPainterPath& path : {far, point, QPainterPath()}) {
        for (QSize shown : {QSize(100, 100), QSize(100000, 100000), QSize()}) {
            LRgnOutline outline;
            outline.Make(path, {100, 100}, shown);
            EXPECT_TRUE(outline.IsOf(path, shown));
            const QImage painted = Painted(outline, QImage::Format_RGB32, QRect(0, 0, 300, 300), 1);
            EXPECT_EQ(painted.size(), QSize(300, 300));
        }
    }
}

// Pixels traced once when the outline is made show exactly as those traced at each
// paint: a wavy line of short segments, a self-crossing one and long straight sides, all
// traced at paint, all kept, and kept only in part, on both surface routes, clipped and
// with the dashes moved.
TEST(LRgnOutlineTest, KeptPixelsShowAsPixelsTracedAtEachPaint) {
    QPainterPath path;
    QPolygonF wave;
    for (int i = 0; i < 600; ++i) {
        const double angle = 2 * M_PI * i / 600;
        const double radius = 40 + 8 * std::sin(angle * 12);
        wave << QPointF(60 + radius * std::cos(angle), 60 + radius * std::sin(angle));
    }
    path.addPolygon(wave);
    path.closeSubpath();
    path.moveTo(5, 5);
    path.lineTo(140, 120);
    path.lineTo(140, 5);
    path.lineTo(5, 120);
    path.addRect(QRectF(2, 2, 145, 2000));
    const QSize bitmap(150, 150);
    const QSize shown(290, 290);
    LRgnOutline tracedAtPaint(0);
    tracedAtPaint.Make(path, bitmap, shown);
    for (const int kept : {40, 700, LRgnOutline::kKeptPixels}) {
        LRgnOutline outline(kept);
        outline.Make(path, bitmap, shown);
        for (const QRect& clip : {QRect(0, 0, 300, 300), QRect(31, 17, 90, 140), QRect(250, 250, 60, 60)})
            for (const int dash : {0, 3, 7, -5}) {
                EXPECT_EQ(Painted(outline, QImage::Format_RGB32, clip, dash),
                          Painted(tracedAtPaint, QImage::Format_RGB32, clip, dash))
                    << kept << " " << dash;
                EXPECT_EQ(PaintedOnPixmap(outline, clip, dash), PaintedOnPixmap(tracedAtPaint, clip, dash))
                    << kept << " " << dash;
            }
    }
}
