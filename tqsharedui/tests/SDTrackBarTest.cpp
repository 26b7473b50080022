/*
 * Sends mouse events to a CSDTrackBar and checks what it reports through its two callbacks, and
 * how it is painted. BarInParent puts the bar in a shown parent, whose edges limit a drag, and
 * records the callbacks in its own members. Each drag case builds a new fixture, so no result
 * carries over.
 */
#include "SDTrackBar.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A bar at x = 100 in a parent 400 pixels wide.
struct BarInParent {
    BarInParent() {
        parent.resize(400, 200);
        bar.setGeometry(100, 0, CSDTrackBar::Width, 200);
        bar.OnDragged = [this](int offset) { dragged = offset; };
        bar.OnDoubleClicked = [this] { ++doubleClicks; };
        parent.show();
    }
    void Drag(int dx) {
        const QPoint start(3, 50);
        QTest::mousePress(&bar, Qt::LeftButton, {}, start);
        const QPoint end = start + QPoint(dx, 0);
        // Built by hand so that the left button counts as held during the move; no button causes
        // the move itself, hence NoButton.
        QMouseEvent move(QEvent::MouseMove, QPointF(end), bar.mapToGlobal(QPointF(end)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, end);
    }
    // Declared before bar so that bar is destroyed first and leaves its parent; otherwise the
    // parent would try to delete a member.
    QWidget parent;
    CSDTrackBar bar{&parent};
    // Stays empty until the callback runs, which tells a reported offset of 0 from no report at
    // all.
    std::optional<int> dragged;
    int doubleClicks = 0;
};

} // namespace

TEST(SDTrackBarTest, AFinishedDragReportsItsOffsetKeptInsideTheParent) {
    struct SCase {
        int dx;
        int offset;
    };
    // The bar may go from the parent's left edge (-100) to its right edge (400 - 106).
    for (const SCase c : {SCase{25, 25}, SCase{-30, -30}, SCase{-500, -100}, SCase{900, 294}, SCase{0, 0}}) {
        BarInParent fixture;
        fixture.Drag(c.dx);
        ASSERT_TRUE(fixture.dragged.has_value()) << c.dx;
        EXPECT_EQ(*fixture.dragged, c.offset) << c.dx;
        // The bar is the one child expected, so a rubber band left over from the drag would make
        // the count 2.
        EXPECT_EQ(fixture.parent.findChildren<QWidget*>().size(), 1) << "the rubber band is gone";
    }
}

TEST(SDTrackBarTest, ADoubleClickIsReportedAndMovesNothing) {
    BarInParent fixture;
    QTest::mouseDClick(&fixture.bar, Qt::LeftButton, {}, QPoint(3, 10));
    EXPECT_EQ(fixture.doubleClicks, 1);
    EXPECT_EQ(fixture.bar.x(), 100);
}

TEST(SDTrackBarTest, TheBarIsPaintedAsARaisedEdge) {
    BarInParent fixture;
    const QImage image = fixture.bar.grab().toImage();
    ASSERT_EQ(image.width(), CSDTrackBar::Width);
    const QPalette& colours = fixture.bar.palette();
    // Across the six columns the light edge is at x = 1, the face at 3, the dark edge at 4 and
    // black at 5, the last column. Row 20 is well away from the bar's ends.
    EXPECT_EQ(image.pixelColor(5, 20).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(image.pixelColor(1, 20).rgb(), colours.color(QPalette::Light).rgb());
    EXPECT_EQ(image.pixelColor(4, 20).rgb(), colours.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixelColor(3, 20).rgb(), colours.color(QPalette::Button).rgb());
    EXPECT_EQ(fixture.bar.cursor().shape(), Qt::SizeHorCursor);
}
