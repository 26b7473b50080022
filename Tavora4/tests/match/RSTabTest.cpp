/*
 * Drives the tab of a result window, with its originals page and its view page, and checks what
 * the recording panes were told. The tests open a window through the fixture, mostly clear the log
 * so that the calls made while opening do not count, then click a page or send a viewer request
 * and compare the logged lines. The panes are made while the window opens, so m_list and
 * m_container can be used only after Open gave a window.
 */
#include "match/ResultWndFixture.h"

#include "KSWindowMessageEvent.h"

#include <QTabBar>

namespace {

using RSTabTest = ResultWndFixture;

// With no focused match the viewer still gets a right image, the empty descriptor logged as "0:",
// so no earlier picture can stay there. The exact list also fixes the order: the right file comes
// before the attach.
TEST_F(RSTabTest, ViewWithoutAFocusedMatchGivesTheViewerAnEmptyRightImage) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    CRSTab& tab = window->GetOriginalsView()->GetTab();
    m_container->focused = 0;
    m_log.Clear();
    tab.OnTabClicked(CRSTab::ViewPage);
    EXPECT_EQ(tab.GetCurrentPage(), CRSTab::ViewPage);
    EXPECT_EQ(m_log.viewer, (std::vector<QString>{u"right fast "_qs + Empty(), u"attach"_qs}));
    EXPECT_FALSE(m_list->isVisible());
    EXPECT_TRUE(tab.GetViewer()->isVisible());
}

// Only the first viewer line is compared: the focused file has to arrive before anything else the
// switch causes.
TEST_F(RSTabTest, ViewShowsTheFocusedMatchBesideTheOriginal) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    m_container->focused = FileId(u"same-2.jpg"_qs);
    m_log.Clear();
    window->GetOriginalsView()->GetTab().OnTabClicked(CRSTab::ViewPage);
    EXPECT_EQ(m_log.viewer.front(), u"right fast "_qs + SPaneLog::Of(Original(u"same-2.jpg"_qs)));
}

// Request 0 answers 1 and leaves the view maximized. Going to the originals gives that up, but the
// tab remembers it and maximizes again on the way back; request 2 ends it for good.
TEST_F(RSTabTest, OriginalsRestoresAMaximizedViewerAndViewMaximizesItAgain) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    CRSTab& tab = window->GetOriginalsView()->GetTab();
    CResWndSplitterWnd& splitter = window->GetSplitter();
    tab.OnTabClicked(CRSTab::ViewPage);
    EXPECT_EQ(tab.OnDualViewRequest(1, 0), 0);
    ASSERT_EQ(tab.OnDualViewRequest(0, 0), 1);
    m_log.Clear();
    tab.OnTabClicked(CRSTab::OriginalsPage);
    EXPECT_FALSE(splitter.IsPaneMaximized());
    EXPECT_EQ(m_log.viewer, (std::vector<QString>{u"save"_qs, u"restore mode"_qs}));
    // A widget whose updates stay disabled is not painted, so the switch has to leave them
    // enabled.
    EXPECT_TRUE(tab.GetViewer()->updatesEnabled());
    tab.OnTabClicked(CRSTab::ViewPage);
    EXPECT_TRUE(splitter.IsPaneMaximized());
    EXPECT_EQ(window->GetOriginalsView()->width(), splitter.width());
    // Without a maximized column the way back and forth leaves the split alone.
    tab.OnDualViewRequest(2, 0);
    tab.OnTabClicked(CRSTab::OriginalsPage);
    tab.OnTabClicked(CRSTab::ViewPage);
    EXPECT_FALSE(splitter.IsPaneMaximized());
}

TEST_F(RSTabTest, ClickingTheCurrentTabDoesNothing) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    CRSTab& tab = window->GetOriginalsView()->GetTab();
    // The first click makes the page current and may log something; the log is cleared after it,
    // so only the second click is judged.
    for (const int32_t page : {CRSTab::OriginalsPage, CRSTab::ViewPage}) {
        tab.OnTabClicked(page);
        m_log.Clear();
        tab.OnTabClicked(page);
        EXPECT_TRUE(m_log.viewer.empty()) << page;
        EXPECT_EQ(tab.GetCurrentPage(), page);
    }
}

// Without originals the list is hidden and disabled but still answers: requests 4 and 5 step it
// back and forward, 6 and 7 ask about its neighbours.
TEST_F(RSTabTest, ASetWithoutOriginalsAnswersTheViewerAboutTheHiddenList) {
    CResultWnd* window = Open(WithoutOriginals());
    ASSERT_NE(window, nullptr);
    CRSTab& tab = window->GetOriginalsView()->GetTab();
    EXPECT_EQ(tab.GetTabBar().count(), 1);
    EXPECT_FALSE(m_list->isVisible());
    EXPECT_FALSE(m_list->isEnabled());
    // The two flags differ, so that answers 6 and 7 would fail the test if they were swapped.
    m_list->hasPrevious = false;
    m_list->hasNext = true;
    m_log.Clear();
    EXPECT_EQ(tab.OnDualViewRequest(4, 0), 0);
    EXPECT_EQ(tab.OnDualViewRequest(5, 0), 0);
    // This request travels as a window message instead of a direct call, which covers the tab's
    // event handling and the way its answer comes back.
    EXPECT_EQ(KSWindowMessageEvent::Send(&tab, CRSTab::DualViewMessage(), 6, 0), std::optional<intptr_t>(1));
    EXPECT_EQ(tab.OnDualViewRequest(7, 0), 0);
    EXPECT_EQ(m_log.list, (std::vector<QString>{u"previous"_qs, u"next"_qs}));
    // The single tab left is "View"; the list never comes back.
    tab.SelectPage(CRSTab::OriginalsPage);
    EXPECT_EQ(tab.GetCurrentPage(), CRSTab::ViewPage);
    EXPECT_FALSE(m_list->isVisible());
}

// The picture goes to the left image after mode 0 is set, and the strip takes it as its original,
// not as a match.
TEST_F(RSTabTest, WithoutOriginalsEveryFileGoesToTheSingleImage) {
    CResultWnd* window = Open(WithoutOriginals());
    ASSERT_NE(window, nullptr);
    m_log.Clear();
    window->ShowMatchInfo(FileId(u"own-4.jpg"_qs));
    const QString shown = SPaneLog::Of(Original(u"own-4.jpg"_qs));
    EXPECT_EQ(m_log.viewer, (std::vector<QString>{u"mode 0"_qs, u"left "_qs + shown}));
    EXPECT_EQ(m_log.strip, (std::vector<QString>{u"original "_qs + shown}));
}

TEST_F(RSTabTest, BothTabsShowTheirPictureWithTheMaskColourLeftOut) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    const QTabBar& tabs = window->GetOriginalsView()->GetTab().GetTabBar();
    for (int i = 0; i < 2; ++i) {
        const QImage picture = tabs.tabIcon(i).pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull()) << i;
        // The corner pixel belongs to the background, so it has to be fully transparent. The count
        // below rules out a picture that is transparent everywhere.
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << i;
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += picture.pixelColor(x, y).alpha() == 255 ? 1 : 0;
        EXPECT_GT(drawn, 20) << i;
    }
}

TEST_F(RSTabTest, TheViewersOtherRequests) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    CRSTab& tab = window->GetOriginalsView()->GetTab();
    m_log.Clear();
    EXPECT_EQ(tab.OnDualViewRequest(8, 0), 0);
    EXPECT_EQ(tab.OnDualViewRequest(9, 0), 0);
    // A request the tab does not know answers 0 and reaches no pane: the container log below holds
    // just the lines of 8 and 9.
    EXPECT_EQ(tab.OnDualViewRequest(42, 0), 0);
    EXPECT_EQ(m_log.container, (std::vector<QString>{u"next"_qs, u"previous"_qs}));
    m_frame->GetMdiArea()->setActiveSubWindow(window);
    // The originals view is made active first, otherwise the move to the matches pane by request 3
    // could not be seen.
    window->SetActiveView(window->GetOriginalsView());
    EXPECT_EQ(tab.OnDualViewRequest(3, 0), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->GetActiveView(), m_container);
}

} // namespace
