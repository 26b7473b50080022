/*
 * Shows bitmaps in a real 200 x 200 window, renders that window into an image and compares the
 * pixels with the rectangles, scroll positions and colours the window reports. The fixture gives
 * each test a fresh window on a blue background, which the solid reddish test images never
 * contain. Tests that need scroll bars process pending events after a zoom change, before they
 * read the viewport.
 */
#include "LBitmapWindow.h"
#include "PaneTestSupport.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns a
// value.
LBitmap BitmapOf(const QImage& image) {
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

// The bounding box of the pixels that differ from the background.
QRect Drawn(const QImage& shown, QRgb background) {
    // Starts null, so the first differing pixel becomes the box; an image that is all background
    // returns a null rectangle.
    QRect box;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

class LBitmapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 200);
        window.SetBackColor(QColor(0, 0, 255));
        window.show();
    }
    LBitmapWindow window;
};

} // namespace

TEST_F(LBitmapWindowTest, FitShowsTheWholeImageCentredAndNeverEnlarged) {
    struct SCase {
        QSize image;
        QRect drawn;
    };
    // 400 x 300 is halved to 200 x 150, which leaves (200 - 150) / 2 = 25 above. 300 x 600 shrinks
    // to a third, with 50 at each side. 40 x 20 keeps its size and is only centred, at (80, 90).
    const SCase cases[] = {
        {{400, 300}, {0, 25, 200, 150}},
        {{300, 600}, {50, 0, 100, 200}},
        {{40, 20}, {80, 90, 40, 20}},
    };
    for (const SCase& c : cases) {
        window.SetBitmap(BitmapOf(SolidImage(c.image.width(), c.image.height(), qRgb(200, 10, 10))));
        const QImage shown = Shown(window);
        EXPECT_EQ(Drawn(shown, qRgb(0, 0, 255)), c.drawn) << c.image.width();
        EXPECT_EQ(window.VisibleRect(), c.drawn);
        EXPECT_FALSE(window.horizontalScrollBar()->isVisible());
    }
}

TEST_F(LBitmapWindowTest, AZoomLargerThanTheWindowScrolls) {
    window.SetBitmap(BitmapOf(SolidImage(400, 300, qRgb(200, 10, 10))));
    window.SetZoom(100);
    QApplication::processEvents();
    EXPECT_TRUE(window.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(window.verticalScrollBar()->isVisible());
    window.SetScrollPosition({50, 30});
    EXPECT_EQ(window.GetScrollPosition(), QPoint(50, 30));
    EXPECT_EQ(window.DisplayRect().topLeft(), QPoint(-50, -30));
    EXPECT_EQ(window.VisibleRect(), window.viewport()->rect());
    // Far beyond the end, so the position must stop at the last one that still fills the viewport.
    // The limit is computed from the viewport because the scroll bars' thickness depends on the
    // style.
    window.SetScrollPosition({5000, 5000});
    EXPECT_EQ(window.GetScrollPosition(),
              QPoint(400 - window.viewport()->width(), 300 - window.viewport()->height()));
}

TEST_F(LBitmapWindowTest, ArrowKeysScrollOnlyWhenTheKeyboardIsOn) {
    window.SetBitmap(BitmapOf(SolidImage(400, 300, qRgb(200, 10, 10))));
    window.SetZoom(100);
    QApplication::processEvents();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // sendEvent delivers at once and leaves ownership here, so the same event on the stack can be
    // sent again below.
    QApplication::sendEvent(&window, &right);
    EXPECT_EQ(window.GetScrollPosition().x(), 0);
    window.EnableKeyBoard(true);
    QApplication::sendEvent(&window, &right);
    EXPECT_GT(window.GetScrollPosition().x(), 0);
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&window, &pageDown);
    EXPECT_GT(window.GetScrollPosition().y(), 0);
    window.EnableDragAcceptFiles(true);
    EXPECT_TRUE(window.acceptDrops());
}

TEST_F(LBitmapWindowTest, GammaMatchesTheThumbnailsGamma) {
    const QImage grey = SolidImage(20, 20, qRgb(128, 128, 128));
    window.SetBitmap(BitmapOf(grey));
    // The 20 x 20 image isn't enlarged and covers 90 to 109 on both axes, so (100, 100) lies
    // inside it.
    EXPECT_EQ(Shown(window).pixel(100, 100) & 0xFFFFFF, 0x808080u);
    window.SetGamma(200);
    LBitmap thumb = BitmapOf(grey);
    ASSERT_EQ(thumb.GammaCorrect(200), LBase::Success);
    const QRgb shown = Shown(window).pixel(100, 100);
    EXPECT_EQ(shown & 0xFFFFFF, thumb.Image().pixel(0, 0) & 0xFFFFFF);
    // Without this, a gamma that did nothing in both places would pass.
    EXPECT_GT(qRed(shown), 128);
}

TEST_F(LBitmapWindowTest, ResamplingDiffersFromTheNearestPixel) {
    window.SetBitmap(BitmapOf(Checkerboard(301, 301)));
    const QImage nearest = Shown(window);
    window.SetDisplayMode(LBitmapWindow::DisplayResample | LBitmapWindow::DisplayMode1024);
    const QImage smooth = Shown(window);
    EXPECT_NE(nearest, smooth);
    // The bilinear picture greys the checkerboard; the nearest keeps black and white.
    const int grey = qRed(smooth.pixel(100, 100));
    EXPECT_GT(grey, 40);
    EXPECT_LT(grey, 215);
    const int picked = qRed(nearest.pixel(100, 100));
    EXPECT_TRUE(picked == 0 || picked == 255) << picked;
}

// The colour under a point is the one the window shows there: zoomed out, at full size or
// enlarged, with and without the gamma and smoothing.
TEST_F(LBitmapWindowTest, TheShownColourIsThePixelOnTheScreen) {
    struct SCase {
        int zoom;
        unsigned gamma;
        uint32_t mode;
    };
    const SCase cases[] = {{0, 100, 0},   {0, 200, 0}, {0, 200, LBitmapWindow::DisplayResample},
                           {100, 150, 0}, {300, 60, 0}};
    // Neighbouring pixels in a row or column always differ, so a lookup one pixel off at full size
    // gives another colour.
    QImage stripes(301, 301, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, qRgb(x % 7 * 30, y % 5 * 50, 90));
    window.SetBitmap(BitmapOf(stripes));
    for (const SCase& c : cases) {
        window.SetZoom(c.zoom);
        window.SetGamma(c.gamma);
        window.SetDisplayMode(c.mode);
        const QImage screen = Shown(window);
        const QRect covered = window.VisibleRect();
        // Names the failing case: zoom 300 with gamma 60 reads 300060.
        SCOPED_TRACE(c.zoom * 1000 + int(c.gamma));
        // bottomRight is itself the last covered pixel, so the third point lies one further in.
        for (const QPoint at : {covered.topLeft(), covered.center(), covered.bottomRight() - QPoint(1, 1)}) {
            QRgb colour = 0;
            ASSERT_TRUE(window.GetShownColour(at, colour));
            EXPECT_EQ(colour & 0xFFFFFF, screen.pixel(at) & 0xFFFFFF) << at.x() << ',' << at.y();
        }
    }
    window.SetZoom(0);
    QRgb colour = 0;
    // The fitted square fills the window from (0, 0), so this point is (-1, -1).
    EXPECT_FALSE(window.GetShownColour(window.VisibleRect().topLeft() - QPoint(1, 1), colour));
    window.FreeBitmap();
    // This point was covered before, so only the freed bitmap can make the call fail.
    EXPECT_FALSE(window.GetShownColour(QPoint(100, 100), colour));
}
