/*
 * Checks how a database window deals with keys, commands, focus and activation. Key presses go to
 * a focused widget and yield the list of command numbers they cause, which shows whether the
 * frame's own key table or the main frame answered. Other tests route commands through the frame
 * and look at which pane gets the focus or does the work. Focus and activation changes need a run
 * of the event queue before they can be checked.
 */
#include "FrameKeysFixture.h"

#include "foundation/TQResources.h"

#include <QPrinter>

namespace {

// The folder tree's own table: Ctrl+C copies the folder, F3 assigns it to categories.
constexpr uint32_t FolderTreeTable = FolderTreeAccelTable;
constexpr uint32_t TableCopy = 34315;
// The main frame binds F3 to the same number, so Ctrl+C is the key that tells the two tables
// apart: 34315 from this table, 57634 from the main frame.
constexpr uint32_t TableFind = 34331;

class DBChildFrameKeysTest : public FrameKeysFixture {};

using Commands = std::vector<uint32_t>;

TEST_F(DBChildFrameKeysTest, TheFramesTableTakesItsKeysInsideTheFrameAndTheMainFrameKeepsTheRest) {
    NotifiedDoc* document = New();
    NotifiedDoc* other = New();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(other, nullptr);
    CDBChildFrame* frame = FrameOf(document);
    m_frame->GetMdiArea()->setActiveSubWindow(frame);
    QWidget* inside = TabOf(document).GetTabWindow(0);
    inside->setFocus();
    QCoreApplication::processEvents();
    // The folder window passes its focus on to its tree.
    ASSERT_TRUE(inside->isAncestorOf(QApplication::focusWidget()));
    // The frame is also a CThumbFrameHost, which has a SetAccelTable too, so the call names the
    // base class it means.
    EXPECT_TRUE(frame->TQChildFrame::SetAccelTable(FolderTreeTable));
    struct SCase {
        const char* what;
        QKeyCombination key;
        Commands commands;
    };
    // The frame's table is asked first, and a key found there gives one command, not a second from
    // the main frame. A key missing there falls through to the main frame, as Ctrl+O does with
    // 33073.
    const SCase installed[] = {
        {"a key of both tables", QKeyCombination(Qt::CTRL, Qt::Key_C), {TableCopy}},
        {"the table's F3", QKeyCombination(Qt::Key_F3), {TableFind}},
        {"a key only the main frame binds", QKeyCombination(Qt::CTRL, Qt::Key_O), {33073}},
        {"a key nobody binds", QKeyCombination(Qt::CTRL, Qt::Key_J), {}},
    };
    for (const SCase& c : installed)
        EXPECT_EQ(Press(inside, c.key), c.commands) << c.what;
    // Another database window's keys are the main frame's.
    m_frame->GetMdiArea()->setActiveSubWindow(FrameOf(other));
    // (Its right pane: its folder tree would bring the tree's own keys.)
    QWidget* elsewhere = RightOf(other);
    elsewhere->setFocus();
    QCoreApplication::processEvents();
    // The first frame still has its table installed here; it must not act on keys pressed in
    // another window.
    EXPECT_EQ(Press(elsewhere, QKeyCombination(Qt::CTRL, Qt::Key_C)), Commands{57634});
    m_frame->GetMdiArea()->setActiveSubWindow(frame);
    inside->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->TQChildFrame::ClearAccelTable());
    // Same widget and same key as in the first case above, now with the main frame's command,
    // since the table is gone.
    EXPECT_EQ(Press(inside, QKeyCombination(Qt::CTRL, Qt::Key_C)), Commands{57634});
    EXPECT_EQ(Press(inside, QKeyCombination(Qt::Key_F3)), Commands{34331});
}

TEST_F(DBChildFrameKeysTest, ATableThatIsNotThereLeavesTheFrameWithoutOne) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBChildFrame* frame = FrameOf(document);
    EXPECT_TRUE(frame->TQChildFrame::SetAccelTable(FolderTreeTable));
    // A failed load does not bring back the earlier table: the frame ends up with none, though one
    // was installed just before.
    EXPECT_FALSE(frame->TQChildFrame::SetAccelTable(1));
    EXPECT_FALSE(frame->HasAccelTable());
    // The thumbnail window's table, loaded through the host interface.
    CThumbFrameHost* host = CThumbFrameHost::Find(TabOf(document).GetTabWindow(0));
    // The search starts at a window inside a tab and must arrive at the very frame that holds it.
    ASSERT_EQ(host, static_cast<CThumbFrameHost*>(frame));
    host->SetAccelTable(2644);
    EXPECT_TRUE(frame->HasAccelTable());
    host->ClearAccelTable();
    EXPECT_FALSE(frame->HasAccelTable());
}

TEST_F(DBChildFrameKeysTest, SwitchPanesMovesTheFocusAndTheActiveViewBetweenThePanes) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBChildFrame* frame = FrameOf(document);
    RepoOf(document)->setFocus();
    QCoreApplication::processEvents();
    // The command toggles: from the folder side to the right pane, back, and to the right again.
    TQView* const expected[] = {RightOf(document), RepoOf(document), RightOf(document)};
    for (TQView* view : expected) {
        EXPECT_TRUE(frame->RouteCmdMsg(CDBChildFrame::IdSwitchPanes, CN_COMMAND, nullptr));
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->GetActiveView(), view);
        // A pane may hand its focus to a child, so either the view or a widget inside it counts.
        EXPECT_TRUE(view == QApplication::focusWidget() || view->isAncestorOf(QApplication::focusWidget()));
    }
    CCmdUI ui;
    ui.m_nID = CDBChildFrame::IdSwitchPanes;
    // Starts out disabled, so the enabled state found below can only come from the frame's update
    // handler.
    ui.Enable(false);
    EXPECT_TRUE(frame->RouteCmdMsg(CDBChildFrame::IdSwitchPanes, CN_UPDATE_COMMAND_UI, &ui));
    EXPECT_TRUE(ui.IsEnabled());
}

TEST_F(DBChildFrameKeysTest, ACommandBothPanesHandleReachesTheFocusedPane) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBChildFrame* frame = FrameOf(document);
    std::vector<QWidget*> printedFrom;
    // Takes the place of the print dialog and notes its parent, which identifies the pane that
    // handled the command. Returning false keeps the test from going on to print.
    const auto previous = CTQBaseView::SetPrintDialogRunner([&](QPrinter&, QWidget* parent) {
        printedFrom.push_back(parent);
        return false;
    });
    for (TQView* pane : {static_cast<TQView*>(RightOf(document)), static_cast<TQView*>(RepoOf(document))}) {
        pane->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame->RouteCmdMsg(57607, CN_COMMAND, nullptr));
    }
    // Put back before the test ends, because the runner refers to a local list.
    CTQBaseView::SetPrintDialogRunner(previous);
    EXPECT_EQ(printedFrom, (std::vector<QWidget*>{RightOf(document), RepoOf(document)}));
    // F1's help is answered by the pane, so the main frame shows none.
    EXPECT_TRUE(RepoOf(document)->OnCmdMsg(57670, CN_COMMAND, nullptr));
    EXPECT_TRUE(RightOf(document)->OnCmdMsg(57670, CN_COMMAND, nullptr));
}

TEST_F(DBChildFrameKeysTest, ActivatingAFrameTellsItsViewsAndTheFrameLeftBehindTellsItsOwn) {
    NotifiedDoc* first = New();
    ASSERT_NE(first, nullptr);
    NotifiedDoc* second = New();
    ASSERT_NE(second, nullptr);
    QCoreApplication::processEvents();
    // Opening two documents has already caused activation calls; they are processed and discarded
    // so that just the switch below is counted.
    PaneCalls().clear();
    m_frame->GetMdiArea()->setActiveSubWindow(FrameOf(first));
    QCoreApplication::processEvents();
    // Both expected lines name the frame being activated; 1 marks the views of that frame and 0
    // those of the frame left behind.
    const QString toFirst = u" 0 0 %1 %2 '-' doc"_qs;
    const auto param = [](CDBChildFrame* frame) { return QString::number(reinterpret_cast<uintptr_t>(frame)); };
    EXPECT_TRUE(PaneCalls().contains(u"folders hint 15"_qs + toFirst.arg(1).arg(param(FrameOf(first)))))
        << PaneCalls().join(u'\n').toStdString();
    EXPECT_TRUE(PaneCalls().contains(u"folders hint 15"_qs + toFirst.arg(0).arg(param(FrameOf(first)))))
        << PaneCalls().join(u'\n').toStdString();
    // Exactly two, so neither side is told twice.
    EXPECT_EQ(PaneCalls().filter(u"folders hint 15"_qs).size(), 2);
}

} // namespace
