/*
 * Checks DrawTransparentBitmap pixel by pixel. Drawn paints a source at (5, 6) on a fresh Target,
 * and since Target gives the same picture each time, a second call supplies the expected
 * background. The tests cover repeated draws, images that are wholly or not at all transparent, a
 * shifted painter and a source edited between draws.
 */
#include "TransparentBitmap.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

// A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the two forms of a
// colour are not interchangeable.
constexpr COLORREF Teal = RGB(0, 128, 128);

QImage Target() {
    QImage target(40, 30, QImage::Format_RGB32);
    // The largest values are 39 * 6 = 234 and 29 * 8 = 232, so nothing wraps, and neighbouring
    // pixels differ enough to reveal a shift by one.
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            target.setPixel(x, y, qRgb(x * 6, y * 8, 200));
    return target;
}

// A 4 x 3 bitmap: teal on its left half, red and half-transparent green on its right.
QImage Badge() {
    QImage badge(4, 3, QImage::Format_ARGB32);
    badge.fill(qRgb(0, 128, 128));
    for (int y = 0; y < 3; ++y) {
        badge.setPixel(2, y, qRgb(255, 0, 0));
        badge.setPixel(3, y, qRgba(0, 255, 0, 128));
    }
    return badge;
}

QImage Drawn(const QImage& source, COLORREF transparent, const QTransform& transform = {}) {
    QImage target = Target();
    QPainter painter(&target);
    painter.setTransform(transform);
    DrawTransparentBitmap(&painter, source, 5, 6, transparent);
    return target;
}

TEST(TransparentBitmapTest, OnlyTheTransparentColourLeavesTheTargetAlone) {
    const QImage badge = Badge();
    const QImage before = badge;
    for (int round = 0; round < 2; ++round) {  // the second draws from the kept mask
        const QImage drawn = Drawn(badge, Teal);
        const QImage target = Target();
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                // The 4 x 3 bitmap covers x 5 to 8 and y 6 to 8. Columns 5 and 6 are teal and keep
                // the target; column 8 comes out as full green, so the source's alpha of 128 is
                // not blended.
                const bool inside = x >= 5 && x < 9 && y >= 6 && y < 9;
                QRgb expected = target.pixel(x, y);
                if (inside && x == 7)
                    expected = qRgb(255, 0, 0);
                if (inside && x == 8)
                    expected = qRgb(0, 255, 0);
                ASSERT_EQ(drawn.pixel(x, y), expected) << x << "," << y << " round " << round;
            }
    }
    EXPECT_EQ(badge, before);
}

TEST(TransparentBitmapTest, AllTransparentChangesNothingAndAnAbsentColourDrawsOpaque) {
    QImage clear(4, 3, QImage::Format_RGB32);
    clear.fill(qRgb(0, 128, 128));
    EXPECT_EQ(Drawn(clear, Teal), Target());

    // No pixel of the badge has this colour, so its teal half is drawn too.
    const QImage opaque = Drawn(Badge(), RGB(1, 2, 3));
    EXPECT_EQ(opaque.pixel(5, 6), qRgb(0, 128, 128));
    EXPECT_EQ(opaque.pixel(8, 8), qRgb(0, 255, 0));
    EXPECT_EQ(opaque.pixel(4, 6), Target().pixel(4, 6));
}

TEST(TransparentBitmapTest, PositionsAreLogicalAndEditedImagesGetNewMasks) {
    QImage badge = Badge();
    const QImage moved = Drawn(badge, Teal, QTransform::fromTranslate(10, 1));
    // The shift by (10, 1) takes the origin from (5, 6) to (15, 7), and the red column lies 2
    // further right. The unshifted place must keep its background.
    EXPECT_EQ(moved.pixel(17, 7), qRgb(255, 0, 0));
    EXPECT_EQ(moved.pixel(7, 6), Target().pixel(7, 6));

    // The result is dropped; the call is there so that a mask for the unedited image exists.
    Drawn(badge, Teal);
    badge.setPixel(0, 0, qRgb(0, 0, 255));
    // With the earlier mask this pixel would still count as teal and the target would show
    // through.
    EXPECT_EQ(Drawn(badge, Teal).pixel(5, 6), qRgb(0, 0, 255));
}

} // namespace
