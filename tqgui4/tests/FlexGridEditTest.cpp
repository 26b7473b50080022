// The grid's cell editor as its owner drives it: drop-down lists with stored values, editors
// opened by code, the editor's text and selection, and the selected rows.
#include "VSFlexGrid.h"
#include "VSFlexGridEvents.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Three columns, five body rows below a fixed row; it records the committed edits.
class EditGrid : public CVSFlexGrid, public CVSFlexGridEvents {
public:
    // The grid is its own event sink, so the overrides below receive the events it raises.
    EditGrid() {
        SetEventSink(this);
        SetCols(3);
        SetRows(6);
        SetFixedRows(1);
        SetFixedCols(0);
        for (int32_t row = 1; row < 6; ++row)
            SetTextMatrix(row, 1, u"cell %1"_qs.arg(row));
        SetEditable(flexEDKbdMouse);
    }
    // Unhooked in the destructor's body, while the members that AfterEditFG writes to still exist.
    ~EditGrid() override { SetEventSink(nullptr); }

    // Runs while the editor opens. With caretAt at -1 the caret stays where the editor itself puts
    // it.
    void StartEditFG(int32_t, int32_t, int32_t*) override {
        if (caretAt >= 0)
            SetEditSelStart(caretAt);
    }
    // The editor's text and chosen index are read during the event, so the record holds what was
    // committed and not what a later editor shows.
    void AfterEditFG(int32_t row, int32_t col) override {
        edits.push_back({row, col, EditText(), ComboIndex()});
    }

    struct Edit {
        int32_t row;
        int32_t col;
        QString text;
        // Index of the chosen entry counted from 0, or -1 for a text that is no entry of the list.
        int32_t chosen;
        bool operator==(const Edit&) const = default;
    };
    std::vector<Edit> edits;
    int32_t caretAt = -1;
};

class FlexGridEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent.resize(400, 300);
        grid.setParent(&parent);
        grid.setGeometry(0, 0, 390, 290);
        parent.show();
        // The tests reach the editor through the application's focus widget, so the window has to
        // be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    QTableView& View() { return static_cast<QTableView&>(*grid.View()); }
    // EditCell takes no position: it opens the editor at the current cell, which therefore has to
    // be set before.
    void OpenAt(int32_t row, int32_t col) {
        grid.SetRow(row);
        grid.SetCol(col);
        grid.EditCell();
    }
    // Enter in the editor; the editor hands its text over from the event loop.
    void Commit() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    QWidget parent;
    EditGrid grid;
};

TEST_F(FlexGridEditTest, AListSplitsAtBarsAndNumberedEntriesStandForTheirNumber) {
    struct Case {
        QString list;
        std::vector<QString> texts;
        std::vector<QString> data;
    };
    const Case cases[] = {
        {u"#1;top/left (1, Normal Orientation)|#2;top/right (2)"_qs,
         {u"top/left (1, Normal Orientation)"_qs, u"top/right (2)"_qs},
         {u"1"_qs, u"2"_qs}},
        {u"Red|Yellow"_qs, {u"Red"_qs, u"Yellow"_qs}, {QString(), QString()}},
        // A leading bar makes the list typed into; the next bar gives an empty first entry.
        {u"||A|B"_qs, {QString(), u"A"_qs, u"B"_qs}, {QString(), QString(), QString()}},
        // Without a number or without its semicolon the entry is plain text.
        {u"#x;y|#;z|#7"_qs, {u"#x;y"_qs, u"#;z"_qs, u"#7"_qs}, {QString(), QString(), QString()}},
        {QString(), {}, {}},
    };
    for (const Case& c : cases) {
        grid.SetComboList(c.list);
        ASSERT_EQ(grid.ComboCount(), int32_t(c.texts.size())) << c.list.toStdString();
        for (int32_t i = 0; i < grid.ComboCount(); ++i) {
            EXPECT_EQ(grid.ComboItem(i), c.texts[size_t(i)]);
            EXPECT_EQ(grid.ComboData(i), c.data[size_t(i)]);
            // QString treats a null and an empty string as equal, so the comparison above cannot
            // tell an entry without a number from one with empty data.
            EXPECT_EQ(grid.ComboData(i).isNull(), c.data[size_t(i)].isNull());
        }
    }
    // An index outside the list answers a null string instead of throwing.
    EXPECT_TRUE(grid.ComboItem(-1).isNull());
    EXPECT_TRUE(grid.ComboData(99).isNull());
}

// Lists come from descriptor files and user lists: any text makes a list, and an editor
// opened over it commits without a crash.
TEST_F(FlexGridEditTest, WildListsMeetAMutationTest) {
    const QString alphabet = u"|#;0123456789-x\u00E4"_qs;
    // The fixed seed makes a failing round repeat in the next run.
    std::mt19937 random(144);
    for (int round = 0; round < 200; ++round) {
        QString list;
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i)
            list += alphabet[qsizetype(random() % alphabet.size())];
        // Rounds 0, 50, 100 and 150 also get a number too large for 64 bits and a run of 5000
        // bars.
        if (round % 50 == 0)
            list += u"#99999999999999999999999;big|"_qs + QString(5000, u'|');
        grid.SetComboList(list);
        // Splitting at n bars gives at most n + 1 entries; a leading bar that marks the list as
        // typed into makes it one fewer.
        EXPECT_LE(grid.ComboCount(), int32_t(list.count(u'|') + 1));
        for (int32_t i = 0; i < grid.ComboCount(); ++i)
            EXPECT_FALSE(grid.ComboItem(i).contains(u'|'));
        // An editor is opened in every twentieth round, ten times in all.
        if (round % 20 != 0)
            continue;
        OpenAt(1 + round % 5, 1);
        // An empty list has nothing to pick, and the modulo would divide by zero.
        if (grid.ComboCount() > 0)
            grid.SetEditText(grid.ComboItem(int32_t(random() % uint32_t(grid.ComboCount()))));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid.IsEditing());
    }
}

TEST_F(FlexGridEditTest, AChosenEntryShowsItsTextAndTellsItsIndex) {
    grid.SetComboList(u"#1;one|#2;two|#3;three"_qs);
    OpenAt(2, 1);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    // In a fixed list, setting a text chooses the entry that has it: here index 1 of 0 to 2.
    grid.SetEditText(u"two"_qs);
    EXPECT_EQ(grid.EditText(), u"two");
    Commit();
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(2, 1), u"two");
    ASSERT_EQ(grid.edits.size(), 1U);
    EXPECT_EQ(grid.edits[0], (EditGrid::Edit{2, 1, u"two"_qs, 1}));
    // The index counts from 0, while the data is the number written after the #: index 1 carries
    // 2.
    EXPECT_EQ(grid.ComboData(grid.ComboIndex()), u"2");
}

TEST_F(FlexGridEditTest, AFixedListWithNothingChosenKeepsTheCell) {
    grid.SetComboList(u"Red|Blue"_qs);
    OpenAt(3, 1);
    ASSERT_TRUE(grid.IsEditing());
    // The cell's text "cell 3" is no entry of the list, so nothing is chosen: the commit writes no
    // text and raises no AfterEditFG.
    Commit();
    EXPECT_EQ(grid.TextMatrix(3, 1), u"cell 3");
    EXPECT_TRUE(grid.edits.empty());
}

TEST_F(FlexGridEditTest, ATextTypedIntoAnOpenListIsNoEntryAndAddsNone) {
    grid.SetComboList(u"||A|B"_qs);
    OpenAt(1, 1);
    auto* combo = View().viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(grid.EditText(), u"cell 1");
    // Emptied first, or the typed letters would join the "cell 1" that the editor opened with.
    grid.SetEditText(QString());
    QTest::keyClicks(QApplication::focusWidget(), u"zed"_qs);
    Commit();
    EXPECT_EQ(grid.TextMatrix(1, 1), u"zed");
    ASSERT_EQ(grid.edits.size(), 1U);
    EXPECT_EQ(grid.edits[0], (EditGrid::Edit{1, 1, u"zed"_qs, -1}));
    // Typing the text of an entry chooses it.
    OpenAt(1, 1);
    grid.SetEditText(u"B"_qs);
    Commit();
    ASSERT_EQ(grid.edits.size(), 2U);
    // The empty entry has index 0, A has 1 and B has 2.
    EXPECT_EQ(grid.edits[1].chosen, 2);
}

TEST_F(FlexGridEditTest, TheEditorOpensByCodeWithTheCaretWhereStartEditPutsIt) {
    // Far beyond the six characters of "cell 4", so the caret has to stop at the end, position 6.
    grid.caretAt = 1000000000;
    OpenAt(4, 1);
    ASSERT_TRUE(grid.IsEditing());
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->cursorPosition(), 6);
    EXPECT_FALSE(line->hasSelectedText());
    grid.SetEditSelStart(1);
    // After position 1 five characters are left, so the length is cut to 5 and the selection is
    // "ell 4".
    grid.SetEditSelLength(100000000);
    EXPECT_EQ(grid.EditSelStart(), 1);
    EXPECT_EQ(grid.EditSelLength(), 5);
    EXPECT_EQ(line->selectedText(), u"ell 4");
    // A known text goes in first, so that the check after EditCopy cannot pass on what the
    // clipboard held before.
    QApplication::clipboard()->setText(u"before"_qs);
    grid.EditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), u"ell 4");
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_TRUE(grid.edits.empty());
    // No editor on the fixed row.
    grid.SetRow(0);
    grid.EditCell();
    EXPECT_FALSE(grid.IsEditing());
}

TEST_F(FlexGridEditTest, RowsAreSelectedWhenAnyOfTheirCellsIs) {
    // The arguments are first row, first column, last row and last column.
    grid.Select(2, 0, 3, 2);
    const bool expected[] = {false, false, true, true, false, false};
    for (int32_t row = 0; row < grid.Rows(); ++row)
        EXPECT_EQ(grid.IsSelected(row), expected[row]) << row;
    // A new selection replaces the old one, so row 2 is no longer selected.
    grid.Select(5, 1, 5, 1);
    EXPECT_TRUE(grid.IsSelected(5));
    EXPECT_FALSE(grid.IsSelected(2));
    // Rows outside 0 to 5 answer false instead of throwing.
    EXPECT_FALSE(grid.IsSelected(-1));
    EXPECT_FALSE(grid.IsSelected(6));
}

} // namespace
