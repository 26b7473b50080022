/*
 * Switches a document's four-tab control by program and by user and checks what its windows and
 * the document's database view are told. The recording windows write their calls into one shared
 * log, PaneCalls(), so a test clears it just before the step it is about and then compares the
 * lines in order. Coach messages gather in m_coaches in the same way. Where the right view
 * matters, a recording one is put into the document first and gives the focused file, the content
 * and the thumbnail window.
 */
#include "DBWindowFixture.h"

#include "TQProfile.h"
#include "res/Tavora4Strings.h"

namespace {

class DBRepoTabTest : public DBWindowFixture {
protected:
    // The documents go while the recording view they were given is still there.
    ~DBRepoTabTest() override { CloseDocuments(); }

    // The right view replaced by a recording one that the document asks instead.
    RecordingDBView& RecordRightView(NotifiedDoc* document) {
        m_right = std::make_unique<RecordingDBView>();
        // The document gets a bare pointer; m_right stays the owner and must outlive the
        // document's use of it.
        document->m_pDBView = m_right.get();
        return *m_right;
    }
    // A member of the derived class goes before the base fixture's destructor runs, which is why
    // the documents are closed in the derived destructor's body.
    std::unique_ptr<RecordingDBView> m_right;
};

TEST_F(DBRepoTabTest, ASwitchHidesTheAssignmentDialogMeanwhileAndShowsItAgainWithoutActivation) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    // A selected category gives the switch something to do; the logged line also holds the
    // dialog's state at the moment of that call, which a look afterwards could not show.
    Pane<RecordingCategoryWindow>(document, 1).selectedCategory = 7;
    QWidget& dialog = ShowDialog(document);
    PaneCalls().clear();
    // SelectTab returns the tab that was left: 0 here, and 1 on the way back below.
    EXPECT_EQ(TabOf(document).SelectTab(1), 0);
    EXPECT_TRUE(PaneCalls().contains(u"categories SelectCategory 7 dialog hidden"_qs)) << PaneCalls().join(u'\n').toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
    // A hidden dialog stays hidden.
    document->ShowCategoryAssignment(false);
    EXPECT_EQ(TabOf(document).SelectTab(0), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DBRepoTabTest, TheCategoriesTabSelectsTheTreesCategoryAgainAndShowsItOnceAndThePreviewTheFocusedFile) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    RecordingDBView& right = RecordRightView(document);
    right.focused = 42;
    CDBRepoTab& tab = TabOf(document);
    // Without a category selected nothing is shown.
    PaneCalls().clear();
    tab.SelectTab(1);
    EXPECT_TRUE(PaneCalls().filter(u"SelectCategory"_qs).isEmpty());
    EXPECT_TRUE(PaneCalls().filter(u"ShowCategory"_qs).isEmpty());
    // Tab 1 is current by now, so the new category takes effect only by leaving it and coming
    // back.
    Pane<RecordingCategoryWindow>(document, 1).selectedCategory = 9;
    tab.SelectTab(0);
    PaneCalls().clear();
    tab.SelectTab(1);
    // The whole filtered list is compared, so a second call would fail the test as well as a
    // missing one.
    EXPECT_EQ(PaneCalls().filter(u"SelectCategory"_qs), QStringList{u"categories SelectCategory 9 dialog none"_qs});
    EXPECT_EQ(PaneCalls().filter(u"ShowCategory"_qs), QStringList{u"view ShowCategory 9"_qs});
    PaneCalls().clear();
    tab.SelectTab(3);
    EXPECT_EQ(PaneCalls().filter(u"SetImage"_qs), QStringList{u"preview SetImage 42 1"_qs});
}

TEST_F(DBRepoTabTest, TheNewTabsWindowHasTheFocusAndIsTheOnlyOneEnabled) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBRepoTab& tab = TabOf(document);
    // Starting from tab 0, this order makes each step a real switch and ends where it began.
    for (const int32_t target : {2, 3, 1, 0}) {
        tab.SelectTab(target);
        QCoreApplication::processEvents();
        // The folder window passes its focus on to its tree.
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == tab.GetTabWindow(target) || tab.GetTabWindow(target)->isAncestorOf(focus)) << target;
        for (int32_t other = 0; other < 4; ++other)
            EXPECT_EQ(tab.GetTabWindow(other)->isEnabled(), other == target) << target << " " << other;
        EXPECT_TRUE(tab.GetTabWindow(target)->isVisible());
    }
}

TEST_F(DBRepoTabTest, LoadingTheLayoutHandsTheDocumentsWorkspaceToPreviewCategoriesAndSelections) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    PaneCalls().clear();
    // Leaving tab 0 first gives the last check its meaning: it is LoadState that brings the
    // control back there.
    TabOf(document).SelectTab(2);
    TabOf(document).LoadState(document->m_Workspace);
    EXPECT_EQ(PaneCalls().filter(u"LoadState"_qs),
              (QStringList{u"preview LoadState document's"_qs, u"categories LoadState document's"_qs,
                           u"selections LoadState document's"_qs}));
    EXPECT_EQ(TabOf(document).GetCurrentTab(), 0);
}

TEST_F(DBRepoTabTest, TheUserSwitchingToATabShowsItsCoachMessageOnceUnlessItIsSwitchedOff) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    // The 1 switches message 12974 off. The loop below visits all four tabs, and just 12973 and
    // 12975 are left; going back to tab 0 adds none.
    CTQProfile::WriteInt(u"Settings\\DlgPrompt"_qs, u"ID12974"_qs, 1);
    m_coaches.clear();
    CDBRepoTab& tab = TabOf(document);
    // The current tab again is no switch.
    tab.setCurrentIndex(0);
    EXPECT_TRUE(m_coaches.empty());
    for (const int index : {1, 2, 3, 0})
        tab.setCurrentIndex(index);
    EXPECT_EQ(m_coaches, (std::vector<QString>{LoadTavora4String(12973), LoadTavora4String(12975)}));
    EXPECT_EQ(tab.GetCurrentTab(), 0);
    // A switch by the program shows none.
    m_coaches.clear();
    tab.SelectTab(1);
    EXPECT_TRUE(m_coaches.empty());
}

TEST_F(DBRepoTabTest, EveryHintReachesTheFourWindowsOnceInOrderWithItsRecordIntact) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    const QString text = u"moved.jpg"_qs;
    CDocHint hint;
    hint.Class = 13;
    hint.Code = 25;
    hint.Id = 77;
    // A move's record carries the file's new OID; the database view's windows read it.
    const uint32_t movedTo = 78;
    // Param carries the address of a local, good only until this test ends. The windows are told
    // within UpdateAllViews, and the number they log must be this very address.
    hint.Param = reinterpret_cast<uintptr_t>(&movedTo);
    hint.Text = &text;
    hint.Document = document;
    PaneCalls().clear();
    document->UpdateAllViews(nullptr, 3, &hint);
    const QString fields = u" 13 25 77 %1 'moved.jpg' doc"_qs.arg(hint.Param);
    EXPECT_EQ(PaneCalls(), (QStringList{u"folders hint 3"_qs + fields, u"categories hint 3"_qs + fields,
                                        u"preview hint 3"_qs + fields, u"selections hint 3"_qs + fields}));
    // The refresh of every view returns to the database tab first.
    TabOf(document).SelectTab(2);
    PaneCalls().clear();
    // Filtering by " hint " leaves out the other calls that the return to the first tab may log.
    document->UpdateAllViews(nullptr, 12);
    EXPECT_EQ(TabOf(document).GetCurrentTab(), 0);
    // The folder window hands its focus to the tree, which shows its folder's file (none).
    EXPECT_EQ(PaneCalls().filter(u" hint "_qs).size(), 4);
}

TEST_F(DBRepoTabTest, ThumbnailRequestsReachOnlyTheThumbnailWindowOfAFolderCategoryOrBookmarks) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    // The database view of the window shows nothing.
    for (uintptr_t request = 4; request <= 9; ++request)
        EXPECT_EQ(PreviewRequest(document, request), 0) << request;
    RecordingDBView& right = RecordRightView(document);
    struct SCase {
        int32_t content;
        bool reached;
    };
    // Contents 3 and 8 stand beside NoContent to show that a view with some other content is not
    // asked either.
    for (const SCase c : {SCase{ITavoraDBView::NoContent, false}, SCase{3, false}, SCase{8, false},
                          SCase{ITavoraDBView::FolderContent, true}, SCase{ITavoraDBView::CategoryContent, true},
                          SCase{ITavoraDBView::BookmarkContent, true}}) {
        right.content = c.content;
        right.thumbs.requests.clear();
        right.thumbs.reply = 5;
        std::vector<intptr_t> replies;
        for (uintptr_t request = 4; request <= 9; ++request)
            replies.push_back(PreviewRequest(document, request));
        if (!c.reached) {
            EXPECT_EQ(replies, std::vector<intptr_t>(6, 0)) << c.content;
            EXPECT_TRUE(right.thumbs.requests.empty()) << c.content;
            continue;
        }
        // The reply 5 of the thumbnail window comes back for requests 4, 5 and 8. Requests 6, 7
        // and 9 answer 0 although they reach the window too.
        EXPECT_EQ(replies, (std::vector<intptr_t>{5, 5, 0, 0, 5, 0})) << c.content;
        // Read in order, requests 4 and 5 both arrive as 5, then 6 as 3, 7 as 2, 8 as 7 and 9 as
        // 8.
        EXPECT_EQ(right.thumbs.requests, (std::vector<std::pair<uint32_t, intptr_t>>{
                                             {5, 0}, {5, 0}, {3, 0}, {2, 0}, {7, 0}, {8, 0}}))
            << c.content;
    }
    EXPECT_EQ(PreviewRequest(document, 10), 0);
}

TEST_F(DBRepoTabTest, TheSwitchPanesRequestSwitchesOnlyAfterTheRequestReturned) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    // Events left from opening the document are worked off first, or they could move the focus
    // after it is set below.
    QCoreApplication::processEvents();
    CDBChildFrame* frame = FrameOf(document);
    RepoOf(document)->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->GetActiveView(), RepoOf(document));
    // The request answers at once with the tree still active; the switch waits in the event queue
    // until processEvents, so the caller is not left in the middle of a focus change.
    EXPECT_EQ(PreviewRequest(document, 3), 0);
    EXPECT_EQ(frame->GetActiveView(), RepoOf(document));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetActiveView(), RightOf(document));
    // The right pane hands its focus on to the window of what it shows.
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == RightOf(document) || RightOf(document)->isAncestorOf(focused));
}

} // namespace
