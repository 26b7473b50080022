/*
 * Tests the repository view inside its document frame: where commands go, which files the current
 * tab offers as sources, how engine notifications reach the document, and how a stored layout sets
 * the left width. A test makes or opens a document through the fixture, picks a tab, sets what the
 * recording panes report and then reads the view's answer. The print dialog runner and
 * NotifiedDoc::mode are static, so they reach beyond one document. The layout tests write a
 * database before they open it, because the layout is taken from the stored settings.
 */
#include "DBWindowFixture.h"

#include "BitVector.h"
#include "TQMemFile.h"
#include "TQPersistantSelection.h"
#include "TQSelector.h"
#include "dialogs/DlgGroupAsignment.h"
#include "shell/ResultEntry.h"

#include <QMouseEvent>
#include <QPrinter>

namespace {

class DBRepoViewTest : public DBWindowFixture {
protected:
    // A result whose two entries share files: originals 5 and 3, matches 9, 3, 5 and 12, 9.
    static CTQResultSet SharedResult() {
        CTQResultSet set;
        STQResultSetEntry first;
        first.Number = 1;
        first.File.Oid() = 5;
        first.Matches = {{9, 1, 90.0}, {3, 1, 80.0}, {5, 1, 70.0}};
        STQResultSetEntry second;
        second.Number = 2;
        second.File.Oid() = 3;
        second.Matches = {{12, 1, 95.0}, {9, 1, 60.0}};
        // This entry leaves its original's id unset. The expected lists hold no 0 for it, while
        // its match 1 still counts.
        STQResultSetEntry without;
        without.Number = 3;
        without.Matches = {{1, 1, 50.0}};
        set.Properties().Entries = {first, second, without};
        return set;
    }
    // A database whose stored layout is the workspace, opened.
    NotifiedDoc* OpenWithLayout(const CTQWorkspace& layout) {
        // The path is the same on each call, so a caller that opens several layouts must close the
        // document and remove the file in between.
        const QString path = m_env.Home() + u"/layout.tqd4"_qs;
        CTQEngine::STQCreateInfo info;
        info.Path = path;
        CTQWinEngine engine;
        // EXPECT is used because gtest's ASSERT macros return without a value, which does not
        // compile in a function returning a pointer. After a failure the function therefore still
        // goes on to Open.
        EXPECT_EQ(engine.Create(info, {}, QString()), TQErr::Ok);
        CTQMemFile mem;
        layout.StoreToMemFile(mem);
        EXPECT_TRUE(engine.SetSetting(106, mem, false));
        // Closing comes before Open, so the document finds the finished file and not one still
        // held by this local engine.
        EXPECT_EQ(engine.Close(), TQErr::Ok);
        return Open(path);
    }
};

TEST_F(DBRepoViewTest, ACommandGoesToTheCurrentTabsWindowFirstAndARefusedOneToTheView) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBRepoView* view = RepoOf(document);
    auto& folders = Pane<RecordingFolderWindow>(document, 0);
    // The folder pane claims the command the view would otherwise answer with the print dialog, so
    // the two receivers can be told apart.
    folders.handledCommand = 57607;
    int printDialogs = 0;
    // The replacement runner counts its calls and returns false, so no dialog waits for input
    // during the test.
    const auto previous = CTQBaseView::SetPrintDialogRunner([&](QPrinter&, QWidget*) {
        ++printDialogs;
        return false;
    });
    PaneCalls().clear();
    EXPECT_TRUE(view->OnCmdMsg(57607, CN_COMMAND, nullptr));
    EXPECT_EQ(PaneCalls(), QStringList{u"folders command 57607"_qs});
    EXPECT_EQ(printDialogs, 0);
    // On another tab the folder window is not asked; the view's own handler answers.
    view->SelectTab(2);
    // Cleared after SelectTab, so whatever the tab change itself records does not count as a
    // command.
    PaneCalls().clear();
    EXPECT_TRUE(view->OnCmdMsg(57607, CN_COMMAND, nullptr));
    EXPECT_TRUE(PaneCalls().isEmpty());
    EXPECT_EQ(printDialogs, 1);
    // The runner refers to the local printDialogs and must not outlive this test. Only EXPECT
    // checks stand between the swap and this line, so a failed check cannot skip it.
    CTQBaseView::SetPrintDialogRunner(previous);
}

TEST_F(DBRepoViewTest, TheDatabaseWizardRunsOnTheDatabaseTab) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBRepoView* view = RepoOf(document);
    view->SelectTab(3);
    PaneCalls().clear();
    EXPECT_TRUE(view->RunDatabaseWizard(2, u"/photos"_qs));
    // The test starts on tab 3 but the call is recorded with tab 0: the view changes to the
    // database tab before it hands over the wizard's arguments.
    EXPECT_EQ(PaneCalls().filter(u"RunDBWiz"_qs), QStringList{u"folders RunDBWiz 2 '/photos' 0 tab 0"_qs});
}

TEST_F(DBRepoViewTest, TheSelectionTabsSourcesAreTheResultsFilesEachOnceAscending) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBRepoView* view = RepoOf(document);
    auto& selections = Pane<RecordingSelectionWindow>(document, 2);
    CTQPersistantSelection stored;
    stored.Properties().Name = u"Doubles"_qs;
    stored.Properties().ResultSet = SharedResult();
    ASSERT_EQ(document->m_WinEngine.AddPersSel(stored), TQErr::Ok);
    // AddPersSel writes the new id back into the object. With an id of 0 the stored selection's
    // case would look the same as "nothing selected".
    ASSERT_NE(stored.Oid(), 0u);
    const SResultEntry* entry = document->AddResultEntry(u"Run"_qs, SharedResult(), CTQSelector());
    ASSERT_NE(entry, nullptr);
    CBitVector marks;
    // The marks are set as 8, then 2, and expected as 2, 8.
    marks.Set(8, 32);
    marks.Set(2, 32);
    ASSERT_EQ(document->m_WinEngine.SetBookmarks(marks), TQErr::Ok);
    struct SCase {
        const char* what;
        int32_t history;
        uint32_t persistent;
        bool bookmarks;
        bool result;
        std::vector<uint32_t> files;
    };
    // Originals 5 and 3 with matches 9, 3, 5, 12, 9 and 1 come down to these five ids: 3, 5 and 9
    // occur twice but are listed once.
    const std::vector<uint32_t> shared = {1, 3, 5, 9, 12};
    // Each case sets at most one of the three kinds of source. The ids that are gone are derived
    // from real ones, Id + 1 and Oid + 100, because only one entry and one selection were added
    // here.
    const SCase cases[] = {
        {"a stored selection", 0, stored.Oid(), false, true, shared},
        {"a result of the history", entry->Id, 0, false, true, shared},
        {"the bookmarks", 0, 0, true, true, {2, 8}},
        {"nothing selected", 0, 0, false, false, {}},
        {"a history entry that is gone", entry->Id + 1, 0, false, false, {}},
        {"a stored selection that is gone", 0, stored.Oid() + 100, false, false, {}},
    };
    view->SelectTab(2);
    for (const SCase& c : cases) {
        selections.historyEntry = c.history;
        selections.persistentSelection = c.persistent;
        selections.bookmarks = c.bookmarks;
        // The 99 must disappear in the failing cases too: GetSourceFiles empties the list before
        // it reports false.
        std::vector<uint32_t> files = {99};
        EXPECT_EQ(view->GetSourceFiles(files, false), c.result) << c.what;
        EXPECT_EQ(files, c.files) << c.what;
    }
}

TEST_F(DBRepoViewTest, TheOtherTabsSourcesAreTheirSelectionOrNothing) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBRepoView* view = RepoOf(document);
    std::vector<uint32_t> files = {99};
    // The database tab without a folder.
    EXPECT_FALSE(view->GetSourceFiles(files, true));
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(view->HasSelectedFiles(false));
    // A category that is not there.
    view->SelectTab(1);
    Pane<RecordingCategoryWindow>(document, 1).selectedCategory = 4711;
    EXPECT_FALSE(view->GetSourceFiles(files, false));
    // The preview's file.
    view->SelectTab(3);
    // Preview file 0 means that there is no file, so the tab offers no sources.
    view->SetPreviewFile(0);
    EXPECT_FALSE(view->GetSourceFiles(files, false));
    EXPECT_FALSE(view->HasSelectedFiles(false));
    view->SetPreviewFile(31);
    EXPECT_TRUE(view->GetSourceFiles(files, false));
    EXPECT_EQ(files, std::vector<uint32_t>{31});
    EXPECT_TRUE(view->HasSelectedFiles(true));
    // The list still holds 31 from the call before, so the exact comparison rules out that
    // GetSelectedFiles appends to it.
    view->GetSelectedFiles(files, false);
    EXPECT_EQ(files, std::vector<uint32_t>{31});
}

TEST_F(DBRepoViewTest, TheAssignmentDialogsCloseHidesItAndItsOtherReportsChangeNothing) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    QWidget& dialog = ShowDialog(document);
    const auto send = [&](uintptr_t wParam) {
        return KSWindowMessageEvent::Send(RepoOf(document), CDlgGroupAsignment::Message(), wParam, 1);
    };
    // The expected value is an optional that holds 0; an empty optional would not compare equal.
    // Report 1 is sent first because report 0 hides the dialog.
    EXPECT_EQ(send(1), std::optional<intptr_t>(0));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(send(0), std::optional<intptr_t>(0));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DBRepoViewTest, TheEngineNotifiesTheViewWhichAnswersWithTheDocumentOrZeroWhenItThrows) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    QPointer<QObject> target;
    uint32_t id = 0;
    document->m_WinEngine.GetNotifyCallbackWindow(target, id);
    EXPECT_EQ(target.data(), static_cast<QObject*>(RepoOf(document)));
    // Counting starts here, so notifications from making the document do not matter.
    document->notified = 0;
    EXPECT_EQ(document->m_WinEngine.Notify(CTQWinEngine::CBObjectChanged, 20, 5), 1);
    EXPECT_EQ(document->notified, 1);
    EXPECT_EQ(document->lastView, RepoOf(document));
    NotifiedDoc::mode = NotifiedDoc::Throw;
    EXPECT_EQ(document->m_WinEngine.Notify(CTQWinEngine::CBObjectChanged, 20, 5), 0);
    // The count still rises to 2, so the document was reached before it threw. The exception ends
    // inside Notify and its caller sees only the 0.
    EXPECT_EQ(document->notified, 2);
}

TEST_F(DBRepoViewTest, ClosingTheFrameWhileANotificationIsHandledEndsCleanly) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    // The frame and the document are deleted during this test. QPointer turns null when its object
    // goes, whereas the plain document pointer must not be used after Notify.
    QPointer<CDBChildFrame> frame = FrameOf(document);
    QPointer<NotifiedDoc> kept = document;
    NotifiedDoc::mode = NotifiedDoc::CloseFrame;
    document->m_WinEngine.Notify(CTQWinEngine::CBObjectChanged, 20, 5);
    DeleteLater();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(kept.isNull());
}

TEST_F(DBRepoViewTest, ALayoutWithoutAUsableLeftWidthOpensAsANewOne) {
    struct SCase {
        const char* what;
        int32_t width;
    };
    for (const SCase c : {SCase{"negative", -5}, SCase{"zero", 0}}) {
        CTQWorkspace layout;
        layout.m_nPaneWidth0 = c.width;
        // The stored tab 2 is there to show that an unusable width discards the tab as well: the
        // document opens on tab 0 with the width of 320.
        layout.m_nActiveTree = 2;
        NotifiedDoc* document = OpenWithLayout(layout);
        ASSERT_NE(document, nullptr) << c.what;
        EXPECT_EQ(LeftWidth(document), 320) << c.what;
        EXPECT_EQ(TabOf(document).GetCurrentTab(), 0) << c.what;
        // The document has to be closed and gone before the file is removed, and the file removed
        // before the next case creates it again under the same path.
        document->OnCloseDocument();
        DeleteLater();
        QFile::remove(m_env.Home() + u"/layout.tqd4"_qs);
    }
    // A database to which this test adds no layout gives the same 320 and tab 0 as the two
    // unusable widths.
    const QString bare = m_env.Home() + u"/bare.tqd4"_qs;
    MakeDatabase(bare);
    NotifiedDoc* document = Open(bare);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(LeftWidth(document), 320);
    EXPECT_EQ(TabOf(document).GetCurrentTab(), 0);
}

TEST_F(DBRepoViewTest, AHugeLeftWidthFillsTheFrameAndTheRightPaneCanBeDraggedOpenAgain) {
    CTQWorkspace layout;
    // The value still fits int32_t but is far wider than the frame, so the splitter has to limit
    // it.
    layout.m_nPaneWidth0 = 2000000000;
    NotifiedDoc* document = OpenWithLayout(layout);
    ASSERT_NE(document, nullptr);
    QCoreApplication::processEvents();
    CDBSplitterWnd& splitter = FrameOf(document)->GetSplitter();
    EXPECT_LE(LeftWidth(document), splitter.width());
    EXPECT_EQ(RightOf(document)->width(), 0);
    // In a QSplitter handle 1 lies between the first and the second pane; handle 0 is always
    // hidden.
    QSplitterHandle* handle = splitter.handle(1);
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(handle->isVisible());
    const QPoint start(handle->width() / 2, handle->height() / 2);
    // A drag of 300 to the left from the middle of the handle. The check below asks for 250 only,
    // which leaves some room for the handle and for rounding.
    const QPoint end = start - QPoint(300, 0);
    // The buttons argument is the state after the event, so the left button is still held during
    // the move and none is held on release.
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, end, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_GE(RightOf(document)->width(), 250);
    // The frame must report the width after the drag, not the huge one from the layout.
    EXPECT_EQ(FrameOf(document)->GetLeftPaneWidth(), LeftWidth(document));
}

} // namespace
