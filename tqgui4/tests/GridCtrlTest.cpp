// The text grid: fixed heading cells, per-row heights with word-wrapped text, sizing of
// columns and the handler that keeps or rejects an in-place edit.
#include "GridCtrl.h"
#include "InkedLines.h"
#include "MouseDoubleClick.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A grid of two columns with a fixed header row and heading column and rows a, b.
struct SGrid {
    SGrid() {
        grid.resize(300, 200);
        grid.SetColumnCount(2);
        grid.SetRowCount(0);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        grid.SetFixedBkColor(RGB(10, 20, 30));
        grid.SetFixedTextColor(RGB(200, 210, 220));
        grid.InsertRow(u"a"_qs);
        grid.InsertRow(u"b"_qs);
        grid.show();
    }
    QImage Shown() { return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    CGridCtrl grid;
};

} // namespace

TEST(GridCtrlTest, FixedCellsTakeTheirColoursAndAreNotEdited) {
    SGrid g;
    EXPECT_EQ(g.grid.GetRowCount(), 3);
    EXPECT_EQ(g.grid.GetFixedRowCount(), 1);
    EXPECT_EQ(g.grid.GetItemText(2, 0), u"b"_qs);
    struct SCase {
        int row;
        int column;
        bool fixed;
    };
    for (const SCase& c : {SCase{0, 0, true}, SCase{0, 1, true}, SCase{1, 0, true}, SCase{1, 1, false}}) {
        SCOPED_TRACE(c.row * 10 + c.column);
        EXPECT_EQ(g.grid.IsCellFixed(c.row, c.column), c.fixed);
        EXPECT_EQ(g.grid.EditCell(c.row, c.column), !c.fixed);
        g.grid.EndEditing();
        const QRect cell = g.grid.visualItemRect(g.grid.item(c.row, c.column));
        const QRgb corner = g.Shown().pixel(cell.left() + 1, cell.bottom() - 1);
        EXPECT_EQ(corner == qRgb(10, 20, 30), c.fixed);
    }
    EXPECT_FALSE(g.grid.IsValid(3, 0));
    EXPECT_FALSE(g.grid.SetItemText(3, 1, u"x"_qs));
}

// A row three lines high shows a word-breaking text on several lines; a single-line cell
// keeps to one.
TEST(GridCtrlTest, TallRowsWrapTheirText) {
    SGrid g;
    const int height = g.grid.GetRowHeight(1);
    ASSERT_GT(height, 0);
    ASSERT_TRUE(g.grid.SetRowHeight(1, height * 3));
    EXPECT_EQ(g.grid.GetRowHeight(1), height * 3);
    const QString text = u"word word word word word word word word word word word word word word"_qs;
    for (int row : {1, 2}) {
        g.grid.SetItemText(row, 1, text);
        g.grid.SetRowHeight(row, height * 3);
    }
    g.grid.SetItemFormat(1, 1, (g.grid.GetItemFormat(1, 1) & ~(DT_VCENTER | DT_SINGLELINE)) | DT_WORDBREAK | DT_TABSTOP);
    const QImage shown = g.Shown();
    const auto inkedLines = [&](int row) { return InkedLines(shown, g.grid.visualItemRect(g.grid.item(row, 1))); };
    EXPECT_GE(inkedLines(1), 2);
    EXPECT_EQ(inkedLines(2), 1);
}

// Column 0 fits its widest heading; the others share the rest of the width.
TEST(GridCtrlTest, ColumnsFitTheirTextAndTheGrid) {
    SGrid g;
    g.grid.SetItemText(1, 0, u"A rather long heading"_qs);
    ASSERT_TRUE(g.grid.AutoSizeColumn(0));
    const int first = g.grid.columnWidth(0);
    EXPECT_GT(first, g.grid.fontMetrics().horizontalAdvance(u"A rather long heading"_qs));
    g.grid.ExpandColumnsToFit(false);
    EXPECT_EQ(g.grid.columnWidth(0), first);
    EXPECT_EQ(g.grid.columnWidth(0) + g.grid.columnWidth(1), g.grid.viewport()->width());
}

// The handler sees the editor's text: 0 keeps it in the cell, -1 leaves the cell as it was.
TEST(GridCtrlTest, TheEndEditHandlerKeepsOrRejects) {
    for (const int answer : {CGridCtrl::KeepEdit, CGridCtrl::RejectEdit}) {
        SCOPED_TRACE(answer);
        SGrid g;
        g.grid.SetItemText(2, 1, u"old"_qs);
        std::vector<std::tuple<int, int, QString>> seen;
        g.grid.SetEndEditHandler([&](int row, int column, const QString* text) {
            seen.emplace_back(row, column, text ? *text : u"<gone>"_qs);
            return answer;
        });
        ASSERT_TRUE(g.grid.EditCell(2, 1));
        QLineEdit* editor = g.grid.InPlaceEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(u"new"_qs);
        g.grid.EndEditing();
        EXPECT_EQ(g.grid.InPlaceEditor(), nullptr);
        EXPECT_EQ(seen, (std::vector<std::tuple<int, int, QString>>{{2, 1, u"new"_qs}}));
        EXPECT_EQ(g.grid.GetItemText(2, 1), answer == CGridCtrl::KeepEdit ? u"new"_qs : u"old"_qs);
        EXPECT_TRUE(g.grid.SetItemData(2, 1, 777));
        EXPECT_EQ(g.grid.GetItemData(2, 1), 777);
    }
}

// A cell's own colours and read-only state outlive a restyle of the grid (new rows, new
// fixed colours); a fixed cell's own colours go before the fixed ones.
TEST(GridCtrlTest, CellColoursAndReadOnlyStateStayThroughARestyle) {
    SGrid g;
    ASSERT_TRUE(g.grid.SetItemBkColour(1, 1, RGB(0, 128, 0)));
    ASSERT_TRUE(g.grid.SetItemFgColour(1, 1, RGB(255, 255, 255)));
    ASSERT_TRUE(g.grid.SetItemReadOnly(1, 1, true));
    ASSERT_TRUE(g.grid.SetItemBkColour(2, 0, RGB(250, 0, 0)));
    g.grid.SetItemText(1, 1, u"WWWWWWWW"_qs);
    g.grid.InsertRow(u"c"_qs);
    g.grid.SetFixedBkColor(RGB(40, 40, 40));
    EXPECT_EQ(g.grid.GetItemBkColour(1, 1), RGB(0, 128, 0));
    EXPECT_EQ(g.grid.GetItemBkColour(2, 1), CGridCtrl::DefaultColour);
    EXPECT_TRUE(g.grid.IsItemReadOnly(1, 1));
    EXPECT_FALSE(g.grid.IsItemReadOnly(2, 1));
    EXPECT_FALSE(g.grid.SetItemBkColour(9, 1, RGB(1, 2, 3)));
    const QImage shown = g.Shown();
    const auto corner = [&](int row, int column) {
        const QRect cell = g.grid.visualItemRect(g.grid.item(row, column));
        return shown.pixel(cell.left() + 1, cell.bottom() - 1);
    };
    EXPECT_EQ(corner(1, 1), qRgb(0, 128, 0));
    EXPECT_EQ(corner(2, 0), qRgb(250, 0, 0));
    EXPECT_EQ(corner(3, 0), qRgb(40, 40, 40));
    EXPECT_NE(corner(2, 1), qRgb(0, 128, 0));
    // Light text is drawn on the green cell.
    const QRect text = g.grid.visualItemRect(g.grid.item(1, 1));
    int light = 0;
    for (int y = text.top(); y < text.bottom(); ++y)
        for (int x = text.left(); x < text.right(); ++x)
            light += qGreen(shown.pixel(x, y)) > 200 && qRed(shown.pixel(x, y)) > 150;
    EXPECT_GT(light, 10);
    EXPECT_FALSE(g.grid.EditCell(1, 1));
    EXPECT_TRUE(g.grid.EditCell(2, 1));
}

// A double-click asks the begin-edit handler about the cell; a negative answer or a
// read-only cell keeps the editor closed, and fixed cells are never asked about.
TEST(GridCtrlTest, TheBeginEditHandlerIsAskedBeforeTheEditorOpens) {
    struct SCase {
        int row;
        int column;
        int answer;
        bool readOnly;
        bool asked;
        bool opens;
    } const cases[] = {
        {2, 1, 0, false, true, true},   {2, 1, 5, false, true, true},    {2, 1, -1, false, true, false},
        {2, 1, 0, true, true, false},   {2, 1, -1, true, true, false},   {2, 0, 0, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer * 10 + c.readOnly + c.column * 100);
        SGrid g;
        g.grid.SetItemReadOnly(c.row, c.column, c.readOnly);
        std::vector<std::pair<int, int>> asked;
        g.grid.SetBeginEditHandler([&](int row, int column) {
            asked.emplace_back(row, column);
            return c.answer;
        });
        const QRect cell = g.grid.visualItemRect(g.grid.item(c.row, c.column));
        DoubleClick(g.grid.viewport(), cell.center());
        const std::vector<std::pair<int, int>> expected =
            c.asked ? std::vector<std::pair<int, int>>{{c.row, c.column}} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(asked, expected);
        EXPECT_EQ(g.grid.InPlaceEditor() != nullptr, c.opens);
        g.grid.EndEditing();
    }
}

// In list mode a click selects the row it hits and Ctrl adds another; without it a click
// selects one cell. The range covers every selected row.
TEST(GridCtrlTest, ListModeSelectsWholeRows) {
    for (const bool list : {true, false}) {
        SCOPED_TRACE(list);
        SGrid g;
        g.grid.SetColumnCount(3);
        g.grid.InsertRow(u"c"_qs);
        g.grid.SetListMode(list);
        EXPECT_FALSE(g.grid.GetSelectedCellRange().IsValid());
        const auto click = [&](int row, int column, Qt::KeyboardModifiers keys) {
            QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, keys,
                              g.grid.visualItemRect(g.grid.item(row, column)).center());
        };
        click(1, 2, {});
        CGridCtrl::SCellRange range = g.grid.GetSelectedCellRange();
        EXPECT_EQ(range.minRow, 1);
        EXPECT_EQ(range.maxRow, 1);
        EXPECT_EQ(range.minColumn, list ? 0 : 2);
        EXPECT_EQ(range.maxColumn, 2);
        click(3, 1, Qt::ControlModifier);
        range = g.grid.GetSelectedCellRange();
        EXPECT_EQ(range.minRow, 1);
        EXPECT_EQ(range.maxRow, 3);
    }
}

// The columns that are not fixed share what the fixed ones leave, also when the grid
// gets narrower than the columns were.
TEST(GridCtrlTest, TheWidthIsSpreadOverTheColumnsThatAreNotFixed) {
    SGrid g;
    g.grid.SetColumnCount(3);
    g.grid.setColumnWidth(0, 50);
    for (const int width : {400, 200}) {
        SCOPED_TRACE(width);
        g.grid.resize(width, 200);
        g.grid.SpreadNonFixedColumns();
        const int spare = g.grid.viewport()->width() - 50;
        EXPECT_EQ(g.grid.columnWidth(0), 50);
        EXPECT_EQ(g.grid.columnWidth(1) + g.grid.columnWidth(2), spare);
        EXPECT_LE(std::abs(g.grid.columnWidth(1) - g.grid.columnWidth(2)), 1);
    }
}

// Changes made with redraw off show once it is back on.
TEST(GridCtrlTest, ChangesWithoutRedrawShowWhenItComesBack) {
    SGrid g;
    const QRect cell = g.grid.visualItemRect(g.grid.item(2, 1));
    const QRgb before = g.Shown().pixel(cell.left() + 1, cell.bottom() - 1);
    g.grid.SetRedraw(false);
    g.grid.SetItemBkColour(2, 1, RGB(250, 0, 0));
    g.grid.SetRowCount(5);
    g.grid.SetItemText(4, 0, u"late"_qs);
    g.grid.SetRedraw(true);
    EXPECT_NE(before, qRgb(250, 0, 0));
    EXPECT_EQ(g.Shown().pixel(cell.left() + 1, cell.bottom() - 1), qRgb(250, 0, 0));
    EXPECT_EQ(g.grid.GetRowCount(), 5);
    EXPECT_EQ(g.grid.GetItemText(4, 0), u"late"_qs);
}
