#include "PaintCounter.h"
#include "ThumbGridFixture.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <climits>

namespace {

struct SNumbersCase {
    int width;
    int count;
    int columns;
    int visibleRows;
    int rows;
    CRect last; // the cell of the last item
};

// Without items the cells measure 0 x 0, so only the spacing divides the client area.
TEST_F(ThumbGridTest, DerivedNumbersFollowClientWidthAndItemCount) {
    const SNumbersCase cases[] = {
        {0, 0, 1, 75, 1, {}},          {0, 1, 1, 3, 1, {4, 4, 100, 84}},
        {0, 7, 1, 3, 7, {4, 508, 100, 588}},  {0, 1000, 1, 3, 1000, {4, 83920, 100, 84000}},
        {99, 0, 23, 75, 1, {}},        {99, 1, 1, 3, 1, {4, 4, 100, 84}},
        {99, 7, 1, 3, 7, {4, 508, 100, 588}},  {99, 1000, 1, 3, 1000, {4, 83920, 100, 84000}},
        {100, 0, 24, 75, 1, {}},       {100, 1, 1, 3, 1, {4, 4, 100, 84}},
        {100, 7, 1, 3, 7, {4, 508, 100, 588}},
        {100, 1000, 1, 3, 1000, {4, 83920, 100, 84000}},
        {300, 0, 74, 75, 1, {}},       {300, 1, 2, 3, 1, {4, 4, 100, 84}},
        {300, 7, 2, 3, 4, {4, 256, 100, 336}}, {300, 1000, 2, 3, 500, {104, 41920, 200, 42000}},
        {1000, 0, 249, 75, 1, {}},     {1000, 1, 9, 3, 1, {4, 4, 100, 84}},
        {1000, 7, 9, 3, 1, {604, 4, 700, 84}}, {1000, 1000, 9, 3, 112, {4, 9328, 100, 9408}},
    };
    m_grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const SNumbersCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.count << " items");
        m_grid.DeleteAllItems();
        m_parent.resize(std::max(1, c.width), 300);
        m_grid.setGeometry(0, 0, c.width, 300);
        Fill(c.count);
        ASSERT_EQ(m_grid.viewport()->width(), c.width);
        EXPECT_EQ(m_grid.GetColumnCount(), c.columns);
        EXPECT_EQ(m_grid.GetVisibleRowCount(), c.visibleRows);
        EXPECT_EQ(m_grid.GetRowCount(), c.rows);
        EXPECT_EQ(m_grid.ScrollMaximum(), c.rows - 1);
        EXPECT_EQ(m_grid.GetRowOfIndex(c.count), c.rows - 1);
        EXPECT_EQ(m_grid.GetRowOfIndex(c.count - 1), std::max(0, (c.count - 1) / c.columns));
        EXPECT_EQ(m_grid.GetItemRect(c.count - 1), c.last);
        EXPECT_EQ(m_grid.GetItemRect(c.count), CRect{});
    }
}

TEST_F(ThumbGridTest, EmptyGridHasOneRowAndNoRangeAndIgnoresKeysAndFocus) {
    Show();
    Focus();
    EXPECT_EQ(m_grid.GetRowCount(), 1);
    EXPECT_EQ(m_grid.ScrollMaximum(), 0);
    EXPECT_EQ(m_grid.verticalScrollBar()->maximum(), 0);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Return, Qt::Key_Tab})
        Key(key);
    m_grid.clearFocus();
    Focus();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m_grid.GetFocusIndex(), -1);
}

TEST_F(ThumbGridTest, IndexOperationsRefuseBadIndexesAndChangeNothing) {
    Fill(20);
    Focus();
    const std::vector<int> states = States();
    const int top = m_grid.GetTopRow();
    Messages().clear();
    for (const int bad : {-1, 20, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(m_grid.DeleteItem(bad));
        EXPECT_FALSE(m_grid.InsertItem(bad == 20 ? 21 : bad, std::make_unique<CPlainItem>(99)));
        EXPECT_EQ(m_grid.GetItemRect(bad), CRect{});
        EXPECT_EQ(m_grid.GetItem(bad), nullptr);
        EXPECT_FALSE(m_grid.IsItemVisible(bad));
        m_grid.SetItemSelected(bad, true);
        m_grid.SetFocusItem(bad, true);
        m_grid.EnsureVisible(bad);
    }
    EXPECT_FALSE(m_grid.InsertItem(0, nullptr));
    EXPECT_EQ(m_grid.AddItem(nullptr), -1);
    EXPECT_FALSE(m_grid.DeleteItems({-1, 20, INT_MAX}));
    EXPECT_EQ(m_grid.GetItemCount(), 20);
    EXPECT_EQ(States(), states);
    EXPECT_EQ(m_grid.GetTopRow(), top);
    EXPECT_TRUE(Messages().empty());
}

// 100 rows of one item, ten of them visible.
class ThumbGridTallTest : public ThumbGridTest {
protected:
    void SetUp() override {
        m_grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Fill(100, {300, 36});
        ASSERT_EQ(m_grid.GetColumnCount(), 1);
        ASSERT_EQ(m_grid.GetVisibleRowCount(), 7);
        // 300 / (26 + 4) gives ten visible rows.
        m_grid.SetItemSize({300, 26});
        m_grid.RecalcLayout(true);
        ASSERT_EQ(m_grid.GetVisibleRowCount(), 10);
        Focus();
    }
    int Bar() const { return m_grid.verticalScrollBar()->value(); }
};

TEST_F(ThumbGridTallTest, EndLeavesTheTopRowPastTheLastPageAndTheWheelStillScrollsUp) {
    Key(Qt::Key_End);
    EXPECT_EQ(m_grid.GetFocusIndex(), 99);
    EXPECT_EQ(m_grid.GetTopRow(), 94);
    EXPECT_EQ(Bar(), 90);
    Wheel(-120);
    EXPECT_EQ(m_grid.GetTopRow(), 94) << "a notch down past the end is ignored";
    Wheel(120);
    EXPECT_EQ(m_grid.GetTopRow(), 93);
    EXPECT_EQ(Bar(), 90);
    Wheel(120);
    EXPECT_EQ(m_grid.GetTopRow(), 92);
}

TEST_F(ThumbGridTallTest, WheelMovesWholeRowsAndIgnoresSmallDeltasAndMovesPastTheEnds) {
    Wheel(60);
    Wheel(-60);
    EXPECT_EQ(m_grid.GetTopRow(), 0);
    Wheel(120);
    EXPECT_EQ(m_grid.GetTopRow(), 0) << "a notch up from the top is ignored";
    Wheel(-360);
    EXPECT_EQ(m_grid.GetTopRow(), 3);
    EXPECT_EQ(Bar(), 3);
    m_grid.SetTopRow(88);
    Wheel(-360);
    EXPECT_EQ(m_grid.GetTopRow(), 88) << "a move past the last row is ignored whole";
    Wheel(-240);
    EXPECT_EQ(m_grid.GetTopRow(), 90);
}

TEST_F(ThumbGridTallTest, ScrollBarActionsMoveByRowsAndPages) {
    QScrollBar* bar = m_grid.verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_grid.GetTopRow(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(m_grid.GetTopRow(), 11);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(m_grid.GetTopRow(), 90);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_grid.GetTopRow(), 90);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(m_grid.GetTopRow(), 80);
    EXPECT_EQ(Bar(), 80);
    bar->setValue(40);
    EXPECT_EQ(m_grid.GetTopRow(), 40) << "a bar moved by other means scrolls the grid";
}

TEST_F(ThumbGridTallTest, EnsureVisiblePutsARowHalfAPageIn) {
    m_grid.EnsureVisible(50);
    EXPECT_EQ(m_grid.GetTopRow(), 45);
    m_grid.EnsureVisible(47);
    EXPECT_EQ(m_grid.GetTopRow(), 45) << "a visible row leaves the top row";
    m_grid.EnsureVisible(10);
    EXPECT_EQ(m_grid.GetTopRow(), 5);
    m_grid.EnsureVisible(99);
    EXPECT_EQ(m_grid.GetTopRow(), 94) << "the last item may leave blank rows below it";
    EXPECT_TRUE(m_grid.IsItemVisible(99));
    EXPECT_FALSE(m_grid.IsItemVisible(93));
}

// Cells as high as the pane: one row visible, and Down must not leave the focus in the
// partly visible row below it.
TEST_F(ThumbGridTest, OneVisibleRowKeepsTheFocusedItemWhollyInView) {
    Fill(12, {96, 200});
    Focus();
    ASSERT_EQ(m_grid.GetVisibleRowCount(), 1);
    Key(Qt::Key_Home);
    for (int step = 1; step <= 3; ++step) {
        Key(Qt::Key_Down);
        const int focus = m_grid.GetFocusIndex();
        EXPECT_EQ(m_grid.GetRowOfIndex(focus), step);
        EXPECT_EQ(m_grid.GetTopRow(), step);
        EXPECT_TRUE(m_grid.IsItemVisible(focus));
    }
    Key(Qt::Key_PageDown);
    EXPECT_EQ(m_grid.GetTopRow(), m_grid.GetRowOfIndex(m_grid.GetFocusIndex()));
}

TEST_F(ThumbGridTest, ResizeKeepsTheFirstItemOfTheTopRowInTheTopRow) {
    m_grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Fill(60);
    ASSERT_EQ(m_grid.GetColumnCount(), 3);
    m_grid.SetTopRow(5); // item 15 first, and the focus item
    m_grid.SetFocusItem(15, true);
    m_parent.resize(620, 300);
    m_grid.resize(620, 300);
    QApplication::processEvents();
    ASSERT_EQ(m_grid.GetColumnCount(), 6);
    EXPECT_EQ(m_grid.GetTopRow(), 2) << "item 15 lies in row 2 of six columns";
    m_parent.resize(220, 300);
    m_grid.resize(220, 300);
    QApplication::processEvents();
    ASSERT_EQ(m_grid.GetColumnCount(), 2);
    EXPECT_EQ(m_grid.GetTopRow(), 6);
    m_grid.SetTopRow(100);
    EXPECT_EQ(m_grid.GetTopRow(), 27) << "the last page is full";
}

TEST_F(ThumbGridTest, RedrawOffStopsPaintsAndTheBarUntilItIsOnAgain) {
    Fill(3000);
    Focus();
    QApplication::processEvents();
    CPaintCounter counter;
    m_grid.viewport()->installEventFilter(&counter);
    QScrollBar* bar = m_grid.verticalScrollBar();
    const int maximum = bar->maximum();
    m_grid.SetRedraw(false);
    for (int i = 0; i < 1000; ++i) {
        m_grid.DeleteItem(0);
        Wheel(-120);
        m_grid.SetTopRow(i % 50);
        m_grid.EnsureVisible(i);
    }
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(bar->maximum(), maximum);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(m_grid.GetRedraw());
    m_grid.SetRedraw(true);
    EXPECT_EQ(bar->maximum(), 667 - 3);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    m_grid.viewport()->removeEventFilter(&counter);
}

TEST_F(ThumbGridTest, AnItemThatGrowsWhileDrawingHasTheCellsMeasuredAgain) {
    Fill(6);
    Item(2)->growBy = 20;
    m_grid.grab();
    EXPECT_EQ(m_grid.GetItemSize(), (CSize{116, 80}));
    EXPECT_EQ(m_grid.GetItem(5)->GetWidth(), 116);
}

} // namespace
