/*
 * Runs the file name, property and XMP quick searches with the same word and checks the limits
 * each one puts into its selector. The path is the same for all three: make the dialog, initialise
 * it, enter the text, accept, then read the limits.
 */
#include "SearchDialogFixture.h"

#include "dialogs/DlgSearchFileName.h"
#include "dialogs/DlgSearchProps.h"
#include "dialogs/DlgSearchXMP.h"

#include <QComboBox>
#include <functional>

namespace {

TEST_F(SearchDialogTest, EachQuickSearchLimitsItsResultAsItsTableSays) {
    MakeImageSet({{u"Title"_qs, CTQProperty::eString}});
    EngineDocument document(m_engine);
    const struct {
        const char* dialog;
        // The lambdas capture different things, so std::function gives them one type. Building the
        // dialog in the loop delays it until its round.
        std::function<std::unique_ptr<CDlgQuickSearch>()> make;
        uint32_t text;
        // Two limits differ between the dialogs: XMP asks for a score of 100 where the others take
        // 75, and the property search alone matches any property.
        int32_t minScore;
        int32_t anyProperty;
    } cases[] = {
        {"file names", [] { return std::make_unique<CDlgSearchFileName>(); }, CDlgSearchFileName::IdSimpleText, 75, 0},
        {"properties", [&] { return std::make_unique<CDlgSearchProps>(&m_engine); }, CDlgSearchProps::IdText, 75, 1},
        {"XMP", [&] { return std::make_unique<CDlgSearchXMP>(&document); }, CDlgSearchXMP::IdPattern, 100, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CDlgQuickSearch> dialog = c.make();
        dialog->OnInitDialog();
        Control<QComboBox>(*dialog, c.text).setEditText(u"beach"_qs);
        dialog->accept();
        // Fatal, because the selector is of use only after an accepted search.
        ASSERT_EQ(dialog->result(), IDOK) << c.dialog;
        const SSelLimits limits = Limits(dialog->Selector());
        EXPECT_TRUE(limits.Active) << c.dialog;
        EXPECT_FALSE(limits.InterActive) << c.dialog;
        EXPECT_EQ(limits.LimitMode, 1) << c.dialog;
        EXPECT_EQ(limits.IdenticalOnly, 0) << c.dialog;
        EXPECT_EQ(limits.MinScore, c.minScore) << c.dialog;
        EXPECT_EQ(limits.MinResults, 100) << c.dialog;
        EXPECT_EQ(limits.MaxResults, 32000) << c.dialog;
        EXPECT_EQ(limits.OnlyWithMatches, 1) << c.dialog;
        EXPECT_EQ(limits.PropertyMatchAny, c.anyProperty) << c.dialog;
        EXPECT_FALSE(Control<QPushButton>(*dialog, CDlgQuickSearch::IdRegExpHelp).isEnabled()) << c.dialog;
    }
}

} // namespace
