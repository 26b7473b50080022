/*
 * Checks the search over the text properties of the image set, from the list the dialog offers to
 * the files its selector finds. SetUp builds a small catalog with two text columns and a number
 * column, and Search() takes a dialog from opening to OK. Each searched property gives the
 * selector a feature of its own, and a file is found when one of them matches. FailingProps puts a
 * failing read at a chosen point to show how the dialog reports it and ends.
 */
#include "SearchDialogFixture.h"

#include "SelProps.h"
#include "WidgetCmdUI.h"
#include "dialogs/DlgSearchProps.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A property search whose reads of the image set fail from the given read on (0: never).
class FailingProps : public CDlgSearchProps {
public:
    FailingProps(CTQWinEngine* engine, int failFrom) : CDlgSearchProps(engine), m_failFrom(failFrom) {}
    static constexpr uint32_t Failure = 10204;

protected:
    // The count goes up before it is compared, so a failFrom of 1 fails the first read and 2 lets
    // one read through. Reads after the failing one fail as well.
    uint32_t ReadImageSet(CTQTable& set) override {
        ++m_reads;
        if (m_failFrom > 0 && m_reads >= m_failFrom)
            return Failure;
        return CDlgSearchProps::ReadImageSet(set);
    }

private:
    int m_failFrom;
    int m_reads = 0;
};

class SearchPropsTest : public SearchDialogTest {
protected:
    void SetUp() override {
        SearchDialogTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this check the
        // set would be built on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        MakeImageSet({{u"Title"_qs, CTQProperty::eString}, {u"Count"_qs, CTQProperty::eInt},
                      {u"Place"_qs, CTQProperty::eString}});
        // "sun" occurs in the title of a.jpg and in the place of b.jpg, so a search of both
        // properties and one of the title alone give different files. The place of c.jpg brings an
        // apostrophe, and d.jpg has no texts at all.
        SetTexts(m_sunTitle = AddNamed(u"a.jpg"_qs), {{u"Title"_qs, u"Sunset"_qs}, {u"Place"_qs, u"Beach"_qs}});
        SetTexts(m_sunPlace = AddNamed(u"b.jpg"_qs), {{u"Title"_qs, u"Night"_qs}, {u"Place"_qs, u"Sunnyvale"_qs}});
        SetTexts(AddNamed(u"c.jpg"_qs), {{u"Title"_qs, u"Rain"_qs}, {u"Place"_qs, u"O'Brien's"_qs}});
        AddNamed(u"d.jpg"_qs);
    }
    // Types the text, checks the listed properties (none: all of them) and presses OK.
    void Search(CDlgSearchProps& dialog, const QString& text, std::vector<QString> only = {}, bool regExp = false,
                bool invert = false) {
        dialog.OnInitDialog();
        Control<QCheckBox>(dialog, CDlgSearchProps::IdInvert).setChecked(invert);
        Control<QComboBox>(dialog, CDlgSearchProps::IdText).setEditText(text);
        Control<QCheckBox>(dialog, CDlgSearchProps::IdUseRegExp).setChecked(regExp);
        Control<QRadioButton>(dialog, only.empty() ? CDlgSearchProps::IdAll : CDlgSearchProps::IdSelected)
            .setChecked(true);
        // Each name must be in the dialog's list: front() on an empty search result is not
        // allowed.
        for (const QString& name : only)
            dialog.Properties().findItems(name, Qt::MatchExactly).front()->setCheckState(Qt::Checked);
        dialog.accept();
    }
    uint32_t m_sunTitle = 0, m_sunPlace = 0;
};

TEST_F(SearchPropsTest, TheListHoldsTheTextPropertiesByName) {
    CDlgSearchProps dialog(&m_engine);
    dialog.OnInitDialog();
    // "Count" is left out because it is a number, and "Place" comes before "Title" although it was
    // created after it. The list is disabled at first, since a new dialog searches all properties.
    ASSERT_EQ(dialog.Properties().count(), 2);
    EXPECT_EQ(dialog.Properties().item(0)->text(), u"Place"_qs);
    EXPECT_EQ(dialog.Properties().item(0)->data(Qt::UserRole).toUInt(), m_columns[u"Place"_qs]);
    EXPECT_EQ(dialog.Properties().item(1)->text(), u"Title"_qs);
    EXPECT_FALSE(dialog.Properties().isEnabled());
}

TEST_F(SearchPropsTest, OneMatchInAnySearchedPropertySelectsTheFile) {
    // In the first case a.jpg matches by title alone and b.jpg by place alone, so asking for a
    // match in both would find nothing. Limiting the search to the title drops b.jpg.
    const struct {
        QString text;
        std::vector<QString> only;
        std::set<QString> keys;
        std::vector<QString> found;
    } cases[] = {
        {u"sun"_qs, {}, {u"TQSELProperties.Images.Title"_qs, u"TQSELProperties.Images.Place"_qs},
         {u"a.jpg"_qs, u"b.jpg"_qs}},
        {u"sun"_qs, {u"Title"_qs}, {u"TQSELProperties.Images.Title"_qs}, {u"a.jpg"_qs}},
        {u"O'Brien"_qs, {}, {u"TQSELProperties.Images.Title"_qs, u"TQSELProperties.Images.Place"_qs},
         {u"c.jpg"_qs}},
    };
    for (const auto& c : cases) {
        CDlgSearchProps dialog(&m_engine);
        Search(dialog, c.text, c.only);
        ASSERT_EQ(dialog.result(), IDOK);
        std::set<QString> keys = c.keys;
        keys.insert(u"TQSELLimits"_qs);
        EXPECT_EQ(Keys(dialog.Selector()), keys);
        SSelProps record;
        // The set is sorted, so this takes the "Place" feature where both are searched and the
        // "Title" feature where it stands alone.
        ASSERT_TRUE(Feature(dialog.Selector(), *c.keys.begin(), record));
        EXPECT_EQ(record.Clauses[0].TextMode, CDlgSearchProps::ContainsMode);
        EXPECT_EQ(record.Clauses[0].Value.String(), c.text);
        EXPECT_EQ(record.ColumnType, int32_t(CTQProperty::eString));
        EXPECT_EQ(Run(dialog.Selector()), c.found) << c.text.toStdString();
    }
}

TEST_F(SearchPropsTest, ASetWithOnlyNumbersAddsNoPropertyFeature) {
    // With both text columns gone the set still has "Count", so the dialog opens and OK works, but
    // nothing searchable is left and the selector holds just the limits.
    ASSERT_EQ(Core().GetPropertyDatabase()->TableRemoveColumn(CTQPropDB::ImageSet, m_columns[u"Title"_qs]),
              TQErr::Ok);
    ASSERT_EQ(Core().GetPropertyDatabase()->TableRemoveColumn(CTQPropDB::ImageSet, m_columns[u"Place"_qs]),
              TQErr::Ok);
    CDlgSearchProps dialog(&m_engine);
    Search(dialog, u"5"_qs);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(Keys(dialog.Selector()), std::set<QString>{u"TQSELLimits"_qs});
    EXPECT_EQ(dialog.Properties().count(), 0);
}

TEST_F(SearchPropsTest, OkWaitsForATextAndAPropertyToSearch) {
    CDlgSearchProps dialog(&m_engine);
    dialog.OnInitDialog();
    auto& ok = Control<QPushButton>(dialog, CDlgSearchProps::IdOk);
    // Runs the update pass by hand after each change, so the checks do not depend on the event
    // loop.
    auto update = [&] { CWidgetCmdUI::UpdateDialogControls(&dialog, &dialog, false); };
    update();
    EXPECT_FALSE(ok.isEnabled());
    Control<QComboBox>(dialog, CDlgSearchProps::IdText).setEditText(u"x"_qs);
    update();
    EXPECT_TRUE(ok.isEnabled());
    Control<QRadioButton>(dialog, CDlgSearchProps::IdSelected).setChecked(true);
    update();
    // The text alone is enough while all properties are searched. With "selected" and nothing
    // checked there is nothing to search, so OK goes off again until the first item is checked.
    EXPECT_FALSE(ok.isEnabled());
    EXPECT_TRUE(dialog.Properties().isEnabled());
    dialog.Properties().item(0)->setCheckState(Qt::Checked);
    update();
    EXPECT_TRUE(ok.isEnabled());
}

TEST_F(SearchPropsTest, TheLastTextAndInvertFlagComeBack) {
    {
        CDlgSearchProps dialog(&m_engine);
        Search(dialog, u"older"_qs);
    }
    {
        CDlgSearchProps dialog(&m_engine);
        Search(dialog, u"newer"_qs, {}, false, true);
        SSelProps record;
        ASSERT_TRUE(Feature(dialog.Selector(), u"TQSELProperties.Images.Title"_qs, record));
        EXPECT_EQ(record.Negate, 1);
    }
    // A finished search leaves -1 here; the default of 0 makes a missing value fail. The 1 written
    // next brings back the second entry of the list, "older" below "newer", while the invert flag
    // still comes from the last search.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\MRU\\DlgSearchProp"_qs, u"LUE"_qs, 0), -1);
    CTQProfile::WriteInt(u"Settings\\MRU\\DlgSearchProp"_qs, u"LUE"_qs, 1);
    CDlgSearchProps dialog(&m_engine);
    dialog.OnInitDialog();
    EXPECT_EQ(Control<QComboBox>(dialog, CDlgSearchProps::IdText).currentText(), u"older"_qs);
    EXPECT_TRUE(Control<QCheckBox>(dialog, CDlgSearchProps::IdInvert).isChecked());
}

TEST_F(SearchPropsTest, ASetThatCannotBeReadIsReportedAndEndsTheDialog) {
    // With 1 the read made by OnInitDialog fails, so opening is enough, and the log gets an entry.
    // With 2 the dialog opens normally and the failure comes on the way through Search(); it shows
    // the same box but is not logged.
    const struct {
        int failFrom;
        bool logged;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        m_boxes.clear();
        // The log may already hold entries from the case before, so the growth is checked and not
        // the mere presence.
        const qsizetype logged = LogText().count(u"DlgSearchProps"_qs);
        FailingProps dialog(&m_engine, c.failFrom);
        if (c.failFrom == 1)
            dialog.OnInitDialog();
        else
            Search(dialog, u"sun"_qs);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.result(), IDCANCEL) << c.failFrom;
        ASSERT_EQ(m_boxes.size(), 1u) << c.failFrom;
        EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(FailingProps::Failure));
        EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
        EXPECT_EQ(m_boxes[0].helpId, 19u);
        EXPECT_EQ(LogText().count(u"DlgSearchProps"_qs) > logged, c.logged) << c.failFrom;
    }
}

TEST_F(SearchPropsTest, ASetWithoutPropertiesSaysSo) {
    // Replaces the set made by SetUp with one without columns. Unlike a set with only numbers,
    // this ends the dialog at opening, with an information box and not an error.
    MakeImageSet({});
    CDlgSearchProps dialog(&m_engine);
    dialog.OnInitDialog();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"This database has no image properties yet!"_qs));
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONINFORMATION);
}

TEST_F(SearchPropsTest, ABrokenPatternEndsTheRunWithoutACrash) {
    CDlgSearchProps dialog(&m_engine);
    // The unclosed group is no valid regular expression. The dialog still accepts it and stores it
    // in pattern mode; the run then has to come back with no files.
    Search(dialog, u"("_qs, {}, true);
    ASSERT_EQ(dialog.result(), IDOK);
    SSelProps record;
    ASSERT_TRUE(Feature(dialog.Selector(), u"TQSELProperties.Images.Title"_qs, record));
    EXPECT_EQ(record.Clauses[0].TextMode, CDlgSearchProps::PatternMode);
    uint32_t code = 0;
    EXPECT_EQ(Run(dialog.Selector(), &code), std::vector<QString>{});
}

} // namespace
