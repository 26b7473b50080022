// The category properties dialog's OK: checks, questions, the record written and the
// category recomputed, and what a refused OK leaves for the next one.
#include "CategoryPropsFixture.h"

namespace {

using Dlg = CDlgCategoryProps;

// Flags that must be gone from a category once it has become data-driven.
constexpr uint32_t DataDrivenClear =
    Dlg::FlagColorCoding | CTQGroup::GroupExclusive | CTQGroup::GroupExclusiveInParent | CTQGroup::GroupOwnFilesOnly;

TEST_F(CategoryPropsTest, ShortcodesAreUpperCasedCheckedAndUnique) {
    // The rows build on each other, since all of them edit the same category. The accented letter
    // shows that upper-casing reaches beyond ASCII, the small x collides with the stored X of
    // Beach, and the empty last row has to remove the 7 that an earlier row stored.
    const struct {
        QString typed;
        uint32_t box; // 0: accepted
        QString stored;
    } cases[] = {
        {u"b"_qs, 0, u"B"_qs},
        {u"\u00e9"_qs, 0, u"\u00c9"_qs},
        {u"7"_qs, 0, u"7"_qs},
        {u"-"_qs, Dlg::InvalidShortcodeString, QString()},
        {u"x"_qs, Dlg::UsedShortcodeString, QString()},
        {QString(), 0, QString()},
    };
    for (const auto& c : cases) {
        m_boxes.clear();
        // A fresh dialog for each row, so neither result() nor the write counter carries over.
        auto dialog = Open(m_holiday);
        Line(*dialog, Dlg::IdShortcode).setText(c.typed);
        dialog->accept();
        if (c.box == 0) {
            EXPECT_EQ(dialog->result(), IDOK) << c.typed.toStdString();
            EXPECT_TRUE(m_boxes.empty()) << c.typed.toStdString();
            EXPECT_EQ(Category(m_holiday).Shortcut(), c.stored) << c.typed.toStdString();
            continue;
        }
        EXPECT_FALSE(dialog->result() == IDOK);
        ASSERT_EQ(m_boxes.size(), 1u) << c.typed.toStdString();
        EXPECT_EQ(m_boxes[0].helpId, c.box);
        EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
        // A refused shortcode must stop OK before the record is written.
        EXPECT_EQ(dialog->writes, 0);
        // The message names the category that holds the letter, with its full path.
        if (c.box == Dlg::UsedShortcodeString) {
            EXPECT_TRUE(m_boxes[0].text.contains(u"'Trips.Beach'"_qs)) << m_boxes[0].text.toStdString();
        }
    }
    // The category's own letter is no conflict.
    m_boxes.clear();
    // Beach already holds X, so the search for duplicates must leave out the category being
    // edited.
    auto own = Open(m_beach);
    Line(*own, Dlg::IdShortcode).setText(u"x"_qs);
    own->accept();
    EXPECT_EQ(own->result(), IDOK);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(CategoryPropsTest, UnreadableCategoryListKeepsTheDialogOpenWithNothingWritten) {
    auto dialog = Open(m_holiday);
    // Without the list of categories it cannot be known whether the shortcode is free, so OK must
    // stop instead of writing a possible duplicate.
    dialog->groupsFailure = TQErr::Unknown;
    Line(*dialog, Dlg::IdShortcode).setText(u"q"_qs);
    dialog->accept();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].helpId, Dlg::EngineMessageHelp);
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(dialog->writes, 0);
    EXPECT_NE(dialog->result(), IDOK);
    // The failure lasts until it is cleared here. The shortcode is not typed again, so the second
    // OK also shows that the dialog kept the user's input.
    dialog->groupsFailure = 0;
    dialog->accept();
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(Category(m_holiday).Shortcut(), u"Q"_qs);
}

TEST_F(CategoryPropsTest, FormulaCategoryIsOfferedTheSealAndWarnedOfDirectAssignments) {
    const struct {
        int answer;
        bool sealed;
    } cases[] = {{IDYES, true}, {IDNO, false}};
    for (const auto& c : cases) {
        // The Yes of the first row leaves the category sealed, and a sealed category is not
        // offered the seal again. Clearing the flags gives both rows the same start.
        SetRecord(m_holiday, [](CTQGroup& g) { g.Flags() = 0; });
        m_boxes.clear();
        // Holiday has two files assigned directly, so the question about the seal is followed by
        // the warning. The warning has no Yes/No buttons and takes nothing from this queue.
        m_answers = {c.answer};
        auto dialog = Open(m_holiday);
        SetFormula(*dialog, u"\"Trips\" OR \"Places\""_qs);
        dialog->accept();
        ASSERT_EQ(m_boxes.size(), 2u);
        EXPECT_TRUE(m_boxes[0].text.startsWith(u"This category uses a formula.\r\nTo avoid"_qs));
        EXPECT_EQ(m_boxes[0].style, MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(m_boxes[1].text.startsWith(u"This category uses a formula, but also has direct"_qs));
        EXPECT_EQ(m_boxes[1].style, MB_OK | MB_ICONWARNING);
        EXPECT_EQ(dialog->result(), IDOK);
        // Read back from the engine, because the dialog's own copy would not prove that the
        // formula was stored.
        const CTQGroup stored = Category(m_holiday);
        EXPECT_EQ(stored.IsSealed(), c.sealed);
        EXPECT_EQ(stored.Expression(&m_engine.Catalog()), u"\"Trips\" OR \"Places\""_qs);
    }
    // Sealed already: only the warning, on every OK.
    m_boxes.clear();
    // The last row answered No, so the stored category is unsealed but has a formula. Checking the
    // seal by hand makes the question needless, while the directly assigned files still bring the
    // warning.
    auto again = Open(m_holiday);
    Box(*again, Dlg::IdSeal).setChecked(true);
    again->accept();
    EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(CategoryPropsTest, FlagsAreWrittenFromTheControls) {
    SetRecord(m_plain, [](CTQGroup& g) {
        // GroupSystem and GroupSealed are both set at the start, and both are expected to be gone
        // after the seal box is unchecked.
        g.Flags() = CTQGroup::GroupSystem | CTQGroup::GroupSealed | Dlg::FlagAutoUpdate | Dlg::FlagColorCoding;
        g.Color() = 0x112233;
    });
    auto dialog = Open(m_plain);
    // Entry 1 stands for GroupExclusive and entry 2 for GroupExclusiveInParent.
    Control<QComboBox>(*dialog, Dlg::IdAction).setCurrentIndex(1);
    Box(*dialog, Dlg::IdNoRecursion).setChecked(true);
    Box(*dialog, Dlg::IdColorCoding).setChecked(false);
    Box(*dialog, Dlg::IdSeal).setChecked(false);
    dialog->pickedColor = QColor(0x44, 0x55, 0x66);
    // The button can be clicked while colour coding is off, but the colour picked then must not
    // reach the record.
    Control<QPushButton>(*dialog, Dlg::IdColor).click();
    dialog->accept();
    ASSERT_EQ(dialog->result(), IDOK);
    CTQGroup stored = Category(m_plain);
    // 0x200 is carried through; the colour stays while colour coding is off.
    EXPECT_EQ(stored.Flags(), CTQGroup::GroupExclusive | CTQGroup::GroupOwnFilesOnly | Dlg::FlagAutoUpdate);
    EXPECT_EQ(stored.Color(), 0x112233u);

    auto coded = Open(m_plain);
    Box(*coded, Dlg::IdColorCoding).setChecked(true);
    // Moves from entry 1 to entry 2, so the exclusive flag written by the first dialog has to be
    // cleared as well as the other one set.
    Control<QComboBox>(*coded, Dlg::IdAction).setCurrentIndex(2);
    coded->pickedColor = QColor(0x44, 0x55, 0x66);
    Control<QPushButton>(*coded, Dlg::IdColor).click();
    coded->accept();
    stored = Category(m_plain);
    EXPECT_EQ(stored.Flags() & (Dlg::FlagColorCoding | CTQGroup::GroupExclusive | CTQGroup::GroupExclusiveInParent),
              Dlg::FlagColorCoding | CTQGroup::GroupExclusiveInParent);
    // The stored number has red in its lowest byte: red 0x44, green 0x55 and blue 0x66 become
    // 0x665544.
    EXPECT_EQ(stored.Color(), 0x665544u);
}

TEST_F(CategoryPropsTest, NewFieldSealsWritesThenAsksWhetherToCalculateNow) {
    const struct {
        int answer;
        bool childrenCalculated;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const auto& c : cases) {
        // The category starts with flags from DataDrivenClear, as otherwise finding them clear at
        // the end would prove nothing. The answer in the name keeps the two categories apart.
        const uint32_t id = AddCategory(u"Cities %1"_qs.arg(c.answer), {}, Dlg::FlagColorCoding | CTQGroup::GroupExclusive);
        m_boxes.clear();
        auto dialog = Open(id);
        Box(*dialog, Dlg::IdAutoGroup).setChecked(true);
        // The blanks around the tag must be trimmed, as the stored tag is compared with the bare
        // one.
        Control<QComboBox>(*dialog, Dlg::IdField).setEditText(u"  "_qs + CityTag + u" "_qs);
        m_answers = {c.answer};
        dialog->accept();
        ASSERT_EQ(dialog->result(), IDOK);
        // The category becomes sealed without being asked; the single box is the question about
        // calculating.
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].helpId, Dlg::CalculateChildrenString);
        EXPECT_EQ(m_boxes[0].style, MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(m_boxes[0].text.startsWith(u"Do you want to calculate the dynamic child categories"_qs));
        const CTQGroup stored = Category(id);
        EXPECT_EQ(stored.FTITag(), CityTag);
        EXPECT_TRUE(stored.FTIPattern().isEmpty());
        EXPECT_TRUE(stored.IsSealed());
        EXPECT_EQ(stored.Flags() & DataDrivenClear, 0u);
        // The children exist either way; No leaves their files for their first use.
        ASSERT_EQ(stored.Children().size(), 3u);
        for (uint32_t child : stored.Children())
            EXPECT_EQ(Category(child).NeedsRecalc(), !c.childrenCalculated) << c.answer;
    }
}

TEST_F(CategoryPropsTest, UncheckingAutoGroupClearsTheGeneratedChildren) {
    // Gives the record substring values other than 0, so that their return to 0 can be seen. The
    // children made in SetUp are not touched by this.
    SetRecord(m_places, [](CTQGroup& g) {
        g.FTISubStrStart() = 1;
        g.FTISubStrLen() = 2;
    });
    ASSERT_EQ(Children(m_places), 3u);
    // The ids are kept from before the OK, since the stored record lists no children afterwards.
    const std::vector<uint32_t> children = Category(m_places).Children();
    auto dialog = Open(m_places);
    Box(*dialog, Dlg::IdAutoGroup).setChecked(false);
    dialog->accept();
    ASSERT_EQ(dialog->result(), IDOK);
    const CTQGroup stored = Category(m_places);
    EXPECT_TRUE(stored.FTITag().isEmpty());
    EXPECT_EQ(stored.FTISubStrStart(), 0);
    EXPECT_EQ(stored.FTISubStrLen(), 0);
    EXPECT_TRUE(stored.Children().empty());
    CTQGroup child;
    // An empty child list alone could mean that the child was merely unlinked; the failing read
    // shows that its record is gone.
    EXPECT_NE(m_engine.GetGroup(children[0], child), TQErr::Ok);
}

// A refused OK changes nothing the next OK relies on: the children are still cleared once
// the user mends the shortcode.
TEST_F(CategoryPropsTest, RefusedOkLeavesTheRecordForTheNextOk) {
    // One row fails at the check before the write, the other at the write itself. After either,
    // the dialog must still know that there are children to clear.
    const struct {
        const char* name;
        bool duplicate;
        bool failedWrite;
    } cases[] = {{"duplicate shortcode", true, false}, {"failed write", false, true}};
    for (const auto& c : cases) {
        // The OK that ends the first row removes field and children, so both are built anew for
        // the second.
        SetRecord(m_places, [](CTQGroup& g) { g.FTITag() = CityTag; });
        ASSERT_EQ(m_engine.UpdateDynamicGroups(m_places, true, true), TQErr::Ok);
        ASSERT_EQ(Children(m_places), 3u) << c.name;
        m_boxes.clear();
        auto dialog = Open(m_places);
        Box(*dialog, Dlg::IdAutoGroup).setChecked(false);
        Line(*dialog, Dlg::IdShortcode).setText(c.duplicate ? u"x"_qs : u"p"_qs);
        // Fails a single write, so the second OK reaches the engine without further preparation.
        dialog->writeFailure = c.failedWrite ? TQErr::Unknown : 0;
        dialog->accept();
        EXPECT_NE(dialog->result(), IDOK) << c.name;
        ASSERT_EQ(m_boxes.size(), 1u) << c.name;
        Line(*dialog, Dlg::IdShortcode).setText(u"p"_qs);
        dialog->accept();
        EXPECT_EQ(dialog->result(), IDOK) << c.name;
        const CTQGroup stored = Category(m_places);
        EXPECT_TRUE(stored.FTITag().isEmpty()) << c.name;
        EXPECT_TRUE(stored.Children().empty()) << c.name;
        EXPECT_EQ(stored.Shortcut(), u"P"_qs) << c.name;
        // Looks through all categories for one that still names Places as its parent, which the
        // empty child list would not reveal.
        std::vector<uint32_t> ids;
        ASSERT_EQ(m_engine.GetGroups(ids), TQErr::Ok);
        for (uint32_t id : ids)
            EXPECT_NE(Category(id).Parent(), m_places) << c.name;
    }
}

TEST_F(CategoryPropsTest, BadInputIsRefusedWithItsMessage) {
    auto dialog = Open(m_plain);
    // The open parenthesis makes the formula invalid.
    SetFormula(*dialog, u"\"Trips\" AND ("_qs);
    // With the caret at the start, a later position above 0 can only come from the dialog moving
    // it to the error.
    Formula(*dialog).moveCursor(QTextCursor::Start);
    dialog->accept();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_NE(m_boxes[0].helpId, TQErr::Ok);
    EXPECT_GT(Caret(*dialog), 0);
    EXPECT_TRUE(Formula(*dialog).hasFocus());
    EXPECT_EQ(dialog->writes, 0);
    EXPECT_TRUE(Category(m_plain).FormulaTokens().empty());

    // One value just above the range, one just below it, and one that begins with a digit but is
    // no number.
    const struct {
        int32_t id;
        const char* text;
        const char* field;
    } numbers[] = {{Dlg::IdStart, "10000", "Start"}, {Dlg::IdLength, "-1", "Length"}, {Dlg::IdStart, "1x", "Start"}};
    // The faulty formula has to go first, or OK would stop at it and never come to the numbers.
    SetFormula(*dialog, QString());
    // Auto grouping is off in this category, yet the numbers are still checked.
    Box(*dialog, Dlg::IdSubstring).setChecked(true);
    for (const auto& c : numbers) {
        m_boxes.clear();
        // Both edits get a valid value before the row spoils one of them, so the message and the
        // focus must belong to that field.
        Line(*dialog, Dlg::IdStart).setText(u"1"_qs);
        Line(*dialog, Dlg::IdLength).setText(u"1"_qs);
        Line(*dialog, c.id).setText(QString::fromUtf8(c.text));
        dialog->accept();
        ASSERT_EQ(m_boxes.size(), 1u) << c.text;
        EXPECT_EQ(m_boxes[0].text, u"Please enter an integer between 0 and 9999 for \"%1\"."_qs.arg(c.field));
        EXPECT_TRUE(Line(*dialog, c.id).hasFocus()) << c.text;
        EXPECT_EQ(dialog->writes, 0);
    }
}

TEST_F(CategoryPropsTest, LongAndStrangeTextsAreStoredWithoutHarm) {
    auto dialog = Open(m_plain);
    const QString description(100000, u'd');
    Control<QPlainTextEdit>(*dialog, Dlg::IdDescription).setPlainText(description);
    dialog->accept();
    ASSERT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(Category(m_plain).Description(), description);

    // The path contains a quote and angle brackets, the same characters that delimit the folder
    // term in a formula.
    CTQFolder odd(CTQURI(u"/ph\"o<t>s/"_qs, true), 0, 0);
    ASSERT_EQ(Core().AddFolder(odd), TQErr::Ok);
    auto strange = Open(m_plain);
    strange->pickedFolder = odd.Oid();
    SetFormula(*strange, QString());
    strange->OnCommand(Dlg::CmdFolder);
    // The address goes into the formula as it is, without any escaping.
    EXPECT_TRUE(Formula(*strange).toPlainText().startsWith(u"\"Folder@"_qs + odd.URI().AsString() + u'<'));
    // Answers the question about the seal in case the parser accepts the formula; if it refuses,
    // the answer stays unused.
    m_answers = {IDYES};
    strange->accept();
    // Whatever the parser makes of the odd address, a refused formula is not written.
    if (strange->result() != IDOK) {
        EXPECT_TRUE(Category(m_plain).FormulaTokens().empty());
    }
}

TEST_F(CategoryPropsTest, SubstringStartZeroIsStoredZeroAndReopensUnchecked) {
    auto dialog = Open(m_places);
    Box(*dialog, Dlg::IdSubstring).setChecked(true);
    Line(*dialog, Dlg::IdStart).setText(u"0"_qs);
    Line(*dialog, Dlg::IdLength).setText(u"4"_qs);
    // Answers the question whether the child categories should be calculated now.
    m_answers = {IDNO};
    dialog->accept();
    ASSERT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(Category(m_places).FTISubStrStart(), 0);
    // A 4 was typed as length, but with a start of 0 the category counts as having no substring,
    // so the reopened dialog shows 0 in both edits.
    auto again = Open(m_places);
    EXPECT_FALSE(Box(*again, Dlg::IdSubstring).isChecked());
    EXPECT_EQ(Line(*again, Dlg::IdStart).text(), u"0"_qs);
    EXPECT_EQ(Line(*again, Dlg::IdLength).text(), u"0"_qs);
}

} // namespace
