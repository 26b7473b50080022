// Editing in the XMP grid: which cells open an editor and with which values, what a
// committed edit writes, and the delete, add-language and thesaurus commands.
#include "XMPEditFixtures.h"

#include "TQCmdUI.h"
#include "editors/common/EditorBeep.h"
#include "editors/xmp/DlgAddLang.h"

#include <QComboBox>
#include <QLineEdit>

using namespace xmpedit;
using tqeditors::CDlgAddLang;
using tqeditors::CEditorBeep;

namespace {

// Opens cell editors, commits or cancels them, and compares the grid with the XMP data underneath.
// Edits run from StartEditing through TypeAndCommit to Field or Items, which read the stored
// values. Dialogs and the thesaurus are answered by the callbacks answer and choose, which have to
// be set before the command that needs them. An append or a delete can shift the rows, so row
// numbers are looked up again after such changes.
class XMPWndEditTest : public XMPEditTest {
protected:
    // The editor's entries.
    std::vector<QString> Offered() {
        // Reads the entries from the open editor's list, so it has to be called between
        // StartEditing and the commit.
        std::vector<QString> entries;
        for (int32_t i = 0; i < grid.ComboCount(); ++i)
            entries.push_back(grid.ComboItem(i));
        return entries;
    }
    std::vector<QString> Marked() {
        // Works on the list as the grid handed it over, before choose changed any marks, so it
        // tells which entries the grid itself had marked.
        std::vector<QString> marked;
        for (const CXMPWnd::SChoice& choice : offered) {
            if (choice.marked)
                marked.push_back(choice.value.Text());
        }
        return marked;
    }
};

TEST_F(XMPWndEditTest, AnEditStartsOnlyInTheValueCellOfAnEditableProperty) {
    struct Case {
        const char* what;
        int32_t row;
        int32_t col;
        bool opens;
    };
    // The cases cover both reasons for a refusal: the wrong column, as with the rating's name
    // cell, and a row whose value may not be edited, as with dc:format.
    const Case cases[] = {
        {"name cell", RowOf(BASIC, "xmp:Rating"), 0, false},
        {"schema row", SchemaRow(DC), 1, false},
        {"array row", RowOf(DC, "dc:subject", SXMPGridRow::RoleContainer), 1, false},
        {"modify date", RowOf(BASIC, "xmp:ModifyDate"), 1, false},
        {"maker note", RowOf(EXIF, "exif:MakerNote"), 1, false},
        {"dc:format", RowOf(DC, "dc:format"), 1, false},
        {"rating", RowOf(BASIC, "xmp:Rating"), 1, true},
        {"a property no row names", RowOf(OUT, "out:Note"), 1, true},
        {"bag item", RowOf(DC, "dc:subject[1]"), 1, true},
    };
    for (const Case& c : cases) {
        int32_t cancel = 0;
        // The handler is asked directly first, where a cancel still at 0 means yes. EditCell then
        // has to come to the same answer by the full route.
        grid.StartEditFG(c.row, c.col, &cancel);
        EXPECT_EQ(cancel == 0, c.opens) << c.what;
        MakeCurrent(c.row, c.col);
        grid.EditCell();
        EXPECT_EQ(grid.IsEditing(), c.opens) << c.what;
        if (grid.IsEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // A row past the end has to be refused as well, without touching a row record.
    int32_t cancel = 0;
    grid.StartEditFG(grid.Rows() + 3, 1, &cancel);
    EXPECT_EQ(cancel, 1);
    // Opening editors and leaving them with Escape does not count as a change.
    EXPECT_FALSE(grid.ModifiedFlag());
}

TEST_F(XMPWndEditTest, EditorsOfferTheFixedDescriptorAndUserLists) {
    struct Case {
        std::string schema;
        const char* path;
        QString list;
        bool typed;
    };
    // The two lists that begin with a double bar are the ones that also accept typed text. The
    // others limit the user to their entries, and an empty list gives a plain line editor.
    const Case cases[] = {
        {TIFF, "tiff:Orientation", CXMPWnd::OrientationList(), false},
        {BASIC, "xmp:Rating", CXMPWnd::RatingList(), false},
        {BASIC, "xmp:Label", CXMPWnd::LabelList(), false},
        {IPTC_CORE, "Iptc4xmpCore:CountryCode", u"||CHE|DEU"_qs, true},
        {PHOTOSHOP, "photoshop:City", u"||Zürich|Bern|Basel"_qs, true},
        {OUT, "out:Note", QString(), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartEditing(RowOf(c.schema, c.path))) << c.path;
        EXPECT_EQ(grid.ComboList(), c.list) << c.path;
        auto* combo = OpenEditor<QComboBox>();
        // The editor's type follows the list: a combo box when there is one, otherwise no combo
        // box at all.
        EXPECT_EQ(combo != nullptr, !c.list.isEmpty())
            << c.path << " " << QApplication::focusWidget()->metaObject()->className();
        if (combo) {
            EXPECT_EQ(combo->isEditable(), c.typed) << c.path;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // The caret stands behind the text.
    ASSERT_TRUE(StartEditing(RowOf(OUT, "out:Note")));
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    // "plain" has five characters, so position 5 is just behind the last one.
    EXPECT_EQ(line->cursorPosition(), 5);
}

TEST_F(XMPWndEditTest, ChosenEntriesStoreWhatTheyStandFor) {
    struct Case {
        std::string schema;
        const char* path;
        QString chosen;
        std::string stored;
    };
    // The text shown and the value stored can differ: choosing "None" for the rating writes "0".
    // The city takes its text as it is, whether listed like "Basel" or not, like "Lugano".
    const Case cases[] = {
        {TIFF, "tiff:Orientation", u"top/left (1, Normal Orientation)"_qs, "1"},
        {BASIC, "xmp:Rating", u"None"_qs, "0"},
        {BASIC, "xmp:Label", u"Red"_qs, "Red"},
        {PHOTOSHOP, "photoshop:City", u"Basel"_qs, "Basel"},
        {PHOTOSHOP, "photoshop:City", u"Lugano"_qs, "Lugano"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartEditing(RowOf(c.schema, c.path))) << c.path;
        TypeAndCommit(c.chosen);
        EXPECT_EQ(Field(c.schema, c.path), c.stored) << c.path;
        EXPECT_FALSE(grid.IsEditing());
        // The list belongs to the edit just finished; left in place, it could turn up in the next
        // cell's editor.
        EXPECT_EQ(grid.ComboList(), QString());
    }
    EXPECT_TRUE(grid.ModifiedFlag());
}

TEST_F(XMPWndEditTest, AnAddRowAppendsTheTypedOrChosenItemToItsArray) {
    ASSERT_TRUE(StartEditing(RowOf(DC, "dc:subject", SXMPGridRow::RoleAdd)));
    // The keyword list after an empty entry, and typing allowed.
    EXPECT_EQ(Offered(), (std::vector<QString>{QString(), u"sea"_qs, u"harbour"_qs, u"boat"_qs,
                                               u"zebra"_qs}));
    TypeAndCommit(u"boat"_qs);
    // Looked up again, because the first append put another item above the add-row.
    ASSERT_TRUE(StartEditing(RowOf(DC, "dc:subject", SXMPGridRow::RoleAdd)));
    TypeAndCommit(u"quay"_qs);
    // Both items go to the end, behind "red" and "harbour", in the order they were entered.
    EXPECT_EQ(Items(DC, "dc:subject"), (std::vector<std::string>{"red", "harbour", "boat", "quay"}));
    XMP_OptionBits options = 0;
    xmp.XMPMeta().GetProperty(DC.c_str(), "dc:subject", nullptr, &options);
    // Appending must not turn the bag into a sequence. The same flag is expected to be set for
    // out:Steps below.
    EXPECT_FALSE(options & kXMP_PropArrayIsOrdered);
    // A sequence keeps its order and its form.
    ASSERT_TRUE(StartEditing(RowOf(OUT, "out:Steps", SXMPGridRow::RoleAdd)));
    TypeAndCommit(u"second"_qs);
    EXPECT_EQ(Items(OUT, "out:Steps"), (std::vector<std::string>{"first", "second"}));
    xmp.XMPMeta().GetProperty(OUT.c_str(), "out:Steps", nullptr, &options);
    EXPECT_TRUE(options & kXMP_PropArrayIsOrdered);
    // The new items show after the refill.
    EXPECT_GT(RowOf(OUT, "out:Steps[2]"), 0);
}

TEST_F(XMPWndEditTest, TypingIntoAnAlternativesAddRowWritesNothingButRefills) {
    const int32_t add = RowOf(OUT, "out:Choice", SXMPGridRow::RoleAdd);
    ASSERT_TRUE(StartEditing(add));
    TypeAndCommit(u"two"_qs);
    // The typed "two" is dropped and the array keeps its single item, yet the grid still reports
    // itself as modified.
    EXPECT_EQ(Items(OUT, "out:Choice"), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(grid.ModifiedFlag());
    // The refill shows the invitation again.
    EXPECT_EQ(grid.TextMatrix(RowOf(OUT, "out:Choice", SXMPGridRow::RoleAdd), 1), CXMPWnd::AddRowText());
}

TEST_F(XMPWndEditTest, AnEditRefillsWithAliasesOnOrForANewPropertyOnly) {
    struct Case {
        bool aliases;
        bool refilled;
    };
    // Without aliases, editing an existing property updates its cell in place. With aliases shown,
    // the rows are built anew, as one value can appear in more than one of them.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        Fill(c.aliases);
        const int32_t row = RowOf(OUT, "out:Note");
        // The mark is put on the cell before the edit and does not survive a refill, which is how
        // Refilled tells the two outcomes apart.
        MarkCell(row);
        ASSERT_TRUE(StartEditing(row));
        TypeAndCommit(u"edited"_qs);
        EXPECT_EQ(Field(OUT, "out:Note"), "edited");
        EXPECT_EQ(Refilled(row), c.refilled) << c.aliases;
        // The new text and the current row have to be the same whichever way the grid was brought
        // up to date.
        EXPECT_EQ(grid.TextMatrix(row, 1), u"edited");
        EXPECT_EQ(grid.Row(), row);
    }
    // A property the data has lost since the fill is a new one: the grid refills without
    // aliases too.
    Fill(false);
    const int32_t row = RowOf(OUT, "out:Note");
    // Removes the property behind the grid's back, so its row is still there to be edited while
    // the data no longer has it.
    xmp.Remove(OUT, "out:Note");
    MarkCell(row);
    ASSERT_TRUE(StartEditing(row));
    TypeAndCommit(u"back"_qs);
    EXPECT_TRUE(Refilled(row));
}

TEST_F(XMPWndEditTest, DeletingBeepsOnContainersAndRemovesValues) {
    int beeps = 0;
    const CEditorBeep::Sound old = CEditorBeep::SetSound([&beeps] { ++beeps; });
    struct Case {
        int32_t row;
        int beeps;
        std::vector<std::string> items;
    };
    // The beep counts are running totals: the array row and the add-row raise it to 1 and 2, and
    // deleting an item leaves it at 2. The item comes last because it is the case that changes the
    // array.
    const Case cases[] = {
        {RowOf(DC, "dc:subject", SXMPGridRow::RoleContainer), 1, {"red", "harbour"}},
        {RowOf(DC, "dc:subject", SXMPGridRow::RoleAdd), 2, {"red", "harbour"}},
        {RowOf(DC, "dc:subject[1]"), 2, {"harbour"}},
    };
    for (const Case& c : cases) {
        MakeCurrent(c.row, 0);
        grid.OnCommand(CXMPWnd::IdDelete);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(Items(DC, "dc:subject"), c.items);
    }
    EXPECT_TRUE(grid.ModifiedFlag());
    // The current row number stays the same: "harbour" has moved up to be item 1 and now stands
    // where "red" was.
    EXPECT_EQ(grid.Row(), cases[2].row);
    // With an editor open Delete is the editor's.
    ASSERT_TRUE(StartEditing(RowOf(OUT, "out:Note")));
    grid.OnCommand(CXMPWnd::IdDelete);
    // The key belongs to the open editor, so the property itself must survive the command.
    EXPECT_EQ(Field(OUT, "out:Note"), "plain");
    CEditorBeep::SetSound(old);
}

TEST_F(XMPWndEditTest, AddingALanguageGoesThroughTheDialogsLanguageParts) {
    QString typed;
    // The text is captured by reference, so assigning typed later changes what the next dialog is
    // given without setting a new answer.
    answer = [&typed](QDialog& dialog) {
        auto& language = dynamic_cast<CDlgAddLang&>(dialog);
        language.LanguageList()->setEditText(typed);
        language.ValueEdit()->setText(u"Seehafen"_qs);
        language.accept();
    };
    // Double-clicking the add-row of a language alternative opens the dialog, no editor.
    typed = QString();
    EXPECT_EQ(Items(DC, "dc:title"), (std::vector<std::string>{"Harbour", "Hafen"}));
    const int32_t add = RowOf(DC, "dc:title", SXMPGridRow::RoleAdd);
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, CellCentre(add, 1));
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, CellCentre(add, 1));
    // The dialog came up once and was accepted, but with no language given the title keeps its two
    // texts and the grid stays unmodified.
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Items(DC, "dc:title"), (std::vector<std::string>{"Harbour", "Hafen"}));
    EXPECT_FALSE(grid.ModifiedFlag());
    // de-CH replaces the Swiss text; a new regional language is added.
    typed = u"de-CH"_qs;
    MakeCurrent(RowOf(DC, "dc:title[2]"));
    grid.OnCommand(CXMPWnd::IdAddLanguage);
    // The array still has two items, so the Swiss text was replaced where it stood and not added
    // as a third.
    EXPECT_EQ(Items(DC, "dc:title"), (std::vector<std::string>{"Harbour", "Seehafen"}));
    std::string actual, text;
    // Asks for de-CH with de as the fallback. The language returned shows that the exact tag was
    // matched and that the new text did not end up under another one.
    ASSERT_TRUE(xmp.XMPMeta().GetLocalizedText(DC.c_str(), "dc:title", "de", "de-CH", &actual, &text, nullptr));
    EXPECT_EQ(actual, "de-CH");
    EXPECT_EQ(text, "Seehafen");
    EXPECT_TRUE(grid.ModifiedFlag());
    EXPECT_EQ(dialogs, 2);
}

TEST_F(XMPWndEditTest, TheThesaurusMarksTheItemsAndStoresTheChoiceSorted) {
    struct Case {
        int autoSort;
        bool synonyms;
        std::vector<std::string> items;
    };
    // Sorting puts the old, chosen and synonym items in one alphabetical row, with "ocean" and
    // "ship" coming from the synonyms. Without sorting the items follow the offered list: "sea",
    // "harbour" and "boat", then "red", which the user list lacks.
    const Case cases[] = {
        {1, true, {"boat", "harbour", "ocean", "red", "sea", "ship"}},
        {0, false, {"sea", "harbour", "boat", "red"}},
    };
    for (const Case& c : cases) {
        // The packet is loaded again for each case, so both start from "red" and "harbour" and not
        // from the result of the case before.
        xmpgrid::Load(xmp, kEditable);
        xmp.XMPMeta().SetProperty(DC.c_str(), "dc:title[2]", "Hafen");
        Fill(false);
        CTQProfile::WriteInt(u"Settings\\XMP"_qs, u"AutoSort"_qs, c.autoSort);
        choose = [&c](QList<CXMPWnd::SChoice>& entries, bool& addSynonyms) {
            // Marks are only added. "harbour" and "red" stay in the result because the grid had
            // marked them already.
            for (CXMPWnd::SChoice& entry : entries) {
                if (entry.value.Text() == u"sea" || entry.value.Text() == u"boat")
                    entry.marked = true;
            }
            addSynonyms = c.synonyms;
        };
        MakeCurrent(RowOf(DC, "dc:subject[1]"));
        grid.OnCommand(CXMPWnd::IdThesaurus);
        EXPECT_EQ(chosenDataset, 25U);
        // The user list in its order, then the items it lacks, marked.
        ASSERT_EQ(offered.size(), 5);
        EXPECT_EQ(offered[4].value.Text(), u"red");
        EXPECT_EQ(Items(DC, "dc:subject"), c.items) << c.autoSort;
        XMP_OptionBits options = 0;
        xmp.XMPMeta().GetProperty(DC.c_str(), "dc:subject", nullptr, &options);
        // Comparing all the form bits at once shows that the rewritten array is still a plain bag,
        // neither ordered nor a set of alternatives.
        EXPECT_EQ(options & kXMP_PropArrayFormMask, XMP_OptionBits(kXMP_PropValueIsArray));
        // The index of the last item equals the item count, for example dc:subject[6] in the first
        // case, so finding its row shows that the grid was refilled to the end.
        EXPECT_GT(RowOf(DC, "dc:subject[" + std::to_string(c.items.size()) + "]"), 0);
    }
    // The marks are those of the second case, in list order. "sea" and "boat" are missing because
    // choose marked them only afterwards.
    EXPECT_EQ(Marked(), (std::vector<QString>{u"harbour"_qs, u"red"_qs}));
}

TEST_F(XMPWndEditTest, AFailedAppendPutsTheItemsBackAndCancelKeepsThem) {
    choose = [](QList<CXMPWnd::SChoice>& entries, bool&) {
        for (CXMPWnd::SChoice& entry : entries)
            entry.marked = true;
    };
    // The third append is made to fail, so two of the five marked entries are already written by
    // then and have to be undone.
    grid.failAt = 3;
    MakeCurrent(RowOf(DC, "dc:subject", SXMPGridRow::RoleAdd));
    grid.OnCommand(CXMPWnd::IdThesaurus);
    // The count includes the failed call. It stops at 3, so no further entry is tried after the
    // failure.
    EXPECT_EQ(grid.appends, 3);
    EXPECT_EQ(Items(DC, "dc:subject"), (std::vector<std::string>{"red", "harbour"}));
    EXPECT_GT(RowOf(DC, "dc:subject[2]"), 0);
    // With no choose set, the thesaurus counts as cancelled. The forced failure is switched off
    // too, so the unchanged items below are due to the cancel alone.
    choose = nullptr;
    grid.failAt = 0;
    grid.OnCommand(CXMPWnd::IdThesaurus);
    EXPECT_EQ(Items(DC, "dc:subject"), (std::vector<std::string>{"red", "harbour"}));
}

TEST_F(XMPWndEditTest, TheThesaurusOnASimplePropertyStoresTheFirstChosenEntry) {
    // Marks every entry although the property holds a single value, so the test shows which one
    // wins: "Zürich", the first of the list.
    choose = [](QList<CXMPWnd::SChoice>& entries, bool&) {
        for (CXMPWnd::SChoice& entry : entries)
            entry.marked = true;
    };
    MakeCurrent(RowOf(PHOTOSHOP, "photoshop:City"));
    grid.OnCommand(CXMPWnd::IdThesaurus);
    EXPECT_EQ(chosenDataset, 90U);
    // The value is marked in the list, not added to it.
    EXPECT_EQ(offered.size(), 3);
    // Only the stored value had been marked by the grid when it offered the list.
    EXPECT_EQ(Marked(), (std::vector<QString>{u"Bern"_qs}));
    EXPECT_EQ(Field(PHOTOSHOP, "photoshop:City"), "Zürich");
    choose = [](QList<CXMPWnd::SChoice>& entries, bool&) {
        // Index 2 is "Basel", the third entry. Clearing the other marks matters, as an earlier
        // marked entry would be stored instead.
        for (qsizetype i = 0; i < entries.size(); ++i)
            entries[i].marked = i == 2;
    };
    grid.OnCommand(CXMPWnd::IdThesaurus);
    EXPECT_EQ(Field(PHOTOSHOP, "photoshop:City"), "Basel");
    EXPECT_TRUE(grid.ModifiedFlag());
}

} // namespace
