#include "match/ResultWndFixture.h"

#include "KSWindowMessageEvent.h"
#include "foundation/TQResources.h"
#include "shell/DocHint.h"

#include <QMenuBar>
#include <QTabBar>
#include <algorithm>

namespace {

using ResultWndTest = ResultWndFixture;

bool Contains(const std::vector<QString>& lines, const QString& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int32_t LeftWidth(CResultWnd& window) {
    int32_t ideal = 0;
    int32_t minimum = 0;
    window.GetSplitter().GetColumnInfo(0, ideal, minimum);
    return ideal;
}

TEST_F(ResultWndTest, ShowingASetTellsWhetherItHasOriginalsAndWhichPagesRemain) {
    const struct {
        const char* name;
        bool originals;
        QStringList tabs;
        int32_t page;
    } cases[] = {
        {"with originals", true, {u"Originals"_qs, u"View"_qs}, CRSTab::OriginalsPage},
        {"without originals", false, {u"View"_qs}, CRSTab::ViewPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        CResultWnd* window = Open(c.originals ? WithOriginals() : WithoutOriginals());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->HasOriginals(), c.originals);
        EXPECT_EQ(window->GetCurrentOriginal(), 1u);
        EXPECT_FALSE(window->IsCleared());
        const QTabBar& tabs = window->GetOriginalsView()->GetTab().GetTabBar();
        QStringList shown;
        for (int i = 0; i < tabs.count(); ++i)
            shown << tabs.tabText(i);
        EXPECT_EQ(shown, c.tabs);
        EXPECT_EQ(window->GetOriginalsView()->GetTab().GetCurrentPage(), c.page);
        EXPECT_EQ(m_list->isVisible(), c.originals);
        EXPECT_EQ(Contains(m_log.viewer, u"mode 0"_qs), !c.originals);
        EXPECT_EQ(m_log.container.front(), u"apply"_qs);
        EXPECT_TRUE(Contains(m_log.container, u"show 1 keep"_qs));
        window->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(ResultWndTest, TheFirstOriginalGoesToTheOriginalSlotAndTheFocusedMatchToTheMatchSlot) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    m_container->focused = FileId(u"same-3.jpg"_qs);
    m_log.Clear();
    window->SelectOriginal(1, false);
    const QString original = SPaneLog::Of(Original(u"same-1.jpg"_qs));
    const QString match = SPaneLog::Of(Original(u"same-3.jpg"_qs));
    EXPECT_EQ(m_log.viewer, (std::vector<QString>{u"left "_qs + original, u"right "_qs + match}));
    EXPECT_EQ(m_log.strip, (std::vector<QString>{u"original "_qs + original, u"match "_qs + match}));
}

TEST_F(ResultWndTest, SelectingAnEntryTheSetLacksClearsTheOriginalAndKeepsTheNumber) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    m_log.Clear();
    window->SelectOriginal(99, false);
    EXPECT_EQ(window->GetCurrentOriginal(), 99u);
    EXPECT_EQ(m_log.container.front(), u"show 99 keep"_qs);
    EXPECT_EQ(m_log.strip.front(), u"original "_qs + Empty());
    EXPECT_EQ(m_log.viewer.front(), u"left "_qs + Empty());
    STQFileDescriptor file;
    EXPECT_FALSE(window->GetCurrentOriginalFile(file));
    EXPECT_FALSE(window->CanReplaceOriginal());
}

TEST_F(ResultWndTest, ClearedSelectionEmptiesAndDisablesTheMatches) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    m_log.Clear();
    window->SelectOriginal(2, true);
    EXPECT_TRUE(window->IsCleared());
    EXPECT_EQ(m_log.container, (std::vector<QString>{u"show 0 clear"_qs}));
    EXPECT_FALSE(m_container->isEnabled());
    EXPECT_EQ(m_log.strip, (std::vector<QString>{u"original "_qs + Empty(), u"match "_qs + Empty()}));
    window->SelectOriginal(1, false);
    EXPECT_TRUE(m_container->isEnabled());
}

TEST_F(ResultWndTest, ARecordGoneFromTheHistoryLeavesThePanesClearedWithoutAMessage) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    const auto number = int32_t(window->GetResultNumber());
    m_document->GetResultHistory()->Remove(number);
    m_log.Clear();
    m_boxes.clear();
    window->SelectOriginal(1, false);
    EXPECT_EQ(m_log.strip, (std::vector<QString>{u"original "_qs + Empty(), u"match "_qs + Empty()}));
    EXPECT_FALSE(window->RunSlideShowOfMatches(1));
    EXPECT_TRUE(m_slideShows.empty());
    EXPECT_TRUE(window->IsExhausted());
    EXPECT_TRUE(m_boxes.empty());
    window->close();
    QCoreApplication::processEvents();
}

TEST_F(ResultWndTest, ClosingStoresTheSplitWidthAndTheThumbnailOptionsWithOrWithoutCtrl) {
    for (const bool ctrl : {true, false}) {
        SCOPED_TRACE(ctrl ? "Ctrl held" : "plain close");
        CTavoraApp::SetModifierQuery([ctrl] { return ctrl ? Qt::ControlModifier : Qt::NoModifier; });
        CResultWnd* window = Open(WithOriginals());
        ASSERT_NE(window, nullptr);
        const auto number = int32_t(window->GetResultNumber());
        window->GetSplitter().SetColumnInfo(0, 260, 0);
        m_document->Workspace().m_nResultPaneWidth = -1;
        m_document->Workspace().m_nDisplayMode3 = 1;
        m_log.Clear();
        window->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_document->Workspace().m_nResultPaneWidth, 260);
        EXPECT_EQ(m_document->Workspace().m_nDisplayMode3, 7);
        // Ctrl saves once itself, and the document saves again as it forgets the window.
        EXPECT_EQ(std::count(m_log.container.begin(), m_log.container.end(), u"save"_qs), ctrl ? 2 : 1);
        const SResultEntry* entry = m_document->FindResultEntry(number);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->HasWindow());
    }
}

TEST_F(ResultWndTest, SavingWhileAPaneIsMaximizedStoresTheRestoredWidth) {
    for (const int column : {0, 1}) {
        SCOPED_TRACE(column);
        CResultWnd* window = Open(WithOriginals());
        ASSERT_NE(window, nullptr);
        window->GetSplitter().SetColumnInfo(0, 240, 0);
        window->GetSplitter().RecalcLayout();
        window->GetSplitter().MaximizePane(column);
        ASSERT_TRUE(window->GetSplitter().IsPaneMaximized());
        CTQWorkspace workspace;
        window->SaveLayout(workspace);
        EXPECT_EQ(workspace.m_nResultPaneWidth, 240);
        EXPECT_FALSE(window->GetSplitter().IsPaneMaximized());
        window->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(ResultWndTest, StoredPaneWidthsOutsideAWindowsRangeLeaveTheDefaultSplit) {
    const struct {
        int32_t stored;
        int32_t shown;
    } cases[] = {{-1, 300}, {0, 300}, {-40, 300}, {2000000000, 300}, {180, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        m_document->Workspace().m_nResultPaneWidth = c.stored;
        CResultWnd* window = Open(WithOriginals());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(LeftWidth(*window), c.shown);
        EXPECT_EQ(window->GetOriginalsView()->width(), c.shown);
        window->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(ResultWndTest, TabInEitherPaneSwitchesTheActivePane) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    m_frame->GetMdiArea()->setActiveSubWindow(window);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->GetActiveView(), window->GetOriginalsView());
    m_list->setFocus();
    QTest::keyClick(m_list, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->GetActiveView(), m_container);
    QTest::keyClick(m_container, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->GetActiveView(), window->GetOriginalsView());
}

TEST_F(ResultWndTest, OptionHintsOnlyRefreshAndCatalogChangesClearTheMatchSlot) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    const struct {
        const char* name;
        intptr_t hint;
        int32_t code;
        std::vector<QString> container;
        std::vector<QString> strip;
        bool reloaded;
    } cases[] = {
        {"options", 4, 0, {}, {u"match "_qs + Empty(), u"original "_qs + Empty()}, true},
        {"global options", 19, 0, {}, {u"match "_qs + Empty(), u"original "_qs + Empty()}, true},
        {"file removed", 3, 22, {u"hint 3"_qs}, {u"match "_qs + Empty()}, false},
        {"file renamed", 3, 24, {u"hint 3"_qs}, {u"match "_qs + Empty()}, false},
        {"file moved", 3, 25, {u"hint 3"_qs}, {u"match "_qs + Empty()}, false},
        {"folder removed", 3, 16, {u"show 1 keep"_qs, u"hint 3"_qs}, {}, false},
        {"folder renamed", 3, 18, {u"show 1 keep"_qs, u"hint 3"_qs}, {}, false},
        {"another code", 3, 20, {u"hint 3"_qs}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDocHint object;
        object.Class = 13;
        object.Code = c.code;
        m_log.Clear();
        window->GetResultWindow()->OnDocumentUpdate(c.hint, &object);
        if (c.reloaded) {
            // The reload selects the first original again, which shows it anew.
            EXPECT_EQ(m_log.list, (std::vector<QString>{u"result %1"_qs.arg(window->GetResultNumber())}));
            EXPECT_FALSE(Contains(m_log.container, u"hint %1"_qs.arg(c.hint)));
            EXPECT_EQ(std::vector<QString>(m_log.strip.begin(), m_log.strip.begin() + 2), c.strip);
            continue;
        }
        EXPECT_EQ(m_log.container, c.container);
        EXPECT_EQ(m_log.list, (std::vector<QString>{u"hint 3"_qs}));
        if (c.code == 16 || c.code == 18)
            EXPECT_EQ(m_log.strip.front(), u"match "_qs + Empty());
        else
            EXPECT_EQ(m_log.strip, c.strip);
    }
}

TEST_F(ResultWndTest, AHintObjectOfAnUnknownClassPassesThroughUnchanged) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    CDocHint object;
    object.Class = 977;
    object.Code = 22;
    object.Id = 5;
    m_log.Clear();
    window->GetResultWindow()->OnDocumentUpdate(3, &object);
    EXPECT_EQ(m_log.container, (std::vector<QString>{u"hint 3"_qs}));
    EXPECT_EQ(m_log.objects, (std::vector<const CDocHint*>{&object}));
    EXPECT_EQ(object.Class, 977);
    EXPECT_EQ(object.Code, 22);
    EXPECT_EQ(object.Id, 5u);
    EXPECT_TRUE(m_log.strip.empty());
}

TEST_F(ResultWndTest, TheResultTableIsInForceAfterCreationAndControlsReplaceOrClearIt) {
    constexpr uint32_t EditorTable = 733;
    constexpr uint32_t EditorCommand = 40001;
    CTQResources::RegisterAccelTable(EditorTable, {{QKeyCombination(Qt::CTRL, Qt::Key_G), EditorCommand}});
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    m_frame->GetMdiArea()->setActiveSubWindow(window);
    m_list->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->HasAccelTable());
    QTest::keyClick(m_list, Qt::Key_G, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_log.listCommands, (std::vector<uint32_t>{32924}));

    m_log.listCommands.clear();
    EXPECT_TRUE(window->LoadFrameAccelerators(EditorTable));
    QTest::keyClick(m_list, Qt::Key_G, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_log.listCommands, (std::vector<uint32_t>{EditorCommand}));

    EXPECT_TRUE(window->ClearFrameAccelerators());
    EXPECT_FALSE(window->HasAccelTable());
    // The main window's own table is never loaded into the frame.
    window->SelectAcceleratorTable(true);
    EXPECT_FALSE(window->HasAccelTable());
    window->SelectAcceleratorTable(false);
    EXPECT_TRUE(window->HasAccelTable());
}

TEST_F(ResultWndTest, TheFrameAnswersItsTwoCommandsAfterThePanes) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    window->GetSplitter().SetColumnInfo(0, 222, 0);
    m_document->Workspace().m_nResultPaneWidth = -1;
    EXPECT_TRUE(window->RouteCmdMsg(CResultWnd::IdSaveLayout, 0, nullptr));
    EXPECT_EQ(m_document->Workspace().m_nResultPaneWidth, 222);
    // The originals pane handles its own command before the frame is asked.
    m_log.listCommands.clear();
    EXPECT_TRUE(window->RouteCmdMsg(32924, 0, nullptr));
    EXPECT_EQ(m_log.listCommands, (std::vector<uint32_t>{32924}));
    EXPECT_FALSE(window->RouteCmdMsg(32999, 0, nullptr));
}

TEST_F(ResultWndTest, EditingAndRerunningSavesTheLayoutAndOpensTheBuilderFirst) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    window->GetSplitter().SetColumnInfo(0, 233, 0);
    m_builderAnswer = 10000;
    m_log.Clear();
    window->EditSelectionAndRerun(true);
    EXPECT_EQ(m_log.container.front(), u"save"_qs);
    EXPECT_EQ(m_document->Workspace().m_nResultPaneWidth, 233);
    EXPECT_EQ(m_builderGot.size(), 1u);
}

TEST_F(ResultWndTest, TheMenuBarShowsTheResultWindowsMenuWhileItIsActive) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    m_frame->GetMdiArea()->setActiveSubWindow(window);
    QCoreApplication::processEvents();
    QStringList titles;
    for (QAction* action : m_frame->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{u"&Result Window"_qs, u"&Window"_qs}));
    QMenu* popup = m_frame->menuBar()->actions().value(1)->menu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->actions().value(1)->property("TQCtrlId").toUInt(), 33079u);
}

TEST_F(ResultWndTest, ASlideShowRunsTheEntrysMatchesInOrderUnderTheIdleLock) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    const int32_t locks = IdleLocks();
    EXPECT_FALSE(window->RunSlideShowOfMatches(2));
    ASSERT_EQ(m_slideShows.size(), 1u);
    EXPECT_EQ(m_slideShows[0], (std::vector<uint32_t>{FileId(u"wide-half.jpg"_qs), FileId(u"wide-three-quarters.jpg"_qs)}));
    EXPECT_EQ(m_slideShowArgs, (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(m_locksDuringShow, locks + 1);
    EXPECT_EQ(IdleLocks(), locks);
    EXPECT_FALSE(window->RunSlideShowOfMatches(7));
    EXPECT_EQ(m_slideShows.size(), 1u);
}

TEST_F(ResultWndTest, TheSlideShowsFolderRequestShowsKnownFilesInTheirFolder) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    const uint32_t wide = FileId(u"wide.jpg"_qs);
    uint32_t folder = 0;
    ASSERT_EQ(Engine().GetFileFolder(wide, folder), TQErr::Ok);
    const struct {
        uintptr_t wParam;
        intptr_t oid;
        QStringList calls;
    } cases[] = {
        {1, 0, {}},
        // A file the engine does not know is ignored.
        {1, 987654, {}},
        {2, intptr_t(wide), {}},
        {1, intptr_t(wide), {u"SelectFolder %1"_qs.arg(folder), u"SelectFile %1"_qs.arg(wide)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oid);
        StandInDatabaseView::Calls().clear();
        const std::optional<intptr_t> reply = KSWindowMessageEvent::Send(window, CResultWnd::SlideShowMessage(), c.wParam, c.oid);
        EXPECT_EQ(reply, std::optional<intptr_t>(0));
        QStringList calls = StandInDatabaseView::Calls();
        calls.removeIf([](const QString& call) { return !call.startsWith(u"Select"_qs); });
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(ResultWndTest, TheOriginalCanBeReplacedOnlyWhileItsFileExists) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->CanReplaceOriginal());
    ASSERT_TRUE(QFile::remove(Path(u"same-1.jpg"_qs)));
    EXPECT_FALSE(window->CanReplaceOriginal());
    window->SelectOriginal(2, false);
    EXPECT_TRUE(window->CanReplaceOriginal());
    CResultWnd* without = Open(WithoutOriginals());
    ASSERT_NE(without, nullptr);
    EXPECT_FALSE(without->CanReplaceOriginal());
}

TEST_F(ResultWndTest, TheSelectedFilesAreTheOriginalOrTheMatchesOfTheActivePane) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    m_container->selected = {FileId(u"same-2.jpg"_qs), FileId(u"same-3.jpg"_qs)};
    std::vector<uint32_t> files;
    window->SetActiveView(window->GetOriginalsView());
    window->GetResultWindow()->GetSelectedFiles(files);
    EXPECT_EQ(files, (std::vector<uint32_t>{FileId(u"same-1.jpg"_qs)}));
    window->SetActiveView(m_container);
    window->GetResultWindow()->GetSelectedFiles(files);
    EXPECT_EQ(files, m_container->selected);
    m_container->selected.clear();
    EXPECT_FALSE(window->GetResultWindow()->AnyFileSelected());
}

// The document destroys the window itself; a window that reported its closing from its
// destruction would take the entry out inside its own removal.
TEST_F(ResultWndTest, TheDocumentsCloseRemovesTheEntryOnceAndTellsItOnce) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    const auto number = int32_t(window->GetResultNumber());
    QPointer<CResultWnd> watched(window);
    TakeHints();
    m_document->CloseResultWindow(number, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(m_document->FindResultEntry(number), nullptr);
    const std::vector<intptr_t> hints = TakeHints();
    EXPECT_EQ(std::count(hints.begin(), hints.end(), intptr_t(6)), 1);
    EXPECT_EQ(std::count(hints.begin(), hints.end(), intptr_t(8)), 0);
}

TEST_F(ResultWndTest, TheWindowShowsBothPanesSplitAtTheStoredWidthWithTheTabsBelow) {
    m_document->Workspace().m_nResultPaneWidth = 260;
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    window->show();
    QCoreApplication::processEvents();
    CRSOrgView* left = window->GetOriginalsView();
    EXPECT_EQ(left->width(), 260);
    EXPECT_GE(m_container->x(), 260);
    const QTabBar& tabs = left->GetTab().GetTabBar();
    EXPECT_EQ(tabs.tabText(0), u"Originals"_qs);
    EXPECT_EQ(tabs.tabText(1), u"View"_qs);
    const QRect bar(tabs.mapTo(window, QPoint(0, 0)), tabs.size());
    const QRect pane(left->mapTo(window, QPoint(0, 0)), left->size());
    EXPECT_EQ(bar.bottom(), pane.bottom());
    // The strip sits right above the tabs, inside the left pane only.
    const QImage shown = window->grab().toImage();
    const QPoint strip(pane.left() + 10, bar.top() - FakeInfoStrip::Height / 2);
    EXPECT_EQ(shown.pixelColor(strip), QColor(Qt::darkBlue));
    EXPECT_NE(shown.pixelColor(pane.right() + 30, strip.y()), QColor(Qt::darkBlue));
    EXPECT_NE(shown.pixelColor(pane.left() + 10, pane.top() + 10), QColor(Qt::darkBlue));
}

} // namespace
