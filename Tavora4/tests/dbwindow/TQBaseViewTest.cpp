/*
 * Checks the behaviour that the panes of a database window get from their common base view: tool
 * tips and status prompts for buttons, the print command, the way to document and engine, and the
 * F1 key. The tests open a real document through the fixture and send events or commands to its
 * views, then look at the tip, the status bar, the disk or the recorded message boxes.
 */
#include "DBWindowFixture.h"

#include <QAction>
#include <QHelpEvent>
#include <QPrinter>
#include <QToolButton>
#include <QToolTip>

namespace {

class TQBaseViewTest : public DBWindowFixture {};

TEST_F(TQBaseViewTest, AToolButtonInsideAViewShowsTheTipPartOfItsCommandsPrompt) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    for (CTQBaseView* view : {static_cast<CTQBaseView*>(RepoOf(document)), static_cast<CTQBaseView*>(RightOf(document))}) {
        QAction action;
        action.setProperty("TQCtrlId", CDBChildFrame::IdSwitchPanes);
        QToolButton button(view);
        button.setDefaultAction(&action);
        // The button's own tip is emptied, so the text found below must have been made from the
        // command id in the action's property.
        button.setToolTip(QString());
        button.setGeometry(2, 2, 20, 20);
        button.show();
        QToolTip::hideText();
        QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&button, &tip);
        EXPECT_EQ(QToolTip::text(), u"Switch Panes"_qs);
        EXPECT_EQ(m_frame->GetStatusText(), u"Switches between the left and the right pane"_qs);
    }
}

TEST_F(TQBaseViewTest, PrintingShowsThePrintDialogAndPrintsNothing) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    struct SCase {
        bool accepted;
    };
    for (const SCase c : {SCase{true}, SCase{false}}) {
        int dialogs = 0;
        QPrinter* shown = nullptr;
        const auto previous = CTQBaseView::SetPrintDialogRunner([&](QPrinter& printer, QWidget*) {
            ++dialogs;
            shown = &printer;
            // Output goes to a file, so a print job would leave a trace that the check below can
            // find.
            printer.setOutputFileName(m_env.Home() + u"/printed.pdf"_qs);
            return c.accepted;
        });
        CCmdUI ui;
        ui.m_nID = 57607;
        // Starting from disabled shows that the handler itself enables the command.
        ui.Enable(false);
        EXPECT_TRUE(RightOf(document)->OnCmdMsg(57607, CN_UPDATE_COMMAND_UI, &ui));
        EXPECT_TRUE(ui.IsEnabled());
        EXPECT_TRUE(RightOf(document)->OnCmdMsg(57607, CN_COMMAND, nullptr));
        // The runner is static and outlives the test, so the previous one is put back before
        // anything is judged.
        CTQBaseView::SetPrintDialogRunner(previous);
        EXPECT_EQ(dialogs, 1);
        EXPECT_NE(shown, nullptr);
        EXPECT_FALSE(QFile::exists(m_env.Home() + u"/printed.pdf"_qs)) << c.accepted;
    }
}

TEST_F(TQBaseViewTest, AViewReachesItsDatabaseDocumentAndItsEngine) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(RepoOf(document)->GetDocument(), document);
    EXPECT_EQ(RightOf(document)->GetWinEngine(), &document->m_WinEngine);
    // A view that was never attached to a document must answer null to both questions.
    CDBView loose;
    EXPECT_EQ(loose.GetDocument(), nullptr);
    EXPECT_EQ(loose.GetWinEngine(), nullptr);
}

TEST_F(TQBaseViewTest, F1InsideADatabaseViewShowsNoHelp) {
    // Outside a database window F1 asks for the help, which this user has none of.
    QTest::keyClick(m_frame.get(), Qt::Key_F1);
    QCoreApplication::processEvents();
    // This count is the baseline: F1 inside either pane must not add a box to it.
    const size_t outside = m_env.Boxes().size();
    EXPECT_GT(outside, 0u);
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    QCoreApplication::processEvents();
    for (QWidget* inside : {static_cast<QWidget*>(TabOf(document).GetTabWindow(0)), static_cast<QWidget*>(RightOf(document))}) {
        inside->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(inside, Qt::Key_F1);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_env.Boxes().size(), outside);
    }
}

} // namespace
