// The text grid: fixed heading cells, per-row heights with word-wrapped text, sizing of
// columns and the handler that keeps or rejects an in-place edit.
#include "GridCtrl.h"
#include "InkedLines.h"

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
