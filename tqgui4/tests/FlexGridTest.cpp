/*
 * Drives the flex grid through a derived window whose event handlers record what they are given
 * and answer with values the tests set. The fixture creates that grid in a visible parent; the
 * tests then call its methods or send Qt events to its view, and compare cells, model and recorded
 * events. Grid rows count the header while the view's model starts at the first body row, so model
 * row r is grid row r + 1. Widths and mouse positions are in twips, 15 to a pixel.
 */
#include "TQException.h"
#include "TQFGWnd.h"
#include "TQGUIWinDefs.h"
#include "TQWnd.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The category builder's grid: three columns under "OR", "AND" and "NOT", twenty rows of
// which the first is the header; it records the events it is given.
class BuilderGrid : public CTQFGWnd {
public:
    int afterCreate = 0;
    // The cancel fields are copied into the cancel argument of their event; a value other than 0
    // refuses the step.
    int32_t cancelBeforeEdit = 0;
    int32_t cancelStartEdit = 0;
    int32_t cancelValidate = 0;
    // The effects OLEStartDragFG allows for a drag that starts in this grid.
    int32_t startDragEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The answer to a drag over a body row and to a drop.
    int32_t dropEffect = DROPEFFECT_COPY;
    struct Drag {
        bool drop;
        // The effects offered, recorded before the handler writes its answer.
        int32_t effect;
        float x;
        float y;
        // 0 when the drag enters and 2 while it moves; drops are stored with 0.
        int16_t state;
        QString text;
    };
    std::vector<Drag> drags;
    std::vector<QString> edits;
    // The effect reported by a finished drag, or -1 while none has finished.
    int32_t completed = -1;
    int changeEdits = 0;
    std::vector<int16_t> editKeys;
    std::vector<std::pair<int32_t, int32_t>> changedCells;
    int32_t cancelRowCol = 0;
    int32_t cancelScroll = 0;
    int32_t cancelResize = 0;
    std::vector<QString> events;

    // CreateAndHook runs this once the window exists, so a grid that was not created has neither
    // these rows and columns nor the headers.
    void AfterCreate() override {
        ++afterCreate;
        SetCols(3);
        SetFixedCols(0);
        SetRows(20);
        SetFixedRows(1);
        const char16_t* headers[] = {u"OR", u"AND", u"NOT"};
        for (int col = 0; col < 3; ++col)
            SetTextMatrix(0, col, QString::fromUtf16(headers[col]));
        // In manual mode the grid raises the drag events and leaves the effect to the handlers
        // below.
        SetOLEDropMode(flexOLEDropManual);
    }
    void BeforeEditFG(int32_t, int32_t, int32_t* cancel) override {
        edits.push_back(u"before"_qs);
        *cancel = cancelBeforeEdit;
    }
    void StartEditFG(int32_t, int32_t, int32_t* cancel) override {
        edits.push_back(u"start"_qs);
        *cancel = cancelStartEdit;
    }
    void ValidateEditFG(int32_t, int32_t, int32_t* cancel) override { *cancel = cancelValidate; }
    void OLEDragOverFG(const QMimeData* data, int32_t* effect, int16_t, int16_t, float x,
                       float y, int16_t state) override {
        // Recorded first, because the answer overwrites the effect. A call without data is stored
        // with an empty text.
        drags.push_back({false, *effect, x, y, state, data ? data->text() : QString()});
        // State 1 gets no answer. Otherwise the header row refuses the drag and a body row takes
        // dropEffect, which needs MouseRow to follow the drag.
        if (state != 1)
            *effect = MouseRow() < FixedRows() ? DROPEFFECT_NONE : dropEffect;
    }
    void OLEDragDropFG(const QMimeData* data, int32_t* effect, int16_t, int16_t, float x,
                       float y) override {
        drags.push_back({true, *effect, x, y, 0, data->text()});
        *effect = dropEffect;
    }
    void OLEStartDragFG(const QMimeData*, int32_t* allowedEffects) override {
        *allowedEffects = startDragEffects;
    }
    void OLECompleteDragFG(int32_t* effect) override { completed = *effect; }
    void KeyDownEditFG(int32_t, int32_t, int16_t* keyCode, int16_t) override {
        // Recorded before the key may be cleared, so a swallowed X still shows up in editKeys.
        editKeys.push_back(*keyCode);
        // The builder's cells take no X.
        if (*keyCode == 'X')
            *keyCode = 0;
    }
    void ChangeEditFG() override { ++changeEdits; }
    void BeforeRowColChangeFG(int32_t, int32_t, int32_t newRow, int32_t newCol,
                              int32_t* cancel) override {
        events.push_back(u"before %1,%2"_qs.arg(newRow).arg(newCol));
        *cancel = cancelRowCol;
    }
    void AfterRowColChangeFG(int32_t oldRow, int32_t oldCol, int32_t newRow,
                             int32_t newCol) override {
        // Old cell before the angle bracket, new cell after it: "after 1,0>2,1".
        events.push_back(u"after %1,%2>%3,%4"_qs.arg(oldRow).arg(oldCol).arg(newRow).arg(newCol));
    }
    void MouseDownFG(int16_t button, int16_t, float x, float y) override {
        // Button 1 is the left one; x and y are twips from the grid's corner.
        events.push_back(u"down %1 %2 %3"_qs.arg(button).arg(x).arg(y));
    }
    void ClickFG() override { events.push_back(u"click"_qs); }
    void BeforeScrollFG(int32_t, int32_t, int32_t, int32_t, int32_t* cancel) override {
        *cancel = cancelScroll;
    }
    void AfterScrollFG(int32_t oldTop, int32_t, int32_t newTop, int32_t) override {
        events.push_back(u"scroll %1>%2"_qs.arg(oldTop).arg(newTop));
    }
    void BeforeUserResizeFG(int32_t, int32_t, int32_t* cancel) override { *cancel = cancelResize; }
    // Resizing a column gives row -1, as in "resized -1,2".
    void AfterUserResizeFG(int32_t row, int32_t col) override {
        events.push_back(u"resized %1,%2"_qs.arg(row).arg(col));
    }
    void CellChangedFG(int32_t row, int32_t col) override { changedCells.emplace_back(row, col); }
};

class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent.resize(400, 500);
        // Creation already runs AfterCreate, so the layout is complete before the parent is shown.
        ASSERT_TRUE(grid.CreateAndHook(u"grid"_qs, WS_CHILD | WS_VISIBLE, CRect{0, 0, 390, 490},
                                       &parent, 1000));
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    // The drag runner is static and outlives the test. Without the reset a later drag would call a
    // lambda that refers to local variables that are gone.
    void TearDown() override { CVSFlexGrid::SetDragRunner({}); }

    QTableView& View() { return static_cast<QTableView&>(*grid.View()); }
    // The centre of a body cell in the view's viewport.
    QPoint CellCentre(int row, int col) {
        return View().visualRect(View().model()->index(row - 1, col)).center();
    }

    QWidget parent;
    BuilderGrid grid;
};

TEST_F(FlexGridTest, CreationMeasuresTwipsSetsTheDialogFontAndRunsAfterCreateOnce) {
    // A twip is 1/1440 inch; at 96 dots per inch a pixel has 1440 / 96 = 15.
    EXPECT_EQ(grid.TwipUnits().cx, 15);
    EXPECT_EQ(grid.TwipUnits().cy, 15);
    EXPECT_EQ(grid.afterCreate, 1);
    EXPECT_EQ(grid.Grid(), &grid);
    EXPECT_EQ(CTQWnd::GetDlgCtrlID(&grid), 1000u);
    EXPECT_EQ(grid.FontName(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    // A grid that exists refuses to be created again and does not repeat AfterCreate.
    EXPECT_FALSE(grid.CreateAndHook(u"again"_qs, WS_CHILD, CRect{0, 0, 10, 10}, &parent, 1000));
    EXPECT_EQ(grid.afterCreate, 1);

    // Before creation there is no grid and no twip size, and without a parent creation fails ahead
    // of AfterCreate.
    BuilderGrid orphan;
    EXPECT_EQ(orphan.Grid(), nullptr);
    EXPECT_EQ(orphan.TwipUnits().cx, 0);
    EXPECT_FALSE(orphan.CreateAndHook(u"x"_qs, WS_CHILD, CRect{0, 0, 10, 10}, nullptr, 1));
    EXPECT_EQ(orphan.afterCreate, 0);
}

TEST_F(FlexGridTest, TheBuilderLayoutShowsItsHeadersAndRows) {
    EXPECT_EQ(grid.Rows(), 20);
    EXPECT_EQ(grid.Cols(), 3);
    // Twenty rows less the header, whose texts the model gives as header data instead.
    EXPECT_EQ(View().model()->rowCount(), 19);
    EXPECT_EQ(View().model()->columnCount(), 3);
    EXPECT_EQ(View().model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"AND");
    EXPECT_TRUE(View().horizontalHeader()->isVisible());
    // With no fixed columns there is nothing to show beside the rows.
    EXPECT_FALSE(View().verticalHeader()->isVisible());

    // Column -1 stands for all columns; the width is 130 pixels in twips, 1950.
    grid.SetColWidth(-1, 130 * 15);
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(grid.ColWidth(col), 130 * 15);
    grid.SetTextMatrix(5, 2, QString(80, u'W'));
    // The range 2 to 2 sizes the last column alone, so column 1 keeps its 130 pixels.
    grid.AutoSize(2, 2);
    EXPECT_GT(grid.ColWidth(2), 130 * 15);
    EXPECT_EQ(grid.ColWidth(1), 130 * 15);
}

TEST_F(FlexGridTest, AddRemoveAndClearKeepTheHeaders) {
    // Tabs separate the columns; the fourth text has no column to go to in a grid of three.
    grid.AddItem(u"a\tb\tc\td"_qs);
    ASSERT_EQ(grid.Rows(), 21);
    EXPECT_EQ(grid.TextMatrix(20, 1), u"b");
    EXPECT_EQ(grid.TextMatrix(20, 2), u"c");
    EXPECT_EQ(View().model()->index(19, 0).data().toString(), u"a");

    // Inserted at row 1, it moves the rows below down by one: a goes from row 20 to 21.
    grid.AddItem(u"first"_qs, 1);
    grid.SetRowData(1, 4711);
    grid.SetCellBackColor(1, 0, 1, 2, RGB(230, 230, 230));
    EXPECT_EQ(grid.TextMatrix(1, 0), u"first");
    EXPECT_EQ(grid.TextMatrix(21, 0), u"a");
    EXPECT_EQ(grid.RowData(1), 4711);
    grid.RemoveItem(1);
    EXPECT_EQ(grid.Rows(), 21);
    EXPECT_EQ(grid.TextMatrix(20, 0), u"a");
    // Row data and colours leave with the removed row; the row that moves up into its place has
    // its own, which are unset.
    EXPECT_EQ(grid.RowData(1), 0);
    EXPECT_EQ(grid.CellBackColor(1, 2), 0u);

    grid.SetCellForeColor(5, 1, RGB(255, 255, 255));
    // Clear empties the texts and colours of the body but keeps the number of rows and the headers
    // of the fixed row.
    grid.Clear();
    EXPECT_EQ(grid.Rows(), 21);
    EXPECT_EQ(grid.TextMatrix(20, 1), u"");
    EXPECT_EQ(grid.CellForeColor(5, 1), 0u);
    EXPECT_EQ(grid.TextMatrix(0, 0), u"OR");
    EXPECT_EQ(grid.TextMatrix(0, 2), u"NOT");
}

TEST_F(FlexGridTest, CellsKeepLongTextsTabsAndForgetColumnsCutOff) {
    // More characters than a 16-bit length can count, which ends at 65535.
    const QString longText(70000, u'x');
    grid.SetTextMatrix(3, 0, longText);
    // Here a tab is part of the text, while AddItem splits its text at tabs.
    grid.SetTextMatrix(3, 1, u"tab\tinside"_qs);
    grid.SetTextMatrix(3, 2, u"last"_qs);
    EXPECT_EQ(grid.TextMatrix(3, 0), longText);
    EXPECT_EQ(grid.TextMatrix(3, 1), u"tab\tinside");
    EXPECT_EQ(grid.TextMatrix(3, 2), u"last");
    // Emptying a cell must not shift the texts of its neighbours.
    grid.SetTextMatrix(3, 0, QString());
    EXPECT_EQ(grid.TextMatrix(3, 1), u"tab\tinside");

    // Taking the last column away drops its texts, so it comes back empty.
    grid.SetCols(2);
    grid.SetCols(3);
    EXPECT_EQ(grid.TextMatrix(3, 2), u"");
    EXPECT_EQ(grid.TextMatrix(3, 1), u"tab\tinside");
}

TEST_F(FlexGridTest, ACellsBackColourShowsAndZeroRestoresTheDefault) {
    const QPoint centre = CellCentre(2, 1);
    // Grabs the viewport anew on each call, so it sees the latest colour; the cell is empty, so no
    // letter covers its centre.
    const auto pixel = [&] {
        return View().viewport()->grab().toImage().pixelColor(centre);
    };
    const QColor plain = pixel();
    grid.SetCellBackColor(2, 1, RGB(200, 30, 40));
    EXPECT_EQ(pixel(), QColor(200, 30, 40));
    // Zero means that the cell has no colour of its own.
    grid.SetCellBackColor(2, 1, 0);
    EXPECT_EQ(pixel(), plain);
    EXPECT_EQ(grid.CellBackColor(2, 1), 0u);
}

TEST_F(FlexGridTest, ARowOrColumnOutsideTheGridThrows10020) {
    // Valid rows are 0 to 19 and valid columns 0 to 2. SetColWidth is tried with -2 because -1
    // means all columns there.
    const std::vector<std::function<void()>> calls = {
        [&] { grid.TextMatrix(20, 0); },
        [&] { grid.TextMatrix(-1, 0); },
        [&] { grid.TextMatrix(0, 3); },
        [&] { grid.SetTextMatrix(0, -1, u"x"_qs); },
        [&] { grid.RowData(25); },
        [&] { grid.SetCellBackColor(1, 0, 20, 0, RGB(1, 1, 1)); },
        [&] { grid.SetCellForeColor(1, 0, 1, 3, RGB(1, 1, 1)); },
        [&] { grid.RemoveItem(20); },
        [&] { grid.AddItem(u"x"_qs, 21); },
        [&] { grid.ColWidth(3); },
        [&] { grid.SetColWidth(-2, 100); },
        [&] { grid.ShowCell(0, 5); },
        [&] { grid.AutoSize(0, 3); },
        [&] { grid.SetRow(20); },
        [&] { grid.SetFixedRows(2); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        try {
            calls[i]();
            // A failure recorded this way does not leave the loop, so the remaining calls are
            // still tried.
            ADD_FAILURE() << "call " << i << " did not throw";
        } catch (const CTQException& e) {
            EXPECT_EQ(e.GetCode(), 10020u) << "call " << i;
        }
    }
    // The refused AddItem and RemoveItem calls must have left the number of rows alone.
    EXPECT_EQ(grid.Rows(), 20);
}

TEST_F(FlexGridTest, ADropRaisesDragOverAndDropWithTwipsAndEffects) {
    QMimeData data;
    data.setText(u"category"_qs);
    QWidget* viewport = View().viewport();
    const QPoint at = CellCentre(3, 0);
    // Qt gives the drag in viewport coordinates, while the grid reports positions from its own
    // corner. The mapping adds the header's height before the check multiplies by 15.
    const QPoint inGrid = viewport->mapTo(&grid, at);

    // The events go straight to the viewport in the order of a real drag: enter, move, drop.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Copy and move were both offered; the handler's answer narrows them to copy.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);

    ASSERT_EQ(grid.drags.size(), 3u);
    EXPECT_FALSE(grid.drags[0].drop);
    EXPECT_EQ(grid.drags[0].state, 0);
    EXPECT_EQ(grid.drags[0].effect, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    EXPECT_EQ(grid.drags[1].state, 2);
    EXPECT_TRUE(grid.drags[2].drop);
    EXPECT_EQ(grid.drags[2].x, float(inGrid.x() * 15));
    EXPECT_EQ(grid.drags[2].y, float(inGrid.y() * 15));
    EXPECT_EQ(grid.drags[2].text, u"category");
    EXPECT_EQ(grid.MouseRow(), 3);
    EXPECT_EQ(grid.MouseCol(), 0);

    // A handler that answers no effect refuses the drag.
    grid.dropEffect = DROPEFFECT_NONE;
    QDragEnterEvent refused(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted());
    ASSERT_EQ(grid.drags.size(), 4u);
    // The record still shows the copy that was offered, since the refusal was written after it.
    EXPECT_EQ(grid.drags.back().effect, DROPEFFECT_COPY);
}

TEST_F(FlexGridTest, ADragRestrictedInStartDragOffersOnlyCopy) {
    Qt::DropActions offered;
    // Takes the place of running the drag for real, which would wait for the mouse. The returned
    // action counts as the one the drop target chose.
    CVSFlexGrid::SetDragRunner([&](QDrag& drag, Qt::DropActions actions) {
        offered = actions;
        EXPECT_EQ(drag.mimeData()->text(), u"cell");
        return Qt::CopyAction;
    });
    grid.SetTextMatrix(4, 2, u"cell"_qs);
    // Model row 3 is grid row 4, the cell filled above: the drag carries the text of the current
    // cell.
    View().setCurrentIndex(View().model()->index(3, 2));
    grid.SetOLEDragMode(CVSFlexGrid::flexOLEDragAutomatic);

    // The handler's answer alone removes move from the offer, as its default allows both.
    grid.startDragEffects = DROPEFFECT_COPY;
    grid.OLEDrag();
    EXPECT_EQ(offered, Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(grid.completed, DROPEFFECT_COPY);

    // No effect at all starts no drag.
    offered = {};
    grid.completed = -1;
    grid.startDragEffects = DROPEFFECT_NONE;
    grid.OLEDrag();
    // Still empty, so the runner was not called; no completion was reported either.
    EXPECT_EQ(offered, Qt::DropActions());
    EXPECT_EQ(grid.completed, -1);
}

TEST_F(FlexGridTest, AnEditCancelledBeforeItStartsOpensNoEditor) {
    struct Case {
        int32_t cancelBefore;
        int32_t cancelStart;
        bool editor;
        std::vector<QString> events;
    };
    // A refusal in BeforeEditFG also keeps StartEditFG from being raised. The last case refuses
    // nothing and shows that the key does open an editor.
    const Case cases[] = {
        {1, 0, false, {u"before"_qs}},
        {0, 1, false, {u"before"_qs, u"start"_qs}},
        {0, 0, true, {u"before"_qs, u"start"_qs}},
    };
    grid.SetEditable(CVSFlexGrid::flexEDKbdMouse);
    for (const Case& c : cases) {
        grid.edits.clear();
        grid.cancelBeforeEdit = c.cancelBefore;
        grid.cancelStartEdit = c.cancelStart;
        View().setCurrentIndex(View().model()->index(1, 1));
        QTest::keyClick(&View(), Qt::Key_F2);
        // An open editor is a line edit inside the viewport.
        EXPECT_EQ(View().viewport()->findChildren<QLineEdit*>().isEmpty(), !c.editor);
        EXPECT_EQ(grid.edits, c.events);
        if (c.editor)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
}

TEST_F(FlexGridTest, TypingInACellRaisesTheEditorsKeyEvents) {
    grid.SetEditable(CVSFlexGrid::flexEDKbdMouse);
    View().setCurrentIndex(View().model()->index(2, 1));
    QTest::keyClick(&View(), Qt::Key_F2);
    auto* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    QTest::keyClicks(editor, u"aXb"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.TextMatrix(3, 1), u"ab");
    // The events carry virtual key codes, so a small a arrives as 'A'. The refused X and the
    // closing Return are among them.
    EXPECT_EQ(grid.editKeys, (std::vector<int16_t>{'A', 'X', 'B', VK_RETURN}));
    // The swallowed X left the text alone, so a and b make two changes.
    EXPECT_EQ(grid.changeEdits, 2);
    // The cell changes once, at the commit, and not with each key.
    EXPECT_EQ(grid.changedCells, (std::vector<std::pair<int32_t, int32_t>>{{3, 1}}));
}

TEST_F(FlexGridTest, AClickMovesTheCurrentCellUnlessBeforeRowColChangeRefuses) {
    grid.SetRow(1);
    grid.SetCol(0);
    // Setting the start cell may itself raise events; the click's events are to stand alone.
    grid.events.clear();
    const QPoint at = CellCentre(2, 1);
    const QPoint inGrid = View().viewport()->mapTo(&grid, at);
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.MouseRow(), 2);
    EXPECT_EQ(grid.MouseCol(), 1);
    // The order matters: the button goes down, the move is announced, then done, and the click
    // comes last. The position is in twips from the grid's corner.
    const std::vector<QString> expected = {
        u"down 1 %1 %2"_qs.arg(inGrid.x() * 15).arg(inGrid.y() * 15), u"before 2,1"_qs,
        u"after 1,0>2,1"_qs, u"click"_qs};
    EXPECT_EQ(grid.events, expected);

    grid.events.clear();
    grid.cancelRowCol = 1;
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, CellCentre(4, 2));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    // The selection must stay with the current cell: model row 1 is grid row 2, and the clicked
    // cell in grid row 4 is not marked.
    EXPECT_TRUE(View().selectionModel()->isSelected(View().model()->index(1, 1)));
    EXPECT_FALSE(View().selectionModel()->isSelected(View().model()->index(3, 2)));
}

TEST_F(FlexGridTest, ScrollsAndUserResizesCanBeRefused) {
    for (int i = 0; i < 200; ++i)
        grid.AddItem(QString::number(i));
    // The view lays the new rows out from the event loop.
    QCoreApplication::processEvents();
    grid.events.clear();
    QScrollBar* bar = View().verticalScrollBar();
    bar->setValue(10);
    // Scroll value 0 shows grid row 1 at the top, so a value of 10 makes it row 11.
    EXPECT_EQ(grid.events.back(), u"scroll 1>11");
    grid.cancelScroll = 1;
    bar->setValue(40);
    // A refused scroll puts the bar back to 10 and adds no event.
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(grid.events.size(), 1u);

    QHeaderView* header = View().horizontalHeader();
    const int width = header->sectionSize(2);
    // The header reports this resize with the same signal as a drag of its edge, so the grid
    // treats it as the user's.
    header->resizeSection(2, width + 30);
    EXPECT_EQ(grid.events.back(), u"resized -1,2");
    grid.cancelResize = 1;
    header->resizeSection(2, width + 60);
    // The refused width is undone: the column keeps the 30 pixels gained before, and no further
    // event is recorded.
    EXPECT_EQ(header->sectionSize(2), width + 30);
    EXPECT_EQ(grid.events.size(), 2u);
}

TEST_F(FlexGridTest, ValidateEditCanRefuseTheTypedText) {
    grid.SetEditable(CVSFlexGrid::flexEDKbd);
    QAbstractItemModel* model = View().model();
    grid.cancelValidate = 1;
    // An editor commits through setData, so the call tests the check without opening one. Model
    // row 0 is grid row 1.
    EXPECT_FALSE(model->setData(model->index(0, 0), u"no"_qs, Qt::EditRole));
    EXPECT_EQ(grid.TextMatrix(1, 0), u"");
    grid.cancelValidate = 0;
    EXPECT_TRUE(model->setData(model->index(0, 0), u"yes"_qs, Qt::EditRole));
    EXPECT_EQ(grid.TextMatrix(1, 0), u"yes");
}

TEST_F(FlexGridTest, RowsAddedWhileDrawingIsOffShowWhenItIsOnAgain) {
    grid.SetRedraw(false);
    for (int i = 0; i < 100; ++i)
        grid.AddItem(QString::number(i));
    grid.RemoveItem(1);
    // The model still tells the view the old number of body rows while drawing is off.
    EXPECT_EQ(View().model()->rowCount(), 19);
    grid.SetRedraw(true);
    // 19 body rows, 100 added and one removed make 118.
    EXPECT_EQ(View().model()->rowCount(), 118);
    EXPECT_EQ(View().model()->index(117, 0).data().toString(), u"99");
    grid.ShowCell(118, 0);
    // Row 118 is the last one; scrolling to it brings rows past 100 to the lower edge, so the view
    // must already know the new rows.
    EXPECT_GT(View().rowAt(View().viewport()->height() - 2), 100);
}

TEST_F(FlexGridTest, SortOrdersTheBodyByTheCurrentColumn) {
    // Cuts the grid down to its header, so the four texts below become rows 1 to 4.
    grid.SetRows(1);
    for (const char16_t* text : {u"10", u"b", u"9", u"A"})
        grid.AddItem(QString::fromUtf16(text));
    grid.SetRow(1);
    grid.SetCol(0);
    grid.SetSort(CVSFlexGrid::flexSortGenericAscending);
    // Numbers come first and compare by value, so 9 stands before 10, which as text would be the
    // other way round. The words follow.
    const QString expected[] = {u"9"_qs, u"10"_qs, u"A"_qs, u"b"_qs};
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(grid.TextMatrix(row, 0), expected[row - 1]);
    // The sort leaves the fixed row in its place.
    EXPECT_EQ(grid.TextMatrix(0, 0), u"OR");
}

} // namespace
