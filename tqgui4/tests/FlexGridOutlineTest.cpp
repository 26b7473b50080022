// The grid's outline: levels and nodes, collapsing by code, by the node's marker and by the
// keys, the rows it hides, and the cell styles and sizing an outline grid uses.
#include "TQException.h"
#include "VSFlexGrid.h"
#include "VSFlexGridEvents.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Records the collapse events and refuses them on request.
class CollapseSink : public CVSFlexGridEvents {
public:
    std::vector<QString> events;
    // Copied into the event's refuse argument; a value other than 0 stops the change.
    int32_t cancel = 0;

    void BeforeCollapseFG(int32_t row, int16_t state, int32_t* refuse) override {
        // The state is the one the row is about to take: "before 1 2" announces that row 1
        // collapses, "before 1 0" that it expands.
        events.push_back(u"before %1 %2"_qs.arg(row).arg(state));
        *refuse = cancel;
    }
    void AfterCollapseFG(int32_t row, int16_t state) override {
        events.push_back(u"after %1 %2"_qs.arg(row).arg(state));
    }
};

// A header and the rows of levels 0 a, 1 a1, 2 a1x, 2 a1y, 1 a2, 0 b, 1 b1.
class FlexGridOutlineTest : public ::testing::Test {
protected:
    // Grid rows count the header, so a is row 1, a1 row 2, b row 6 and b1 row 7. The tests below
    // use these numbers.
    void SetUp() override {
        grid.resize(300, 400);
        grid.SetCols(2);
        grid.SetRows(1);
        grid.SetFixedRows(1);
        grid.SetEventSink(&sink);
        const std::vector<std::pair<QString, int16_t>> rows = {
            {u"a"_qs, 0}, {u"a1"_qs, 1}, {u"a1x"_qs, 2}, {u"a1y"_qs, 2},
            {u"a2"_qs, 1}, {u"b"_qs, 0}, {u"b1"_qs, 1}};
        for (const auto& [name, level] : rows) {
            grid.AddItem(name + u"\tvalue"_qs);
            // AddItem without a position appends, so the new row is the last one.
            const int32_t row = grid.Rows() - 1;
            grid.SetIsSubtotal(row, true);
            grid.SetRowOutlineLevel(row, level);
        }
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Members are destroyed in reverse order, sink before grid, so the grid must let go of the
    // sink first.
    void TearDown() override { grid.SetEventSink(nullptr); }

    QTableView& View() { return static_cast<QTableView&>(*grid.View()); }
    // One flag for each body row, beginning with row 1. Each is also checked against the view,
    // which has no header row: grid row 3 is view row 2.
    std::vector<bool> Hidden() {
        std::vector<bool> hidden;
        for (int32_t row = 1; row < grid.Rows(); ++row) {
            EXPECT_EQ(grid.RowHidden(row), View().isRowHidden(row - 1)) << row;
            hidden.push_back(grid.RowHidden(row));
        }
        return hidden;
    }
    QRect CellRect(int32_t row, int32_t col) {
        return View().visualRect(View().model()->index(row - 1, col));
    }
    // The marker sits in the indent of its level, left of the text.
    QPoint MarkerCentre(int32_t row) {
        const QRect cell = CellRect(row, 0);
        // A level indents by 12 pixels and the marker is centred in the step of its own level: at
        // level 2 that is 24 + 6 = 30 pixels from the cell's left edge.
        return {cell.left() + grid.RowOutlineLevel(row) * 12 + 6, cell.center().y()};
    }

    CVSFlexGrid grid;
    CollapseSink sink;
};

TEST_F(FlexGridOutlineTest, NodeRowsNameTheirParentsAndTopNodesAnswerZero) {
    struct Case {
        int32_t row;
        int32_t parent;
        int32_t root;
    };
    // Row 4, a1y, passes over its sibling a1x in row 3 and finds a1 in row 2 as parent and a in
    // row 1 as root.
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 2, 1}, Case{4, 2, 1}, Case{5, 1, 1},
                          Case{6, 0, 0}, Case{7, 6, 6}}) {
        EXPECT_EQ(grid.GetNodeRow(c.row, CVSFlexGrid::flexNTParent), c.parent) << c.row;
        EXPECT_EQ(grid.GetNodeRow(c.row, CVSFlexGrid::flexNTRoot), c.root) << c.row;
    }
    // The rows run from 0 to 7, so 8 is the first one outside.
    EXPECT_THROW(grid.GetNodeRow(8, CVSFlexGrid::flexNTParent), CTQException);
}

TEST_F(FlexGridOutlineTest, CollapsingByCodeHidesTheSubtreeAndKeepsInnerStates) {
    // a1 hides a1x and a1y in rows 3 and 4; a2 in row 5 has the same level as a1 and stays.
    grid.SetIsCollapsed(2, CVSFlexGrid::flexOutlineCollapsed);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, false, true, true, false, false, false}));
    // The subtree of a ends before b in row 6, the next row of level 0.
    grid.SetIsCollapsed(1, CVSFlexGrid::flexOutlineCollapsed);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, true, true, true, true, false, false}));
    // Expanding the outer node shows its children; the inner one is still collapsed.
    grid.SetIsCollapsed(1, CVSFlexGrid::flexOutlineExpanded);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, false, true, true, false, false, false}));
    // Nodes from level 1 on collapse: the rows of levels 0 and 1 stay.
    grid.Outline(1);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, false, true, true, false, false, false}));
    // b1 has no rows below it, yet it takes the collapsed state like the other nodes of its level.
    EXPECT_EQ(grid.IsCollapsed(7), CVSFlexGrid::flexOutlineCollapsed);
    EXPECT_EQ(grid.IsCollapsed(6), CVSFlexGrid::flexOutlineExpanded);
    // With -1 all nodes expand, a1 included, which was collapsed at the start.
    grid.Outline(-1);
    EXPECT_EQ(Hidden(), std::vector<bool>(7, false));
    // Clicks on the marker and keys raise the collapse events; a state set by code raises none.
    EXPECT_TRUE(sink.events.empty());
    EXPECT_THROW(grid.SetIsCollapsed(1, 3), CTQException);
}

TEST_F(FlexGridOutlineTest, AClickOnTheMarkerCollapsesAndExpandsWithItsEvents) {
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, MarkerCentre(1));
    EXPECT_EQ(sink.events, (std::vector<QString>{u"before 1 2"_qs, u"after 1 2"_qs}));
    EXPECT_EQ(grid.IsCollapsed(1), CVSFlexGrid::flexOutlineCollapsed);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, true, true, true, true, false, false}));

    sink.events.clear();
    sink.cancel = 1;
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, MarkerCentre(1));
    // After a refusal in the before event no after event follows, and the row stays collapsed.
    EXPECT_EQ(sink.events, (std::vector<QString>{u"before 1 0"_qs}));
    EXPECT_EQ(grid.IsCollapsed(1), CVSFlexGrid::flexOutlineCollapsed);

    // A click on the text beside the marker only selects.
    sink.events.clear();
    sink.cancel = 0;
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, CellRect(6, 0).center());
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(grid.Row(), 6);
}

TEST_F(FlexGridOutlineTest, LeftAndRightOnANodeInTheFirstColumnCollapseAndExpandIt) {
    grid.SetRow(6);
    // Column 0 carries the outline. Here Left and Right act on the node instead of moving the
    // current cell.
    grid.SetCol(0);
    View().setFocus();
    QTest::keyClick(View().viewport(), Qt::Key_Left);
    EXPECT_EQ(grid.IsCollapsed(6), CVSFlexGrid::flexOutlineCollapsed);
    EXPECT_TRUE(grid.RowHidden(7));
    QTest::keyClick(View().viewport(), Qt::Key_Right);
    EXPECT_EQ(grid.IsCollapsed(6), CVSFlexGrid::flexOutlineExpanded);
    EXPECT_EQ(sink.events, (std::vector<QString>{u"before 6 2"_qs, u"after 6 2"_qs,
                                                 u"before 6 0"_qs, u"after 6 0"_qs}));
    // A row without rows below it has no marker: Left moves on as in any grid.
    grid.SetRow(7);
    // Starting in column 1 leaves Left a column to move to, so that the step shows.
    grid.SetCol(1);
    sink.events.clear();
    QTest::keyClick(View().viewport(), Qt::Key_Left);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(grid.Col(), 0);
}

TEST_F(FlexGridOutlineTest, StatesSetWhileDrawingIsOffHideTheRowsWhenItIsOnAgain) {
    // A new row and a collapsed node both arrive while the view is not kept up to date; turning
    // drawing on again has to bring it level with both.
    grid.SetRedraw(false);
    grid.AddItem(u"b2\tv"_qs);
    // The header and seven rows came before, so the added row is row 8 and becomes the second
    // child of b.
    grid.SetRowOutlineLevel(8, 1);
    grid.SetIsCollapsed(6, CVSFlexGrid::flexOutlineCollapsed);
    grid.SetRedraw(true);
    EXPECT_EQ(View().model()->rowCount(), 8);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, false, false, false, false, false, true, true}));
}

TEST_F(FlexGridOutlineTest, TheMarkerAndTheIndentShowInTheFirstColumn) {
    // This gives one row of each kind: a in row 1 is expanded, a1 in row 2 collapsed, and b1 in
    // row 7 has no rows below it.
    grid.SetIsCollapsed(2, CVSFlexGrid::flexOutlineCollapsed);
    QApplication::processEvents();
    const QImage shot = View().viewport()->grab().toImage();
    // Taken 40 pixels right of the centre of a cell with a short text, to miss its letters.
    const QColor background = shot.pixelColor(CellRect(1, 1).center() + QPoint(40, 0));
    // The pixels drawn in the indent step of a row's own level.
    const auto drawn = [&](int32_t row) {
        const QRect cell = CellRect(row, 0);
        const int left = cell.left() + grid.RowOutlineLevel(row) * 12;
        int count = 0;
        // The cell's top and bottom pixel lines are left out, since a grid line there would count
        // as drawn.
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            // The rectangles are in logical pixels and the image is in device pixels: at a ratio
            // of 2, x 10 is read at 20.
            for (int x = left; x < left + 12; ++x)
                count += shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio()) != background;
        }
        return count;
    };
    // A collapsed node shows a plus, an expanded one a minus, a node without rows below
    // it nothing.
    EXPECT_GT(drawn(1), 0);
    // The plus has the minus's stroke and an upright one, hence more drawn pixels.
    EXPECT_GT(drawn(2), drawn(1));
    EXPECT_EQ(drawn(7), 0);
    // Rows 3 and 4 are hidden: row 5 follows row 2.
    EXPECT_EQ(View().rowViewportPosition(4), View().rowViewportPosition(1) + View().rowHeight(1));
}

TEST_F(FlexGridOutlineTest, BoldItalicAndPicturesAreCellStyles) {
    // A range of row 1, columns 0 to 1; the italic call below takes a single cell.
    grid.SetCellFontBold(1, 0, 1, 1, true);
    grid.SetCellFontItalic(2, 1, true);
    // Width and height differ so that a swap of the two would show.
    QImage picture(8, 9, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    grid.SetCellPicture(3, 0, picture);
    EXPECT_TRUE(grid.CellFontBold(1, 1));
    EXPECT_FALSE(grid.CellFontItalic(1, 1));
    EXPECT_TRUE(grid.CellFontItalic(2, 1));
    EXPECT_FALSE(grid.CellFontBold(2, 1));
    EXPECT_EQ(grid.CellPicture(3, 0).size(), QSize(8, 9));
    QAbstractItemModel* model = View().model();
    EXPECT_TRUE(model->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model->index(1, 1).data(Qt::FontRole).value<QFont>().italic());
    // A cell without a font style answers no font at all, which leaves the view's own font in
    // force.
    EXPECT_FALSE(model->index(1, 0).data(Qt::FontRole).isValid());

    QApplication::processEvents();
    const QImage shot = View().viewport()->grab().toImage();
    const QRect cell = CellRect(3, 0);
    int red = 0;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        if (shot.pixelColor(QPoint(x, cell.center().y()) * shot.devicePixelRatio()) == QColor(Qt::red))
            ++red;
    }
    // The picture is 8 pixels wide; 6 red ones on the cell's centre line are enough.
    EXPECT_GE(red, 6);
    // An empty image takes the picture away again.
    grid.SetCellPicture(3, 0, QImage());
    EXPECT_TRUE(grid.CellPicture(3, 0).isNull());
}

TEST_F(FlexGridOutlineTest, SizingToContentsKeepsColumnsUnderTheBoundAndFitsRowHeights) {
    // 200 wide letters need far more than 150 pixels, so the bound decides the width, not the
    // text.
    grid.SetTextMatrix(2, 1, QString(200, u'W'));
    grid.SetColWidthMax(150 * grid.TwipsPerPixelX());
    grid.AutoSize(0, 1);
    EXPECT_EQ(grid.ColWidth(1), 150 * grid.TwipsPerPixelX());
    // The first column is wide enough for the text after the deepest indent.
    EXPECT_GT(grid.ColWidth(0), 3 * 12 * grid.TwipsPerPixelX());

    grid.SetTextMatrix(5, 1, u"one\ntwo\nthree"_qs);
    // Row 4 has texts of one line: it serves as the measure for row 5 and must keep its height.
    const int32_t single = grid.RowHeight(4);
    grid.SetAutoSizeMode(CVSFlexGrid::flexAutoSizeRowHeight);
    grid.AutoSize(0, 1);
    const int lines = QFontMetrics(View().font()).lineSpacing() * 3;
    EXPECT_GE(grid.RowHeight(5), lines * grid.TwipsPerPixelY());
    EXPECT_GT(grid.RowHeight(5), single);
    EXPECT_EQ(grid.RowHeight(4), single);
}

TEST_F(FlexGridOutlineTest, TheTopRowCanBeSetAndSelectMarksARange) {
    for (int i = 0; i < 100; ++i)
        grid.AddItem(QString::number(i));
    // The grid now has 108 rows, enough below row 50 for it to stand at the top.
    grid.SetTopRow(50);
    EXPECT_EQ(grid.TopRow(), 50);
    // The range's first cell becomes the current one.
    grid.Select(60, 0, 60, 1);
    EXPECT_EQ(grid.Row(), 60);
    EXPECT_EQ(grid.Col(), 0);
    // Model row 59 is grid row 60, as the model leaves out the header.
    EXPECT_TRUE(View().selectionModel()->isSelected(View().model()->index(59, 1)));
    EXPECT_FALSE(View().selectionModel()->isSelected(View().model()->index(58, 1)));
}

} // namespace
