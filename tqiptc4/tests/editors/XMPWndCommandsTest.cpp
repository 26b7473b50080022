// The XMP grid's command surface: command states, the context menu, Tab, Home and End,
// the clipboard, Select All, Paste, Add Property and the messages it answers.
#include "XMPEditFixtures.h"

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "editors/xmp/DlgXMPAddElement.h"

#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>

using namespace xmpedit;
using tqeditors::CDlgXMPAddElement;

namespace {

// Sends commands, keys, mouse events and window messages to the grid and reads back what changed
// in the selection, the clipboard, the XMP data and the recorded menus and dialogs. Command states
// are queried through OnCmdMsg, while actions go through OnCommand, so a test can check one
// without triggering the other. Most tests look up a row by property path, make it current or
// select it, and then run a command. The clipboard is shared by the whole application, so tests
// that expect it to stay unchanged first put a known text there.
class XMPWndCommandsTest : public XMPEditTest {
protected:
    bool Enabled(uint32_t id) {
        // A fresh object for each query, so the state read back cannot be left over from the
        // command asked about before.
        CCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(grid.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui));
        return ui.IsEnabled();
    }
    // Adds a row to the view's selection as a Ctrl+click does.
    void AddToSelection(int32_t row) {
        // The grid counts its data rows from 1 and the model counts them from 0, so grid row 5 is
        // model row 4.
        const QModelIndex index = View().model()->index(row - 1, 0);
        // Select without Clear keeps the rows already selected, and Rows widens the one index to
        // its whole row.
        View().selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString Clipboard() { return QApplication::clipboard()->text(); }
};

TEST_F(XMPWndCommandsTest, CommandStatesFollowTheCurrentRowAndTheEditor) {
    // The flags of each case below stand in this order: the fifth is Thesaurus, the sixth Add
    // Property and the seventh Add Language.
    const uint32_t ids[] = {CXMPWnd::IdEdit,        CXMPWnd::IdCopy,        CXMPWnd::IdCopyAsVariable,
                            CXMPWnd::IdPaste,       CXMPWnd::IdThesaurus,   CXMPWnd::IdAddProperty,
                            CXMPWnd::IdAddLanguage, CXMPWnd::IdDelete,      CXMPWnd::IdSelectAll};
    struct Case {
        const char* what;
        int32_t row;
        bool editing;
        std::vector<bool> enabled;
    };
    // The row numbers are looked up once, before the loop. They stay valid because no case changes
    // the data: commands are only queried and the one edit is dropped with Escape. The two "value"
    // cases differ in the third flag alone, and the language item is the case that swaps Add
    // Property for Add Language.
    const Case cases[] = {
        {"value", RowOf(OUT, "out:Note"), false, {1, 1, 1, 1, 0, 1, 0, 1, 1}},
        {"value while editing", RowOf(OUT, "out:Note"), true, {1, 1, 0, 1, 0, 1, 0, 1, 1}},
        {"add-row", RowOf(DC, "dc:subject", SXMPGridRow::RoleAdd), false, {1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"array", RowOf(DC, "dc:subject", SXMPGridRow::RoleContainer), false, {0, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"language item", RowOf(DC, "dc:title[2]"), false, {1, 1, 1, 1, 1, 0, 1, 1, 1}},
        {"language array", RowOf(DC, "dc:title", SXMPGridRow::RoleContainer), false, {0, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"city", RowOf(PHOTOSHOP, "photoshop:City"), false, {1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"schema", SchemaRow(DC), false, {0, 1, 1, 1, 0, 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        if (c.editing)
            ASSERT_TRUE(StartEditing(c.row));
        else
            MakeCurrent(c.row, 0);
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(Enabled(ids[i]), c.enabled[i]) << c.what << " " << ids[i];
        // Escape goes to the focused editor and closes it, so the next case starts from a plain
        // current row.
        if (c.editing)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // An id outside the grid's own commands must come back as not handled, not as handled and
    // disabled.
    CCmdUI other;
    EXPECT_FALSE(grid.OnCmdMsg(57600, CN_UPDATE_COMMAND_UI, &other));
}

TEST_F(XMPWndCommandsTest, AnEmptyGridAnswersEveryCommandWithoutARow) {
    xmpgrid::Load(xmp, xmpgrid::kEmpty);
    Fill(false);
    // A single row is the header alone, so there is no data row a command could act on.
    ASSERT_EQ(grid.Rows(), 1);
    // A known text shows up a copy that would overwrite the clipboard with an empty string.
    QApplication::clipboard()->setText(u"kept"_qs);
    for (const uint32_t id : {CXMPWnd::IdEdit, CXMPWnd::IdCopy, CXMPWnd::IdCopyAsVariable,
                              CXMPWnd::IdPaste, CXMPWnd::IdThesaurus, CXMPWnd::IdAddProperty,
                              CXMPWnd::IdAddLanguage, CXMPWnd::IdDelete, CXMPWnd::IdSelectAll}) {
        EXPECT_NO_THROW(Enabled(id)) << id;
        EXPECT_NO_THROW(grid.OnCommand(id)) << id;
    }
    // The loop only requires that the states can be asked for; these two are also pinned as
    // disabled, as both would need a row to work from.
    EXPECT_FALSE(Enabled(CXMPWnd::IdThesaurus));
    EXPECT_FALSE(Enabled(CXMPWnd::IdAddProperty));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Clipboard(), u"kept");
    EXPECT_FALSE(grid.ModifiedFlag());
}

TEST_F(XMPWndCommandsTest, CopyPutsTheSelectedRowsAsLinesOfText) {
    // Starts from no selection, so that a row selected earlier cannot add a line to the copied
    // text.
    View().clearSelection();
    // The property is selected before its schema row, against their order in the grid, so the
    // expected text shows that lines follow the rows and not the order of selection.
    AddToSelection(RowOf(DC, "dc:format"));
    AddToSelection(SchemaRow(DC));
    grid.OnCommand(CXMPWnd::IdCopy);
    // In row order: the schema row (no path, no value) above its property.
    EXPECT_EQ(Clipboard(), u"http://purl.org/dc/elements/1.1/\r\n"
                           u"http://purl.org/dc/elements/1.1/dc:format\timage/jpeg\r\n"_qs);
    // Nothing selected: the clipboard keeps what it had.
    QApplication::clipboard()->setText(u"kept"_qs);
    // Clearing the selection leaves the current row alone, so this also shows that both copies
    // work from the selection.
    View().clearSelection();
    grid.OnCommand(CXMPWnd::IdCopy);
    grid.OnCommand(CXMPWnd::IdCopyAsVariable);
    EXPECT_EQ(Clipboard(), u"kept");
}

TEST_F(XMPWndCommandsTest, CopyAsVariableNamesALanguageItemByItsQualifierPath) {
    const int32_t row = RowOf(DC, "dc:title[2]");
    const SXMPGridRow* record = grid.FindRowRecord(row);
    ASSERT_NE(record, nullptr);
    View().clearSelection();
    AddToSelection(row);
    grid.OnCommand(CXMPWnd::IdCopyAsVariable);
    EXPECT_EQ(Clipboard(), u"{Image.XMP.http://purl.org/dc/elements/1.1/"_qs +
                               QString::fromStdString(record->varPath) + u"}\r\n"_qs);
    // The comparison above takes the path from the row record and would hold for whatever text is
    // in it. This check pins the ending, so the item is named by its language qualifier and not by
    // its index.
    EXPECT_TRUE(Clipboard().endsWith(u"xml:lang}\r\n"_qs)) << Clipboard().toStdString();
}

TEST_F(XMPWndCommandsTest, WhileEditingCopyAndSelectAllAreTheEditors) {
    ASSERT_TRUE(StartEditing(RowOf(OUT, "out:Note")));
    // The start counts from 0: from "plain", three characters starting at 1 are "lai".
    grid.SetEditSelStart(1);
    grid.SetEditSelLength(3);
    grid.OnCommand(CXMPWnd::IdCopy);
    EXPECT_EQ(Clipboard(), u"lai");
    // Copy as Variable does nothing while the editor is open.
    grid.OnCommand(CXMPWnd::IdCopyAsVariable);
    EXPECT_EQ(Clipboard(), u"lai");
    grid.OnCommand(CXMPWnd::IdSelectAll);
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->selectedText(), u"plain");
    // Select All was taken by the editor, so not even the first data row became selected.
    EXPECT_FALSE(grid.IsSelected(1));
    // The editor has to be closed first, or the next Select All would go to its text again.
    QTest::keyClick(line, Qt::Key_Escape);
    // Without an editor every data row is selected.
    grid.OnCommand(CXMPWnd::IdSelectAll);
    for (int32_t row = 1; row < grid.Rows(); ++row)
        EXPECT_TRUE(grid.IsSelected(row)) << row;
}

TEST_F(XMPWndCommandsTest, TabHomeAndEndMoveToTheirRowsInTheValueColumn) {
    struct Case {
        int16_t key;
        int32_t from;
        int32_t to;
    };
    const int32_t last = grid.Rows() - 1;
    // Tab leaves the last row for row 0 but stays put on row 3, Home goes to the first data row
    // and End to the last.
    const Case cases[] = {
        {9, last, 0},
        {9, 3, 3},
        {36, last, 1},
        {35, 2, last},
    };
    for (const Case& c : cases) {
        // Each case starts in column 0, so ending in column 1 is the work of the key.
        MakeCurrent(c.from, 0);
        int16_t key = c.key;
        grid.KeyDownFG(&key, 0);
        // The key is passed by pointer and could be cleared by the handler; it has to come back
        // unchanged.
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(grid.Row(), c.to) << c.key;
        EXPECT_EQ(grid.Col(), 1) << c.key;
    }
    // Through the view, and Tab stays in the grid.
    MakeCurrent(2, 0);
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_End);
    EXPECT_EQ(grid.Row(), last);
    QTest::keyClick(&View(), Qt::Key_Home);
    EXPECT_EQ(grid.Row(), 1);
    QTest::keyClick(&View(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &View());
}

TEST_F(XMPWndCommandsTest, ARightClickShowsTheMenuAtThePointUnlessAnEditorIsOpen) {
    const int32_t row = RowOf(OUT, "out:Note");
    const QPoint at = CellCentre(row, 0);
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, at);
    // The left click shows that selecting a row brings up no menu, so the one counted below
    // belongs to the right button.
    EXPECT_TRUE(menus.empty());
    QTest::mousePress(View().viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(View().viewport(), Qt::RightButton, {}, at);
    ASSERT_EQ(menus.size(), 1U);
    EXPECT_EQ(menus[0].name, u"menu20023");
    const QPoint expected = View().viewport()->mapToGlobal(at);
    // Twips back to pixels may lose a pixel.
    EXPECT_LE((menus[0].screen - expected).manhattanLength(), 2);
    EXPECT_EQ(menus[0].entries,
              (std::vector<QString>{u"&Edit\tF2"_qs, u"Copy\tCtrl+C"_qs, u"Copy as &Variable\tCtrl+U"_qs,
                                    u"&Paste\tCtrl+V"_qs, QString(), u"&Thesaurus...\tCtrl+T"_qs,
                                    u"&Add Property...\tIns"_qs,
                                    u"Add &Language Alternative...\tCtrl+L"_qs, QString(),
                                    u"&Delete\tDel"_qs, QString(), u"Select A&ll\tCtrl+A"_qs}));
    ASSERT_TRUE(StartEditing(row));
    // Starts at 1, so the 0 expected below has to be written by the handler.
    int32_t cancel = 1;
    grid.BeforeMouseDownFG(2, 0, 100.0F, 100.0F, &cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(menus.size(), 1U);
}

TEST_F(XMPWndCommandsTest, PasteOpensTheEditorWithTheClipboardsFirstLine) {
    QApplication::clipboard()->setText(u"Blue\r\nignored"_qs);
    const int32_t row = RowOf(BASIC, "xmp:Label");
    MakeCurrent(row, 0);
    // Paste only fills the editor. The property is written when Return commits it, which is why
    // the data is checked after that.
    grid.OnCommand(CXMPWnd::IdPaste);
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.EditText(), u"Blue");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets work queued by the commit run before the data is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Field(BASIC, "xmp:Label"), "Blue");
    // A row that may not be edited ignores it.
    MakeCurrent(RowOf(DC, "dc:format"), 0);
    grid.OnCommand(CXMPWnd::IdPaste);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Field(DC, "dc:format"), "image/jpeg");
}

TEST_F(XMPWndCommandsTest, AddPropertyMakesTheNewPropertyCurrent) {
    // Runs on the dialog the command opens, so it has to be set beforehand. Casting to a reference
    // throws if some other dialog appears. Only the name is filled in, and the property is still
    // stored with the text "Value".
    answer = [](QDialog& dialog) {
        auto& add = dynamic_cast<CDlgXMPAddElement&>(dialog);
        add.NameEdit()->setText(u"dc:coverage"_qs);
        add.accept();
    };
    MakeCurrent(RowOf(DC, "dc:format"), 0);
    grid.OnCommand(CXMPWnd::IdAddProperty);
    EXPECT_EQ(Field(DC, "dc:coverage"), "Value");
    // The row is looked up after the command, since the added property may have shifted the rows.
    EXPECT_EQ(grid.Row(), RowOf(DC, "dc:coverage"));
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_TRUE(grid.ModifiedFlag());
}

TEST_F(XMPWndCommandsTest, ThePrivateMessageIsAnsweredWithZeroAndCommandsArriveAsMessages) {
    const QPointer<QObject> target(&grid);
    EXPECT_EQ(KSWindowMessageEvent::Send(target, CXMPWnd::kPrivateMessage, 5, 7), 0);
    View().clearSelection();
    // The command id travels as the first message parameter. A reply of 0 alone would not prove
    // that the command ran, so the selection is cleared before and the last row checked after.
    EXPECT_EQ(KSWindowMessageEvent::Send(target, CTQGUIMessages::Command(), CXMPWnd::IdSelectAll, 0), 0);
    EXPECT_TRUE(grid.IsSelected(grid.Rows() - 1));
}

} // namespace
