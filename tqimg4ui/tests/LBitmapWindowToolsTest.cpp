/*
 * Drives an LBitmapWindow with simulated mouse events and direct calls, then checks the region,
 * zoom, scroll position, clipboard image or painted pixels that result. The fixture gives every
 * test its own shown window of 300 x 200 with a 400 x 300 picture, so expected positions can be
 * worked out by hand. Where a test depends on a position, zoom and then scroll origin are set
 * before the drag, because the same pointer position meets another bitmap pixel under another zoom
 * or origin. Painted results are read from a grab of the whole window.
 */
#include "LBitmapWindow.h"
#include "PaneTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 400 x 300: a gradient, a red square at (100, 100, 40, 40).
LBitmap Picture() {
    QImage image(400, 300, QImage::Format_RGB32);
    // Blue stays at 128 in the gradient, so none of its pixels is black, white or pure red. The
    // tests rely on this when they count black and white pixels as outline and look for 255, 0, 0
    // as the square.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            image.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 300, 128));
    for (int y = 100; y < 140; ++y)
        for (int x = 100; x < 140; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    LBitmap bitmap;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not compile
    // in a function that returns a bitmap.
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

// GoogleTest builds a new fixture for each test, so zoom, tool, region and pattern settings do not
// carry over. The clipboard belongs to the application and does.
class LBitmapWindowToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 200);
        window.SetBackColor(QColor(0, 0, 255));
        window.SetBitmap(Picture());
        window.show();
        // Lets the pending show and resize events through, so that the viewport has its size
        // before a test computes positions in it.
        QApplication::processEvents();
    }
    // Positions are in viewport coordinates. The pointer passes through the midpoint, so a tool
    // sees a movement before it reaches the end. With from equal to to, this amounts to a click in
    // place.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        QWidget* port = window.viewport();
        QTest::mousePress(port, Qt::LeftButton, keys, from);
        QTest::mouseMove(port, (from + to) / 2);
        QTest::mouseMove(port, to);
        QTest::mouseRelease(port, Qt::LeftButton, keys, to);
    }
    void Region(int type) {
        window.SetToolType(LBitmapWindow::ToolRegion);
        window.SetRgnType(type);
    }
    LBitmapWindow window;
};

} // namespace

TEST_F(LBitmapWindowToolsTest, ARectangleDragGivesTheDraggedPixelsAtEveryZoom) {
    struct SCase {
        int zoom;
        QPoint from;
        QPoint to;
        // In bitmap pixels, while from and to are viewport positions.
        QRect bounds;
    };
    const SCase cases[] = {
        // 200 x 150 centred at (50, 25).
        {50, {60, 35}, {100, 75}, {20, 20, 81, 81}},
        // Scrolled to the top left corner.
        {200, {40, 40}, {120, 80}, {20, 20, 41, 21}},
        // Dragged up and left: the same pixels.
        {200, {120, 80}, {40, 40}, {20, 20, 41, 21}},
        {100, {1, 1}, {10, 5}, {1, 1, 10, 5}},
    };
    Region(LBitmapWindow::RgnRect);
    for (const SCase& c : cases) {
        window.SetZoom(c.zoom);
        // Set after the zoom, so that each case starts from a known origin whatever the zoom
        // change did to it. At 50 % the bitmap is smaller than the window and stays centred.
        window.SetScrollPosition({0, 0});
        QApplication::processEvents();
        // Both end pixels belong to the region. At 50 % x runs from (60 - 50) * 2 = 20 to (100 -
        // 50) * 2 = 100, which is 81 pixels; at 200 % from 40 / 2 = 20 to 120 / 2 = 60, which is
        // 41. The region is not freed between cases, so a drag has to replace the earlier one:
        // joined to the first, the second would still measure 81 x 81.
        Drag(c.from, c.to);
        ASSERT_TRUE(window.HasRgn()) << c.zoom;
        EXPECT_EQ(window.GetRgn().GetRgnBounds(), c.bounds) << c.zoom;
    }
}

TEST_F(LBitmapWindowToolsTest, TheDrawnShapesGiveTheirRegions) {
    window.SetZoom(100);
    window.SetScrollPosition({0, 0});
    // A circle leaves the corners of its box out.
    Region(LBitmapWindow::RgnEllipse);
    Drag({10, 10}, {109, 109});
    ASSERT_TRUE(window.HasRgn());
    EXPECT_EQ(window.GetRgn().GetRgnBounds(), QRect(10, 10, 100, 100));
    // The circle has its centre near (60, 60) and a radius of 50; (11, 11) is about 69 away from
    // that centre.
    EXPECT_FALSE(window.GetRgn().IsPtInRgn(11, 11));
    EXPECT_TRUE(window.GetRgn().IsPtInRgn(60, 60));

    // A polygon closes on the double click, not before.
    window.FreeRgn();
    Region(LBitmapWindow::RgnPolygon);
    QWidget* port = window.viewport();
    // Each press and release sets one corner. The region was freed above, so HasRgn can show that
    // three corners alone do not make one.
    for (QPoint corner : {QPoint(20, 20), QPoint(120, 20), QPoint(120, 80)}) {
        QTest::mousePress(port, Qt::LeftButton, {}, corner);
        QTest::mouseRelease(port, Qt::LeftButton, {}, corner);
    }
    EXPECT_FALSE(window.HasRgn());
    QTest::mouseDClick(port, Qt::LeftButton, {}, QPoint(120, 80));
    ASSERT_TRUE(window.HasRgn());
    EXPECT_EQ(window.GetRgn().Shape(), LBitmapRgn::ShapePolygon);
    // The slanted side runs from (20, 20) to (120, 80). At x = 110 it is at y = 74, so (110, 30)
    // lies above it and inside; at x = 30 it is at y = 26, so (30, 70) lies below it and outside.
    EXPECT_TRUE(window.GetRgn().IsPtInRgn(110, 30));
    EXPECT_FALSE(window.GetRgn().IsPtInRgn(30, 70));

    // Freehand follows the pointer and closes on release.
    window.FreeRgn();
    Region(LBitmapWindow::RgnFreehand);
    // The pointer draws three sides of a square. The fourth, from (50, 150) back to (50, 50),
    // comes from closing the path on release.
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(50, 50));
    for (QPoint p : {QPoint(150, 50), QPoint(150, 150), QPoint(50, 150)})
        QTest::mouseMove(port, p);
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(50, 150));
    ASSERT_TRUE(window.HasRgn());
    EXPECT_EQ(window.GetRgn().Shape(), LBitmapRgn::ShapeFreehand);
    EXPECT_TRUE(window.GetRgn().IsPtInRgn(100, 100));
}

TEST_F(LBitmapWindowToolsTest, ARegionDraggedOverNoPixelLeavesNone) {
    window.SetZoom(100);
    Region(LBitmapWindow::RgnFreehand);
    // A freehand path that stays on one point encloses no area, and a region without pixels must
    // not count as a region.
    Drag({30, 30}, {30, 30});
    EXPECT_FALSE(window.HasRgn());
}

TEST_F(LBitmapWindowToolsTest, PanningMovesTheOriginWithThePointer) {
    window.SetZoom(100);
    window.SetScrollPosition({50, 50});
    window.SetToolType(LBitmapWindow::ToolPan);
    // The picture follows the pointer, so the origin moves the opposite way: 20 to the left and 30
    // up turn (50, 50) into (50 + 20, 50 + 30) = (70, 80).
    Drag({100, 100}, {80, 70});
    EXPECT_EQ(window.GetScrollPosition(), QPoint(70, 80));
}

TEST_F(LBitmapWindowToolsTest, TheZoomRectangleFillsTheWindowAndCtrlZoomsOut) {
    window.SetZoom(100);
    window.SetScrollPosition({0, 0});
    window.EnableCenterOnZoom(true);
    window.SetToolType(LBitmapWindow::ToolZoomRect);
    // The red square, dragged exactly, enlarged to the window's shorter side.
    const QSize area = window.viewport()->size();
    Drag({100, 100}, {139, 139});
    // Pixels 100 to 139 make a side of 40. With a viewport of 300 x 200 the zoom is 100 * 200 / 40
    // = 500; the shorter side decides, so the whole square stays visible.
    const int zoom = int(100 * std::min(area.width(), area.height()) / 40.0);
    EXPECT_EQ(window.Zoom(), zoom);
    QPoint middle;
    ASSERT_TRUE(window.ViewportToBitmap(window.viewport()->rect().center(), middle));
    // The middle of the dragged square is 120; the tolerance of 2 pixels leaves room for rounding
    // of the centre and the scroll position.
    EXPECT_NEAR(middle.x(), 120, 2);
    EXPECT_NEAR(middle.y(), 120, 2);
    EXPECT_EQ(Shown(window).pixel(area.width() / 2, area.height() / 2) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    // A click with Ctrl held, without a rectangle, halves the zoom.
    Drag({150, 150}, {150, 150}, Qt::ControlModifier);
    EXPECT_EQ(window.Zoom(), zoom / 2);
}

TEST_F(LBitmapWindowToolsTest, ThePatternFillsWhereTheBitmapDoesNotReach) {
    window.SetZoom(50); // 200 x 150 at (50, 75)
    window.SetPatternStyle(LBitmapWindow::PatternChecker);
    window.SetPatternColors(Qt::white, QColor(192, 192, 192));
    window.EnablePatternDrawing(true);
    const QImage shown = Shown(window);
    struct SCase {
        QPoint at;
        QRgb colour;
    };
    // The cells are 8 x 8 and counted from the window's corner; a cell is white when x / 8 + y / 8
    // is even. (295, 199) gives 36 + 24 = 60, white, and (296, 192) gives 37 + 24 = 61, grey.
    // (110, 85) is bitmap pixel ((110 - 50) * 2, (85 - 25) * 2) = (120, 120), in the red square.
    const SCase cases[] = {
        {{0, 0}, qRgb(255, 255, 255)},
        {{8, 0}, qRgb(192, 192, 192)},
        {{0, 8}, qRgb(192, 192, 192)},
        {{9, 9}, qRgb(255, 255, 255)},
        {{295, 199}, qRgb(255, 255, 255)},
        {{296, 192}, qRgb(192, 192, 192)},
        // The bitmap hides the pattern.
        {{110, 85}, qRgb(255, 0, 0)},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(shown.pixel(c.at) & 0xFFFFFF, c.colour & 0xFFFFFF) << c.at.x() << "," << c.at.y();
    window.EnablePatternDrawing(false);
    // Without the pattern the same place shows the back colour from SetUp.
    EXPECT_EQ(Shown(window).pixel(8, 0) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
}

TEST_F(LBitmapWindowToolsTest, TheRegionIsOutlinedOnlyWithTheMovingFrame) {
    window.SetZoom(100);
    window.SetScrollPosition({0, 0});
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetRect({400, 300}, QRect(100, 100, 40, 40)), LBase::Success);
    ASSERT_EQ(window.SetRgn(rgn), LBase::Success);
    // Counts black and white pixels along the region's top edge. Both dash colours count, so the
    // result does not depend on where the dashes stand.
    const auto outlined = [&] {
        const QImage shown = Shown(window);
        int marked = 0;
        for (int x = 100; x < 140; ++x) {
            const QRgb p = shown.pixel(x, 100) & 0xFFFFFF;
            marked += p == 0 || p == 0xFFFFFF;
        }
        return marked;
    };
    window.SetRgnFrameType(LBitmapWindow::RgnFrameMoving);
    EXPECT_GT(outlined(), 30);
    window.SetRgnFrameType(LBitmapWindow::RgnFrameNone);
    EXPECT_EQ(outlined(), 0);
}

// The outline is kept between repaints: a new region or zoom must not show the old one.
TEST_F(LBitmapWindowToolsTest, TheOutlineFollowsTheRegionAndTheZoom) {
    window.SetRgnFrameType(LBitmapWindow::RgnFrameMoving);
    const auto marked = [&](int y, int from, int to) {
        const QImage shown = Shown(window);
        int count = 0;
        for (int x = from; x < to; ++x) {
            const QRgb p = shown.pixel(x, y) & 0xFFFFFF;
            count += p == 0 || p == 0xFFFFFF;
        }
        return count;
    };
    // Zoom comes first and the region last, so the outline has to be right for both. A failing
    // ASSERT in here leaves only the lambda, not the test.
    const auto show = [&](int zoom, QRect rect) {
        window.SetZoom(zoom);
        window.SetScrollPosition({0, 0});
        LBitmapRgn rgn;
        ASSERT_EQ(rgn.SetRect({400, 300}, rect), LBase::Success);
        ASSERT_EQ(window.SetRgn(rgn), LBase::Success);
    };
    show(100, QRect(100, 100, 40, 40));
    EXPECT_GT(marked(100, 100, 140), 30);
    show(100, QRect(40, 60, 40, 40));
    EXPECT_GT(marked(60, 40, 80), 30);
    // The new rectangle spans x = 40 to 80, so none of its edges can reach the stretch from 100 to
    // 140; a mark there would come from the old outline.
    EXPECT_EQ(marked(100, 100, 140), 0);
    show(200, QRect(40, 60, 40, 40));
    // At 200 % the region's corner (40, 60) is shown at (80, 120) and its top edge is 80 pixels
    // long, hence the higher bound.
    EXPECT_GT(marked(120, 80, 160), 60);
    EXPECT_EQ(marked(60, 40, 80), 0);
}

// The rectangle (100, 60)-(140, 100) outlined at 50 % and, scrolled, at 200 %: its four
// edges are marked and the pixels beside them show the picture; the window painted into
// a 24-bit image, through the painter, shows what its grab shows.
TEST_F(LBitmapWindowToolsTest, TheOutlineIsWhereTheRegionIsAtEveryZoom) {
    struct SCase {
        int zoom;
        QPoint scroll;
        QRect edges;
    };
    // Edges are the shown corners, both included. At 50 %: 100 / 2 + 50 = 100 and 60 / 2 + 25 =
    // 55. At 200 %, less the scroll: 200 - 150 = 50 and 120 - 80 = 40. The far corner comes from
    // (140, 100) in the same way.
    const SCase cases[] = {
        // 200 x 150 centred at (50, 25).
        {50, {0, 0}, QRect(QPoint(100, 55), QPoint(120, 75))},
        {200, {150, 80}, QRect(QPoint(50, 40), QPoint(130, 120))},
    };
    window.SetRgnFrameType(LBitmapWindow::RgnFrameMoving);
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetRect({400, 300}, QRect(100, 60, 40, 40)), LBase::Success);
    ASSERT_EQ(window.SetRgn(rgn), LBase::Success);
    const auto marked = [](const QImage& shown, QPoint at) {
        const QRgb p = shown.pixel(at) & 0xFFFFFF;
        return p == 0 || p == 0xFFFFFF;
    };
    for (const SCase& c : cases) {
        window.SetZoom(c.zoom);
        window.SetScrollPosition(c.scroll);
        const QImage shown = Shown(window);
        const QRect e = c.edges;
        for (QPoint on : {QPoint(e.center().x(), e.top()), QPoint(e.center().x(), e.bottom()),
                          QPoint(e.left(), e.center().y()), QPoint(e.right(), e.center().y()), e.topLeft(),
                          e.bottomRight()})
            EXPECT_TRUE(marked(shown, on)) << c.zoom << ": " << on.x() << "," << on.y();
        // Marks one pixel above or below the top edge, or just outside the sides, would mean a
        // line that is too thick or shifted.
        for (QPoint off : {QPoint(e.center().x(), e.top() - 1), QPoint(e.center().x(), e.top() + 1),
                           QPoint(e.left() - 1, e.center().y()), QPoint(e.right() + 1, e.center().y()),
                           e.center()})
            EXPECT_FALSE(marked(shown, off)) << c.zoom << ": " << off.x() << "," << off.y();
        QImage rendered(window.viewport()->size(), QImage::Format_RGB888);
        // No events are processed between the grab and this call. The images are compared exactly,
        // dashes included, so dashes that moved in between would make them differ.
        window.viewport()->render(&rendered);
        EXPECT_EQ(rendered.convertToFormat(QImage::Format_RGB32), shown.copy(window.viewport()->geometry()))
            << c.zoom;
    }
}

TEST_F(LBitmapWindowToolsTest, TheMagnifierShowsALensWhileTheButtonIsDown) {
    window.SetZoom(100);
    window.SetScrollPosition({0, 0});
    LBitmapWindow::SMagGlass lens = window.GetMagGlass();
    lens.Width = 200;
    lens.Height = 200;
    lens.Zoom = 400;
    window.SetMagGlass(lens);
    window.SetToolType(LBitmapWindow::ToolMagGlass);
    QWidget* port = window.viewport();
    // Over the red square's edge at (100, 120): 400 % shows it 4 pixels a pixel.
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(100, 120));
    QImage shown = Shown(window);
    // The lens keeps the pressed point in place and spreads the pixels around it: 130 shows 100 +
    // 30 / 4 = 107, red; 90 shows 100 - 10 / 4, about 97, left of the square; 180 shows 100 + 80 /
    // 4 = 120, red again.
    EXPECT_EQ(shown.pixel(130, 120) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_NE(shown.pixel(90, 120) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    // Beyond the red square in the image, but inside the lens's magnified copy of it.
    EXPECT_EQ(shown.pixel(180, 120) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(100, 120));
    shown = Shown(window);
    EXPECT_NE(shown.pixel(180, 120) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
}

TEST_F(LBitmapWindowToolsTest, CopyingTheRegionPutsItsBoundsOnTheClipboard) {
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetEllipse({400, 300}, QRect(90, 90, 60, 60)), LBase::Success);
    ASSERT_EQ(window.SetRgn(rgn), LBase::Success);
    ASSERT_EQ(window.CopyRgnToClipboard(), LBase::Success);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(60, 60));
    // The image is the box of the ellipse, and pixels outside the ellipse are transparent. Its
    // pixel (30, 30) is bitmap pixel (120, 120), in the red square.
    EXPECT_EQ(qAlpha(copied.pixel(0, 0)), 0);
    EXPECT_EQ(copied.pixel(30, 30) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    window.FreeRgn();
    // The bitmap is still there; a missing region gives the same error as a missing bitmap.
    EXPECT_EQ(window.CopyRgnToClipboard(), LBase::ErrorNoBitmap);
}

TEST_F(LBitmapWindowToolsTest, InvertingWithoutARegionSelectsTheWholeBitmap) {
    ASSERT_EQ(window.XorRgnRect(QRect(0, 0, 400, 300)), LBase::Success);
    EXPECT_EQ(window.GetRgn().GetRgnBounds(), QRect(0, 0, 400, 300));
    // The second call inverts a full selection. Nothing remains, and an empty result counts as no
    // region.
    ASSERT_EQ(window.XorRgnRect(QRect(0, 0, 400, 300)), LBase::Success);
    EXPECT_FALSE(window.HasRgn());
}

TEST_F(LBitmapWindowToolsTest, EveryToolIsHarmlessWithoutABitmap) {
    window.FreeBitmap();
    const int tools[] = {LBitmapWindow::ToolPan, LBitmapWindow::ToolZoomRect, LBitmapWindow::ToolRegion,
                         LBitmapWindow::ToolMagGlass, 99};
    // The window is not reset between rounds, so a region left behind by one pair of tool and
    // shape would also show in the next.
    for (int tool : tools) {
        for (int shape : {LBitmapWindow::RgnPolygon, LBitmapWindow::RgnRect, LBitmapWindow::RgnEllipse,
                          LBitmapWindow::RgnFreehand}) {
            window.SetToolType(tool);
            window.SetRgnType(shape);
            Drag({10, 10}, {100, 100}, Qt::ControlModifier);
            QTest::mouseDClick(window.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
            EXPECT_FALSE(window.HasRgn());
            EXPECT_EQ(window.CopyRgnToClipboard(), LBase::ErrorNoBitmap);
            EXPECT_EQ(window.XorRgnRect(QRect(0, 0, 5, 5)), LBase::ErrorNoBitmap);
        }
    }
    // Has no expectation of its own: it makes the window paint once without a bitmap.
    Shown(window);
}
