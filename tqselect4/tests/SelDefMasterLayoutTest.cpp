/*
 * Drives the master with mouse events and scroll actions and checks the geometry that results.
 * Splitter tests compare the split position with the tree, the bar and the container, which have
 * to move together; scrolling tests compare the scroll position with the page's offset, which is
 * its negative. Page heights are set in the options before Make, because the page is made from
 * them.
 */
#include "SelBuilderFixture.h"

#include <QScrollBar>
#include <QTest>

// The split between tree and page, and the scrolling of a page taller than its area.
class SelDefMasterLayoutTest : public MasterTest {};

TEST_F(SelDefMasterLayoutTest, ATrackerDragMovesTheSplitByItsOffset) {
    Make();
    const int before = m_master->SplitterPosition();
    CSDTrackBar& bar = m_master->TrackBar();
    EXPECT_EQ(bar.width(), CSDTrackBar::Width);
    EXPECT_EQ(m_master->Tree().width(), before);
    const QPoint start(3, 20);
    QTest::mousePress(&bar, Qt::LeftButton, {}, start);
    // The move is built by hand so that it reports the left button as held. Its global point is
    // worked out before sending, while the bar is still at its old place.
    QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(40, 0)), bar.mapToGlobal(QPointF(start - QPoint(40, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    // The release is 40 pixels left of the press in the bar's own coordinates, although the bar
    // may have moved since; the split must still end at 40 less, not 80.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, start - QPoint(40, 0));
    EXPECT_EQ(m_master->SplitterPosition(), before - 40);
    EXPECT_EQ(m_master->Tree().width(), before - 40);
    EXPECT_EQ(bar.x(), before - 40);
    EXPECT_EQ(m_master->Container().x(), before - 40 + CSDTrackBar::Width);
    // A drag far past the left edge stops there.
    QTest::mousePress(&bar, Qt::LeftButton, {}, start);
    // No move is sent in between, so the release alone has to bring the split to its limit.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, start - QPoint(5000, 0));
    EXPECT_EQ(m_master->SplitterPosition(), 0);
}

TEST_F(SelDefMasterLayoutTest, ADoubleClickRefitsWithAtLeast200PixelsForTheTree) {
    struct SCase {
        int pageWidth;
        int expected;
    };
    // 700 wide: a 300-pixel page leaves 394 for the tree; a 600-pixel page leaves less
    // than 200, so the tree keeps 200.
    for (const SCase c : {SCase{300, 700 - 300 - 6}, SCase{600, 200}}) {
        Make();
        m_master->Tree().setCurrentItem(Item(*m_master, TitleOf(FileSize)));
        // With 600 pixels for the page only 700 - 600 - 6 = 94 would be left, so the minimum of
        // 200 applies.
        m_pages[FileSize]->resize(c.pageWidth, 100);
        QTest::mouseDClick(&m_master->TrackBar(), Qt::LeftButton, {}, QPoint(3, 10));
        EXPECT_EQ(m_master->SplitterPosition(), c.expected) << c.pageWidth;
        // The master goes before the next Make replaces its host window. Otherwise the old host
        // would delete its child while m_master still pointed to it.
        m_master.reset();
    }
}

TEST_F(SelDefMasterLayoutTest, ATallPageScrollsByLinesPagesAndDragging) {
    m_options[FileSize].height = 1000;
    Make();
    m_master->Tree().setCurrentItem(Item(*m_master, TitleOf(FileSize)));
    CSelDefContainer& container = m_master->Container();
    CTestSelPage& page = *m_pages[FileSize];
    const QScrollBar& bar = container.ScrollBar();
    ASSERT_EQ(bar.maximum(), 1000 - container.height());
    EXPECT_TRUE(bar.isVisible());
    auto& scroll = const_cast<QScrollBar&>(bar);
    // A line step is 10 pixels and a page step 100, so the position runs 10, 110, 100 and the
    // page's y is the same number below zero.
    scroll.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(container.ScrollPosition(), 10);
    EXPECT_EQ(page.y(), -10);
    scroll.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(page.y(), -110);
    scroll.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(page.y(), -100);
    // Forty page steps would cover 4000 pixels, far more than the page has, so the position must
    // stop at the maximum.
    for (int i = 0; i < 40; ++i)
        scroll.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(container.ScrollPosition(), bar.maximum());

    // A start away from both ends leaves the drag room, so its 60 pixels are not cut short.
    scroll.setValue(200);
    EXPECT_EQ(page.cursor().shape(), Qt::SizeVerCursor);
    const QPoint at(250, 400);
    QTest::mousePress(&page, Qt::LeftButton, {}, at);
    // Dragging the page up by 60 scrolls down by 60, from 200 to 260.
    QMouseEvent drag(QEvent::MouseMove, QPointF(at - QPoint(0, 60)), page.mapToGlobal(QPointF(at - QPoint(0, 60))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &drag);
    EXPECT_EQ(container.ScrollPosition(), 260);
    QTest::mouseRelease(&page, Qt::LeftButton, {}, at);
}

TEST_F(SelDefMasterLayoutTest, APageThatFitsNeitherScrollsNorDrags) {
    Make();
    m_master->Tree().setCurrentItem(Item(*m_master, TitleOf(FileSize)));
    // The test page's default height fits its area, so the range is empty and the bar hidden; the
    // missing drag cursor stands for a page that cannot be dragged.
    EXPECT_EQ(m_master->Container().ScrollBar().maximum(), 0);
    EXPECT_FALSE(m_master->Container().ScrollBar().isVisible());
    EXPECT_NE(m_pages[FileSize]->cursor().shape(), Qt::SizeVerCursor);
}
