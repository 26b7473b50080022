// The category properties dialog as it opens and as its enabling rules keep it.
#include "CategoryPropsFixture.h"

namespace {

using Dlg = CDlgCategoryProps;

TEST_F(CategoryPropsTest, OpeningShowsTheRecord) {
    // Flags and description are written to the engine before the dialog is built, so what the
    // controls show must have come from the stored record.
    SetRecord(m_beach, [](CTQGroup& g) {
        g.Description() = u"Sand and sea"_qs;
        g.Flags() = CTQGroup::GroupExclusiveInParent | CTQGroup::GroupOwnFilesOnly | Dlg::FlagAutoUpdate;
    });
    const QString apple = u"http://ns.example/x/1.0/x:apple"_qs;
    const QString banana = u"http://ns.example/x/1.0/x:Banana"_qs;
    // Each tag is set on two files, so a list built per file would show it twice.
    for (const QString& tag : {apple, banana})
        for (uint32_t file : {m_files[0], m_files[1]})
            ASSERT_EQ(Core().XMPDB()->FTISetU(file, tag, u"v"_qs, QString()), 0);
    auto dialog = Open(m_beach);
    ASSERT_FALSE(dialog->IsEndedAtOpening());
    EXPECT_EQ(dialog->windowTitle(), u"Properties for 'Beach'"_qs);
    EXPECT_EQ(Control<QPlainTextEdit>(*dialog, Dlg::IdDescription).toPlainText(), u"Sand and sea"_qs);
    EXPECT_EQ(Control<QComboBox>(*dialog, Dlg::IdAction).currentIndex(), 2);
    EXPECT_TRUE(Box(*dialog, Dlg::IdNoRecursion).isChecked());
    EXPECT_TRUE(Box(*dialog, Dlg::IdAutoUpdate).isChecked());
    EXPECT_EQ(Line(*dialog, Dlg::IdShortcode).text(), u"X"_qs);
    EXPECT_FALSE(Box(*dialog, Dlg::IdAutoGroup).isChecked());
    // The XMP field list holds each tag of the index once, sorted without regard to case.
    QComboBox& fields = Control<QComboBox>(*dialog, Dlg::IdField);
    QStringList listed;
    for (int i = 0; i < fields.count(); ++i)
        listed.push_back(fields.itemText(i));
    // By code units the capitals B and C would come before the small a; folding case puts apple
    // first.
    EXPECT_EQ(listed, QStringList({apple, banana, CityTag}));
    // The tool bar sits in the placeholder's rectangle, flush right and bottom.
    const QRect place = Control<QLabel>(*dialog, Dlg::IdPlaceholder).geometry();
    const QRect rebar = dialog->Rebar()->geometry();
    EXPECT_EQ(rebar.right(), place.right());
    EXPECT_EQ(rebar.bottom(), place.bottom());
    // Eight commands and one separator.
    EXPECT_EQ(dialog->ToolBar()->GetCount(), 9);
    // Rendering the whole dialog once also runs the painting code of its controls.
    EXPECT_FALSE(dialog->grab().isNull());
}

// The list's order folds case (non-ASCII names too), names that fold alike keep their
// code-unit order, array items collapse into one pattern; the index's own order is kept
// when it is already the list's, and mended when it is not (in several places).
TEST_F(CategoryPropsTest, FieldListIsSortedWithoutRegardToCaseAndFindsTheCategorysField) {
    const QString x = u"http://ns.example/x/1.0/x:"_qs;
    // An assertion that fails in here leaves the lambda, not the test.
    const auto addTags = [&](std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names)
            ASSERT_EQ(Core().XMPDB()->FTISetU(m_files[3], x + QString::fromUtf16(name), u"v"_qs, QString()), 0);
    };
    const auto listed = [](QWidget& dialog) {
        QComboBox& fields = Control<QComboBox>(dialog, Dlg::IdField);
        QStringList names;
        for (int i = 0; i < fields.count(); ++i)
            names.push_back(fields.itemText(i));
        return names;
    };
    // These names reach the list in an order that needs no mending: Cat, City, Dog. The two array
    // items share the single pattern Dog%.
    addTags({u"Cat", u"Dog[1]", u"Dog[2]"});
    // The temporary dialog lives until the end of the full expression, so the list can be read
    // from it without keeping a variable.
    EXPECT_EQ(listed(*Open(m_plain)), QStringList({x + u"Cat"_qs, CityTag, x + u"Dog%"_qs}));

    addTags({u"zeta", u"\u00e9clair", u"apple", u"\u00c9clair", u"Apple", u"Banana", u"\u00d1u", u"\u00e0pple"});
    const QStringList all = listed(*Open(m_plain));
    // Letters are compared by their folded code units, not by the rules of a language. So zeta (z
    // is 0x7A) comes before à (0xE0), then é (0xE9) and ñ (0xF1). Apple and apple fold alike, and
    // the capital comes first because 0x41 is less than 0x61; the same holds for the two forms of
    // éclair.
    const QStringList names = {u"Apple"_qs, u"apple"_qs, u"Banana"_qs, u"Cat"_qs, u"City"_qs, u"Dog%"_qs,
                               u"zeta"_qs, u"\u00e0pple"_qs, u"\u00c9clair"_qs, u"\u00e9clair"_qs, u"\u00d1u"_qs};
    QStringList expected;
    for (const QString& name : names)
        expected.push_back(x + name);
    EXPECT_EQ(all, expected);

    // Rows are positions in the names above. The search respects case although the sorting does
    // not: Apple is row 0 and apple row 1, while dog% matches nothing even though Dog% is listed.
    const struct {
        QString tag;
        int row; // -1: not in the list, shown in the edit
    } cases[] = {
        {x + u"apple"_qs, 1}, {x + u"Apple"_qs, 0}, {x + u"\u00e9clair"_qs, 9}, {x + u"Dog%"_qs, 5},
        {x + u"dog%"_qs, -1}, {x + u"Nothing"_qs, -1},
    };
    for (const auto& c : cases) {
        // Changes just the tag in the record; the generated children are left as they are, since
        // the opening is what matters here.
        SetRecord(m_places, [&](CTQGroup& g) { g.FTITag() = c.tag; });
        // The rules have run when the opening ends, before any event.
        auto dialog = std::make_unique<TestCategoryProps>(m_places, &m_engine);
        dialog->OnInitDialog();
        QComboBox& fields = Control<QComboBox>(*dialog, Dlg::IdField);
        EXPECT_TRUE(fields.isEnabled()) << c.tag.toStdString();
        EXPECT_FALSE(Formula(*dialog).isEnabled()) << c.tag.toStdString();
        // Holds for unlisted tags too, so opening the dialog and pressing OK does not lose a field
        // that the index lacks.
        EXPECT_EQ(fields.currentText(), c.tag);
        if (c.row >= 0)
            EXPECT_EQ(fields.currentIndex(), c.row) << c.tag.toStdString();
        else
            EXPECT_EQ(fields.findText(c.tag), -1) << c.tag.toStdString();
    }
}

// The bar's pictures are the same in every dialog that opens, however often.
TEST_F(CategoryPropsTest, FormulaToolBarLooksTheSameAtEveryOpening) {
    auto first = Open(m_plain);
    // Taken as an image of its own, so it can still be compared when the dialog is gone.
    const QImage shown = first->ToolBar()->grab().toImage();
    QAction* orButton = first->ToolBar()->actions().value(0);
    ASSERT_NE(orButton, nullptr);
    EXPECT_FALSE(orButton->icon().pixmap(QSize(Dlg::ButtonWidth, Dlg::ButtonHeight)).isNull());
    // Destroys the first dialog before the next one opens, so later bars cannot lean on pictures
    // it owned. The pointer orButton is invalid from here on.
    first.reset();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Open(m_plain)->ToolBar()->grab().toImage(), shown) << i;
}

TEST_F(CategoryPropsTest, OpeningReadsActionAndNoRecursionFromTheFlags) {
    // If both exclusive flags are set, GroupExclusive wins and entry 1 is shown. GroupOwnFilesOnly
    // checks the box in a category without a formula, but not in one that has a formula.
    const struct {
        uint32_t flags;
        const char* formula;
        int action;
        bool noRecursion;
    } cases[] = {
        {CTQGroup::GroupExclusive, "", 1, false},
        {CTQGroup::GroupExclusiveInParent, "", 2, false},
        {CTQGroup::GroupExclusive | CTQGroup::GroupExclusiveInParent, "", 1, false},
        {CTQGroup::GroupOwnFilesOnly, "", 0, true},
        {CTQGroup::GroupOwnFilesOnly, "\"Trips\"", 0, false},
    };
    for (const auto& c : cases) {
        SetRecord(m_plain, [&](CTQGroup& g) {
            g.Flags() = c.flags;
            // Rows with an empty text set an empty formula, so each row states the whole condition
            // it tests.
            EXPECT_EQ(g.SetExpression(&m_engine.Catalog(), QString::fromUtf8(c.formula)).Code, TQErr::Ok);
        });
        auto dialog = Open(m_plain);
        EXPECT_EQ(Control<QComboBox>(*dialog, Dlg::IdAction).currentIndex(), c.action) << c.flags;
        EXPECT_EQ(Box(*dialog, Dlg::IdNoRecursion).isChecked(), c.noRecursion) << c.flags << c.formula;
    }
}

TEST_F(CategoryPropsTest, OpeningEndsWithCancelAndShowsNothing) {
    auto unreadable = std::make_unique<TestCategoryProps>(4242, &m_engine);
    // Calls exec instead of the Open helper, because the result and the fact that no window
    // appears are what is tested. The id belongs to no category, so the record cannot be read.
    EXPECT_EQ(unreadable->exec(), IDCANCEL);
    EXPECT_FALSE(unreadable->isVisible());
    auto noBar = std::make_unique<TestCategoryProps>(m_beach, &m_engine);
    // Setting this after construction is early enough, because the tool bar is made during the
    // opening and not in the constructor.
    noBar->noToolBar = true;
    EXPECT_EQ(noBar->exec(), IDCANCEL);
    EXPECT_FALSE(noBar->isVisible());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(CategoryPropsTest, DataDrivenRootOpensWithItsDefinition) {
    // A start other than 0 is what lets the substring box come up checked.
    SetRecord(m_places, [](CTQGroup& g) {
        g.FTISubStrStart() = 2;
        g.FTISubStrLen() = 3;
        g.FTIFlags() = 1;
    });
    auto dialog = Open(m_places);
    EXPECT_TRUE(Box(*dialog, Dlg::IdAutoGroup).isChecked());
    EXPECT_EQ(Control<QComboBox>(*dialog, Dlg::IdField).currentText(), CityTag);
    EXPECT_TRUE(Box(*dialog, Dlg::IdSubstring).isChecked());
    EXPECT_EQ(Line(*dialog, Dlg::IdStart).text(), u"2"_qs);
    EXPECT_EQ(Line(*dialog, Dlg::IdLength).text(), u"3"_qs);
    // Follows from the 1 written to FTIFlags above.
    EXPECT_TRUE(Box(*dialog, Dlg::IdNumeric).isChecked());
    // Expected to be checked although this test sets no seal flag itself.
    EXPECT_TRUE(Box(*dialog, Dlg::IdSeal).isChecked());
}

TEST_F(CategoryPropsTest, EnablingFollowsAutoGroupFormulaSubstringAndFocus) {
    auto dialog = Open(m_plain);
    // Runs through all combinations of four conditions, one bit each. Case 5, binary 0101, means
    // auto group and substring on, with no formula and the focus elsewhere.
    for (int bits = 0; bits < 16; ++bits) {
        const bool autoGroup = bits & 1;
        const bool formula = bits & 2;
        const bool substring = bits & 4;
        const bool focus = bits & 8;
        // Auto group may still be on from the case before, and then the formula edit is disabled
        // and cannot take the focus. It is switched off first and set to the case's value last.
        Box(*dialog, Dlg::IdAutoGroup).setChecked(false);
        SetFormula(*dialog, formula ? u"\"Trips\""_qs : QString());
        Box(*dialog, Dlg::IdSubstring).setChecked(substring);
        // SetFormula has just focused the formula edit, so the focus has to be moved away for the
        // cases without it.
        if (!focus)
            Control<QPlainTextEdit>(*dialog, Dlg::IdDescription).setFocus();
        Box(*dialog, Dlg::IdAutoGroup).setChecked(autoGroup);
        Process();
        const bool plain = !autoGroup;
        // These three controls need both conditions: no auto group and no formula.
        const bool noFormula = plain && !formula;
        // A disabled formula edit gives its focus away.
        const bool focused = focus && plain;
        const std::pair<int32_t, bool> controls[] = {
            {Dlg::IdFormula, plain}, {Dlg::IdShortcode, plain}, {Dlg::IdAction, plain}, {Dlg::IdSeal, plain},
            {Dlg::IdNoRecursion, noFormula}, {Dlg::IdColorCoding, noFormula}, {Dlg::IdColor, noFormula},
            {Dlg::IdField, autoGroup}, {Dlg::IdAutoUpdate, autoGroup}, {Dlg::IdStart, substring},
            {Dlg::IdLength, substring},
        };
        for (const auto& [id, enabled] : controls)
            EXPECT_EQ(Control<QWidget>(*dialog, id).isEnabled(), enabled) << "control " << id << " case " << bits;
        // The bar as a whole is disabled with auto group, while the actions checked below keep a
        // state of their own.
        EXPECT_EQ(dialog->Rebar()->isEnabled(), plain) << bits;
        // Inserting a category needs the focus in the formula. The folder command stays off
        // because folderPicker is false, and the last two commands are enabled in every case, even
        // under a disabled bar.
        const std::pair<uint32_t, bool> commands[] = {
            {Dlg::CmdOr, plain}, {Dlg::CmdAnd, plain}, {Dlg::CmdNot, plain}, {Dlg::CmdParentheses, plain},
            {Dlg::CmdCategory, focused}, {Dlg::CmdFolder, false}, {Dlg::CmdPersSel, true},
            {Dlg::CmdFormulaHelp, true},
        };
        for (const auto& [id, enabled] : commands)
            EXPECT_EQ(CommandEnabled(*dialog, id), enabled) << "command " << id << " case " << bits;
    }
}

TEST_F(CategoryPropsTest, FormulaSwitchesColourCodingOffAndItsDeletionRestoresTheStoredState) {
    SetRecord(m_plain, [](CTQGroup& g) { g.Flags() = Dlg::FlagColorCoding; });
    auto dialog = Open(m_plain);
    QCheckBox& coding = Box(*dialog, Dlg::IdColorCoding);
    EXPECT_TRUE(coding.isChecked());
    // Unchecked by hand, so that the box differs from the stored flag when the formula is typed.
    coding.setChecked(false);
    SetFormula(*dialog, u"\"Trips\""_qs);
    EXPECT_FALSE(coding.isEnabled());
    EXPECT_FALSE(Control<QWidget>(*dialog, Dlg::IdColor).isEnabled());
    EXPECT_FALSE(Box(*dialog, Dlg::IdNoRecursion).isEnabled());
    SetFormula(*dialog, QString());
    EXPECT_TRUE(coding.isEnabled());
    // The state comes back from the record, where colour coding is on, and not from the user's
    // last click.
    EXPECT_TRUE(coding.isChecked());
}

TEST_F(CategoryPropsTest, ColourCodingQuestionComesOncePerRunWhileTheOptionIsOff) {
    // Declared before the dialogs, so it is destroyed after them and their pointer to it stays
    // valid.
    CSettings settings;
    settings.Data.ShowColorCoding = 0;
    auto dialog = Open(m_plain);
    dialog->settings = &settings;
    m_answers = {IDNO};
    QCheckBox& coding = Box(*dialog, Dlg::IdColorCoding);
    // A click sends the clicked signal as a user's click would; setChecked would change the box
    // without it.
    coding.click();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].helpId, Dlg::ColorCodingString);
    EXPECT_EQ(m_boxes[0].style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"To see Color Coding in your thumbnail viewers"_qs));
    // Off and on again: the No already given must hold for the rest of the run.
    coding.click();
    coding.click();
    // Another category in another dialog shows that the answer is remembered beyond the dialog
    // that asked.
    auto again = Open(m_holiday);
    again->settings = &settings;
    Box(*again, Dlg::IdColorCoding).click();
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(settings.Data.ShowColorCoding, 0);

    // A new run: Yes switches the option on; with it on nothing is asked.
    CDlgCategoryProps::ForgetColorCodingQuestion();
    m_answers = {IDYES};
    // Three clicks have left the box checked, so the first click here unchecks it and the second
    // checks it. Going through both states brings the question once.
    coding.click();
    coding.click();
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(settings.Data.ShowColorCoding, 1);
    // Forgetting the question again leaves the option, now on, as the one reason why no further
    // box appears.
    CDlgCategoryProps::ForgetColorCodingQuestion();
    coding.click();
    coding.click();
    EXPECT_EQ(m_boxes.size(), 2u);
}

} // namespace
