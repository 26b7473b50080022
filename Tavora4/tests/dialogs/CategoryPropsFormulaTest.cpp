// The category properties dialog's formula tool bar: what each command puts into the
// formula, and where the caret ends.
#include "CategoryPropsFixture.h"

#include "TQFolder.h"
#include "TQURI.h"

namespace {

using Dlg = CDlgCategoryProps;

// Each row sets text and caret, runs one command and compares both afterwards. One dialog serves
// all rows because SetFormula replaces the whole text.
TEST_F(CategoryPropsTest, OperatorsGoInAtTheCaretWithOneSeparatingBlank) {
    // A caret of -1 stands for the end. "A" is three characters long, so a blank and OR bring the
    // caret to 6. After a blank or a line break no further blank is added, and parentheses leave
    // the caret between them, as in 1 for an empty formula. No blank is put behind the operator,
    // hence ORx.
    const struct {
        const char* before;
        int caret;
        uint32_t command;
        const char* after;
        int caretAfter;
    } cases[] = {
        {"\"A\"", -1, Dlg::CmdOr, "\"A\" OR", 6},
        {"", -1, Dlg::CmdAnd, "AND", 3},
        {"", -1, Dlg::CmdParentheses, "()", 1},
        {"\"A\" ", -1, Dlg::CmdNot, "\"A\" NOT", 7},
        {"\"A\"\n", -1, Dlg::CmdOr, "\"A\"\nOR", 6},
        {"\"A\" \"B\"", 3, Dlg::CmdAnd, "\"A\" AND \"B\"", 7},
        {"\"A\" AND", -1, Dlg::CmdParentheses, "\"A\" AND ()", 9},
        {"x", 0, Dlg::CmdOr, "ORx", 2},
    };
    auto dialog = Open(m_plain);
    for (const auto& c : cases) {
        SetFormula(*dialog, QString::fromUtf8(c.before), c.caret);
        dialog->OnCommand(c.command);
        EXPECT_EQ(Formula(*dialog).toPlainText(), QString::fromUtf8(c.after)) << c.before;
        EXPECT_EQ(Caret(*dialog), c.caretAfter) << c.before;
    }
}

TEST_F(CategoryPropsTest, InsertionKeepsTheSelection) {
    auto dialog = Open(m_plain);
    SetFormula(*dialog, u"\"A\" \"B\""_qs, 4);
    QTextCursor cursor = Formula(*dialog).textCursor();
    // The text is seven characters long, and anchor 4 with position 7 selects "B". The operator
    // goes in at the start of the selection, where a blank already stands, and the selected term
    // must survive instead of being replaced.
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    Formula(*dialog).setTextCursor(cursor);
    dialog->OnCommand(Dlg::CmdOr);
    EXPECT_EQ(Formula(*dialog).toPlainText(), u"\"A\" OR\"B\""_qs);
}

TEST_F(CategoryPropsTest, PickersInsertQuotedTerms) {
    auto dialog = Open(m_plain);
    CTQFolder folder;
    ASSERT_EQ(m_engine.GetFolder(m_folder, folder), TQErr::Ok);
    // The expected term names the folder by its URI followed by media id and serial in angle
    // brackets, built from the engine's record so that the test holds no fixed path.
    const QString address = folder.URI().AsString() + u"<%1.%2>"_qs.arg(folder.MediaID(), folder.MediaSerial());
    // The formula ends without a blank, so the picked term must bring its own. A nested category
    // is inserted with its full path, Trips.Beach.
    SetFormula(*dialog, u"\"Holiday\" AND"_qs);
    dialog->pickedGroup = m_beach;
    dialog->OnCommand(Dlg::CmdCategory);
    EXPECT_EQ(Formula(*dialog).toPlainText(), u"\"Holiday\" AND \"Trips.Beach\""_qs);
    EXPECT_TRUE(Formula(*dialog).hasFocus());

    const struct {
        bool subFolders;
        QString term;
    } folders[] = {{true, u"\"RFolder@"_qs + address + u'"'}, {false, u"\"Folder@"_qs + address + u'"'}};
    for (const auto& c : folders) {
        SetFormula(*dialog, QString());
        // OnCommand is called directly, so the folder command runs although HasFolderPicker still
        // answers false.
        dialog->pickedFolder = m_folder;
        dialog->pickedSubFolders = c.subFolders;
        dialog->OnCommand(Dlg::CmdFolder);
        EXPECT_EQ(Formula(*dialog).toPlainText(), c.term);
    }
    SetFormula(*dialog, QString());
    dialog->pickedSelection = m_selection;
    dialog->OnCommand(Dlg::CmdPersSel);
    EXPECT_EQ(Formula(*dialog).toPlainText(), u"\"PersSel@Best of\""_qs);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(CategoryPropsTest, PickedObjectsThatCannotBeReadShowTheirMessage) {
    auto dialog = Open(m_plain);
    SetFormula(*dialog, u"\"A\""_qs);
    // The picks themselves succeed because the ids are not 0; it is the reading of the picked
    // object afterwards that fails.
    dialog->pickedGroup = 4242;
    dialog->OnCommand(Dlg::CmdCategory);
    dialog->pickedFolder = 4243;
    dialog->OnCommand(Dlg::CmdFolder);
    dialog->pickedSelection = 4244;
    dialog->OnCommand(Dlg::CmdPersSel);
    ASSERT_EQ(m_boxes.size(), 3u);
    EXPECT_EQ(m_boxes[0].helpId, Dlg::EngineMessageHelp);
    for (const SShownBox& box : m_boxes) {
        EXPECT_EQ(box.style, MB_OK | MB_ICONERROR);
        EXPECT_FALSE(box.text.isEmpty());
    }
    // The folder's box carries the engine's code as its help id, whereas the category's box
    // carries EngineMessageHelp.
    EXPECT_EQ(m_boxes[1].helpId, TQErr::NotFound);
    EXPECT_EQ(Formula(*dialog).toPlainText(), u"\"A\""_qs);
}

TEST_F(CategoryPropsTest, FormulaHelpShowsTheSampleTable) {
    QString shown;
    // The runner replaces the modal prompt, so the text can be taken without a window waiting for
    // input.
    const CDlgPrompt::Runner previous = CDlgPrompt::SetRunner([&shown](CDlgPrompt& prompt) {
        shown = prompt.GetText();
        return IDOK;
    });
    auto dialog = Open(m_plain);
    dialog->OnCommand(Dlg::CmdFormulaHelp);
    // Put back before the checks, because the runner is shared by all prompts and holds a
    // reference to a local of this test.
    CDlgPrompt::SetRunner(previous);
    for (const char* part : {"Arial", "9pt", "Category Expressions", "Special Formulas", "@Unassigned",
                             "CatNoRecurse@A", "#0000ff", "only once"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(part))) << part;
}

TEST_F(CategoryPropsTest, ToolBarTipsAreTheProgramsTexts) {
    auto dialog = Open(m_plain);
    CTQToolBar* bar = dialog->ToolBar();
    const std::pair<uint32_t, const char*> tips[] = {
        {Dlg::CmdOr, "Combine via OR (either A or B) "}, {Dlg::CmdCategory, "Insert a category"},
        {Dlg::CmdPersSel, "Insert a persistent result set"}, {Dlg::CmdFormulaHelp, "Show Sample Expressions"},
    };
    for (const auto& [id, tip] : tips)
        EXPECT_EQ(bar->actions().value(bar->CommandToIndex(id))->toolTip(), QString::fromUtf8(tip));
    // Index 4 places the separator behind the first four buttons.
    EXPECT_TRUE(bar->actions().value(4)->isSeparator());
    // Every button shows a picture of its own.
    std::vector<QImage> pictures;
    // Separators have no picture, which leaves eight of the bar's nine actions.
    for (QAction* action : bar->actions())
        if (!action->isSeparator())
            pictures.push_back(action->icon().pixmap(Dlg::ButtonWidth, Dlg::ButtonHeight).toImage());
    ASSERT_EQ(pictures.size(), 8u);
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_FALSE(pictures[i].isNull()) << i;
        // Comparing with the earlier pictures alone covers each pair once.
        for (size_t k = 0; k < i; ++k)
            EXPECT_NE(pictures[i], pictures[k]) << i << " " << k;
    }
}

} // namespace
