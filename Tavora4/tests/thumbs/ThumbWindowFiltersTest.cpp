/*
 * Switches the window's view filters through commands, notifications and the filter editor, and
 * checks the files shown and the reports to the parent. The engine stores the filters, while the
 * window's own collection holds their switches; after a change to the store, CBFiltersChanged
 * makes the window read it again. In the report strings "1:1" means that some filter is on, "1:0"
 * that none is, and "3:0" asks the parent to reload. `filterRuns` tells whether the window
 * refiltered by itself.
 */
#include "ThumbWindowContentFixture.h"

#include "KSWindowMessageEvent.h"
#include "TQWinEngine.h"
#include "dialogs/DialogFilter.h"

#include <stdexcept>

namespace {

// Reads the engine's store rather than the window's collection; the position in this list is what
// the toggle commands count by.
std::vector<CTQFilter> StoredFilters(CTQWinEngine& engine) {
    std::vector<CTQFilter> stored;
    engine.Filters()->GetFilters(stored);
    return stored;
}

} // namespace

TEST_F(ThumbWindowContentTest, LargeOnLeavesTheWidePicturesAndTwiceLeavesTheViewAsBefore) {
    ShowTwenty();
    const uint32_t large = ToggleOf(u"Large"_qs);
    ASSERT_NE(large, 0u);
    ASSERT_TRUE(Run(large));
    EXPECT_EQ(Shown(), Wide());
    // The index is the command id of the toggle, not a position in the store.
    EXPECT_EQ(m_window.GetFilterIndex(), int32_t(large));
    EXPECT_EQ(FilterReports(), QStringList{u"1:1"_qs});
    ASSERT_TRUE(Run(large));
    EXPECT_EQ(Shown(), m_twenty);
    EXPECT_EQ(FilterReports(), (QStringList{u"1:1"_qs, u"1:0"_qs}));
}

TEST_F(ThumbWindowContentTest, ARearrangedWindowAsksItsParentToReloadInsteadOfRefreshing) {
    ShowTwenty();
    // Refiltering would disturb an order made by hand, so the window leaves its view alone and
    // sends the reload request before the filter report.
    Control().SetManualOrder(true);
    m_window.filterRuns = 0;
    ASSERT_TRUE(Run(ToggleOf(u"Large"_qs)));
    EXPECT_EQ(m_window.filterRuns, 0);
    EXPECT_EQ(Shown(), m_twenty);
    EXPECT_EQ(FilterReports(), (QStringList{u"3:0"_qs, u"1:1"_qs}));
}

TEST_F(ThumbWindowContentTest, DisableFiltersSwitchesEverythingOffAndReportsNoFilter) {
    ShowTwenty();
    m_window.GetFilters()->EnableFilter(u"Large"_qs, true);
    m_window.GetFilters()->EnableInteractive(true);
    // The switches were set directly on the collection, without a command, so the view has to be
    // refreshed explicitly.
    m_window.RefreshView(false);
    m_parent.messages.clear();
    ASSERT_TRUE(Run(CThumbWindow::DisableFiltersCommand));
    EXPECT_FALSE(m_window.IsFilterActive());
    EXPECT_EQ(Shown(), m_twenty);
    // Two filters go off, but the parent hears of it once.
    EXPECT_EQ(FilterReports(), QStringList{u"1:0"_qs});
}

TEST_F(ThumbWindowContentTest, TheInteractiveToggleReportsWhetherAnyFilterIsStillOn) {
    ShowTwenty();
    // The mask matches 10 of the 20 files. Active filters narrow each other, so adding Large
    // leaves 5, and switching the interactive filter off again leaves the wide ones. Large is then
    // still on, which is why the third report is "1:1" too.
    m_window.GetFilters()->GetInterActiveFilter()->FileNameMask() = u"img0"_qs;
    ASSERT_TRUE(Run(CThumbWindow::InteractiveFilterCommand));
    EXPECT_EQ(Shown().size(), 10u);
    ASSERT_TRUE(Run(ToggleOf(u"Large"_qs)));
    EXPECT_EQ(Shown().size(), 5u);
    ASSERT_TRUE(Run(CThumbWindow::InteractiveFilterCommand));
    EXPECT_EQ(Shown(), Wide());
    EXPECT_EQ(FilterReports(), (QStringList{u"1:1"_qs, u"1:1"_qs, u"1:1"_qs}));
}

TEST_F(ThumbWindowContentTest, APreviewShowsTheEditedFilterWithoutCommittingIt) {
    ShowTwenty();
    m_window.GetFilters()->GetInterActiveFilter()->Orientation() = CTQFilter::Portrait;
    // Sends the filter dialog's own message, with 1 in wParam, straight to the window.
    const std::optional<intptr_t> answer = KSWindowMessageEvent::Send(&m_window, CDialogFilter::FilterMessage(), 1, 0);
    EXPECT_EQ(answer, std::optional<intptr_t>(0));
    EXPECT_EQ(Shown().size(), 10u);
    EXPECT_EQ(Shown().front(), m_twenty[1]);
    EXPECT_EQ(FilterReports(), QStringList{u"1:1"_qs});
    EXPECT_FALSE(m_window.GetFilters()->InteractiveEnabled());
    // The edited filter was never enabled, so an ordinary refresh drops the preview and all twenty
    // files return.
    m_window.RefreshView(false);
    EXPECT_EQ(Shown(), m_twenty);
}

TEST_F(ThumbWindowContentTest, TheEditorsAnswerDecidesTheInteractiveFilterAndTheReportTellsTheTruth) {
    struct SCase {
        const char* What;
        int Answer;
        bool LargeOn;
        size_t Shown;
        const char16_t* Report;
    };
    const SCase cases[] = {
        {"Cancel, nothing on", QDialog::Rejected, false, 20, u"1:0"},
        {"Cancel, Large on", QDialog::Rejected, true, 10, u"1:1"},
        {"OK", QDialog::Accepted, false, 10, u"1:1"},
    };
    for (const SCase& c : cases) {
        ShowTwenty();
        // The cases share one window, so the switches left by the previous case must go first.
        m_window.GetFilters()->EnableFilter(false);
        m_window.GetFilters()->EnableInteractive(false);
        m_window.GetFilters()->EnableFilter(u"Large"_qs, c.LargeOn);
        const int answer = c.Answer;
        // Plays the dialog: OK leaves a portrait filter that keeps 10 files, while Cancel only
        // returns its result, so the files shown then depend on Large alone.
        m_window.editor = [answer](CTQFilter& filter) {
            filter.Orientation() = answer == QDialog::Accepted ? CTQFilter::Portrait : CTQFilter::AnyOrientation;
            return answer;
        };
        m_parent.messages.clear();
        ASSERT_TRUE(Run(CThumbWindow::EditFiltersCommand)) << c.What;
        EXPECT_EQ(Shown().size(), c.Shown) << c.What;
        EXPECT_EQ(FilterReports(), QStringList{QString::fromUtf16(c.Report)}) << c.What;
    }
}

TEST_F(ThumbWindowContentTest, OneFilterEditorAtATimeAndTheGuardIsReleasedAfterAThrow) {
    ShowTwenty();
    int opened = 0;
    m_window.editor = [&](CTQFilter&) {
        ++opened;
        EXPECT_TRUE(CThumbWindow::IsFilterEditorOpen());
        // Asks for a second editor while the first is open. The request must be refused; otherwise
        // this lambda would call itself without end and `opened` would pass 1.
        Run(CThumbWindow::EditFiltersCommand);
        return int(QDialog::Rejected);
    };
    Run(CThumbWindow::EditFiltersCommand);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(CThumbWindow::IsFilterEditorOpen());
    // The exception must not get out of Run, and the open state must be cleared on the way. That
    // state belongs to the class, not to one window, so a leftover would block later editors as
    // well.
    m_window.editor = [](CTQFilter&) -> int { throw std::runtime_error("editor failed"); };
    Run(CThumbWindow::EditFiltersCommand);
    EXPECT_FALSE(CThumbWindow::IsFilterEditorOpen());
}

TEST_F(ThumbWindowContentTest, CategoryAndBookmarkChangesRefilterOnlyWhenTheFiltersDependOnThem) {
    struct SCase {
        uint32_t Code;
        // Tagged depends on both bookmarks and categories, as far as the window's decision goes.
        const char16_t* On; // null: no stored filter on
        bool Refreshed;
    };
    const SCase cases[] = {
        {CTQWinEngine::CBBookmarksChanged, u"Tagged", true},
        {CTQWinEngine::CBBookmarksChanged, nullptr, false},
        // Any active filter may name categories.
        {CTQWinEngine::CBGroupChanged, u"Tagged", true},
        {CTQWinEngine::CBGroupChanged, nullptr, false},
    };
    ShowTwenty();
    for (const SCase& c : cases) {
        m_window.GetFilters()->EnableFilter(false);
        if (c.On)
            m_window.GetFilters()->EnableFilter(QString::fromUtf16(c.On), true);
        // Reset after the switches are set, so that only runs caused by the notification count.
        m_window.filterRuns = 0;
        m_window.OnFilterNotification(c.Code);
        EXPECT_EQ(m_window.filterRuns > 0, c.Refreshed) << c.Code;
    }
}

TEST_F(ThumbWindowContentTest, ABookmarksOnlyFilterDoesNotRefilterOnABookmarkChange) {
    CTQFilter marked(&m_engine);
    marked.Name() = u"Marked"_qs;
    marked.ShowBookmarks() = true;
    ASSERT_EQ(m_engine.Filters()->SetFilter(marked), TQErr::Ok);
    // The window must read the store again before it can enable the new filter by name.
    m_window.OnFilterNotification(CTQWinEngine::CBFiltersChanged);
    ShowTwenty();
    m_window.GetFilters()->EnableFilter(u"Marked"_qs, true);
    // Rules out that the zero below comes merely from no filter being on.
    ASSERT_TRUE(m_window.IsFilterActive());
    m_window.filterRuns = 0;
    m_window.OnFilterNotification(CTQWinEngine::CBBookmarksChanged);
    EXPECT_EQ(m_window.filterRuns, 0);
}

TEST_F(ThumbWindowContentTest, AReloadOfTheStoredFiltersKeepsTheirSwitchesByName) {
    m_window.GetFilters()->EnableFilter(u"Large"_qs, true);
    m_window.GetFilters()->EnableFilter(u"Tagged"_qs, true);
    CTQFilter wide(&m_engine);
    ASSERT_TRUE(m_engine.Filters()->GetFilter(u"Large"_qs, wide));
    // Renames the filter by storing a copy under a new name and deleting the old one. Switches are
    // matched by name, so Wide comes up off although Large was on with the same content.
    wide.Name() = u"Wide"_qs;
    ASSERT_EQ(m_engine.Filters()->DeleteFilter(u"Large"_qs), TQErr::Ok);
    ASSERT_EQ(m_engine.Filters()->SetFilter(wide), TQErr::Ok);
    m_window.OnFilterNotification(CTQWinEngine::CBFiltersChanged);
    std::vector<QString> enabled;
    m_window.GetFilters()->GetEnabledFilters(enabled);
    EXPECT_EQ(enabled, std::vector<QString>{u"Tagged"_qs});
    EXPECT_TRUE(Update(ToggleOf(u"Tagged"_qs)).Check() == 1) << "the menu shows the kept switch";
    EXPECT_FALSE(Update(ToggleOf(u"Wide"_qs)).Check() == 1);
}

TEST_F(ThumbWindowContentTest, OnlyTheFirstTwentyStoredFiltersHaveCommands) {
    ShowTwenty();
    const size_t count = StoredFilters(m_engine).size();
    m_parent.messages.clear();
    // Positions count from 0, so adding the count gives the first id without a filter. It still
    // lies within the twenty toggle commands and is therefore handled, without effect.
    ASSERT_TRUE(Run(CThumbWindow::FirstStoredFilterCommand + uint32_t(count)));
    EXPECT_TRUE(m_parent.messages.empty()) << "a toggle beyond the store does nothing";
    EXPECT_EQ(m_window.GetFilterIndex(), -1);

    // Fills the store up to 25 filters, five more than there are commands. The two-digit padding
    // keeps the names in numerical order when sorted as text.
    for (size_t i = count; i < 25; ++i) {
        CTQFilter extra(&m_engine);
        extra.Name() = QStringLiteral("zz%1").arg(i, 2, 10, QChar(u'0'));
        extra.FileNameMask() = u"img1"_qs;
        ASSERT_EQ(m_engine.Filters()->SetFilter(extra), TQErr::Ok);
    }
    m_window.OnFilterNotification(CTQWinEngine::CBFiltersChanged);
    ASSERT_TRUE(Run(CThumbWindow::LastStoredFilterCommand));
    // The last command belongs to position 19, the twentieth filter.
    EXPECT_TRUE(m_window.GetFilters()->IsFilterEnabled(StoredFilters(m_engine)[19].Name()));
    EXPECT_TRUE(Update(CThumbWindow::LastStoredFilterCommand).Check() == 1);
    // One past the range is no longer a filter command, so Run returns false, unlike the unused
    // toggle above.
    EXPECT_FALSE(Run(CThumbWindow::LastStoredFilterCommand + 1));
    const CCmdUI beyond = Update(CThumbWindow::LastStoredFilterCommand + 1);
    EXPECT_FALSE(beyond.IsEnabled());
}
