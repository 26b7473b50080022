/*
 * Sends command ids through the main window, the active view and the application, and checks who
 * answers, whether the command shows enabled and what happens to the documents. The fixture
 * supplies the window and the application; tests that open documents call AddTemplates first.
 * Posted commands and deferred deletions take effect only once the test runs the pending events,
 * so the expectations follow that step.
 */
#include "ShellAppFixture.h"

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQProfile.h"
#include "shell/ActionCmdUI.h"
#include "shell/CommandAction.h"

#include <QMenu>

namespace {

// A tool bar of the main window: in each idle pass its button follows its update handler.
class ToolBar : public CTQWnd {
public:
    // The id is set anew on each pass, and the outcome stays in button, where the test reads it
    // after OnIdle.
    void OnIdleUpdateCmdUI(uintptr_t, intptr_t) override {
        button.m_nID = 57602;
        button.DoUpdate(CTQGUIMessages::TQMainWindow(), true);
    }
    CCmdUI button;
};

class CommandRoutingTest : public ShellAppFixture {
protected:
    // Whether the item of the command shows enabled after its update.
    bool Enabled(uint32_t id) {
        // A fresh object for each question keeps an earlier answer from leaking in. The update
        // must return true even for an id nobody handles, such as 40000, which then shows
        // disabled.
        CCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(ui.DoUpdate(m_main.get(), true));
        return ui.IsEnabled();
    }
};

TEST_F(CommandRoutingTest, UpdatesFollowTheRulesOfTheCommands) {
    struct Case {
        uint32_t id;
        bool enabled;
        bool enabledWhenLocked;
    };
    const Case cases[] = {
        {40000, false, false},  // nobody handles it
        {34241, true, true},    // a handler without an update handler
        {57602, true, false},   {57606, true, false}, {33043, true, false},
        {57607, false, false},  {57609, false, false}, {34223, true, true},
        {57600, false, false},  {57601, false, false},  // no database template yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Enabled(c.id), c.enabled) << c.id;
        // The lock lives until the end of the loop body, so the first expectation of each case
        // runs without it. Under the lock 57602 turns disabled, while 34241 and 34223 stay
        // enabled.
        const CIdleLock lock;
        EXPECT_EQ(Enabled(c.id), c.enabledWhenLocked) << c.id;
    }
}

TEST_F(CommandRoutingTest, TheActiveViewAnswersBeforeTheApplication) {
    AddTemplates();
    FakeDatabaseDocument* document = OpenDatabase();
    RecordingView* view = ViewOf(document);
    // Without a view that handles it, 57607 is disabled, so seeing it enabled proves that the view
    // was asked. For 35411 the view counts one command and the profile value stays 0, so the
    // application did not run it as well.
    view->handled = {57607, 35411};
    EXPECT_TRUE(Enabled(57607));
    ASSERT_TRUE(CTQGUIMessages::PostCommand(35411));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->commands, 1);
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\DlgPrompt"_qs, u"Disabled"_qs, 0), 0);
}

TEST_F(CommandRoutingTest, APostedCommandRunsOnceAndShowsItsCheckMark) {
    CCmdUI ui;
    ui.m_nID = 35411;
    // The command toggles a profile value: the first post gives 1 and a check mark, the second
    // gives 0 and none. If one post ran twice, the value would flip back and the first round would
    // already fail.
    for (int check : {1, 0}) {
        ASSERT_TRUE(CTQGUIMessages::PostCommand(35411));
        QCoreApplication::processEvents();
        ui.DoUpdate(m_main.get(), true);
        EXPECT_EQ(ui.Check(), check);
        EXPECT_EQ(CTQProfile::GetInt(u"Settings\\DlgPrompt"_qs, u"Disabled"_qs, 0), check);
    }
}

TEST_F(CommandRoutingTest, AToolButtonFollowsItsUpdateHandlerAfterOneIdlePass) {
    ToolBar bar;
    // As a child of the main window the bar is within reach of the idle pass.
    bar.setParent(m_main.get());
    m_app->LockIdle(true);
    m_app->OnIdle(0);
    EXPECT_FALSE(bar.button.IsEnabled());
    m_app->LockIdle(false);
    // With the lock gone, a pass with count 1 still leaves the button as it was; the pass with
    // count 0 is the one that refreshes it.
    m_app->OnIdle(1);
    EXPECT_FALSE(bar.button.IsEnabled());
    m_app->OnIdle(0);
    EXPECT_TRUE(bar.button.IsEnabled());
}

TEST_F(CommandRoutingTest, NewOpensAnUntitledDocumentOfTheDatabaseTemplate) {
    AddTemplates();
    EXPECT_TRUE(Enabled(57600));
    EXPECT_TRUE(Enabled(57601));
    // Set beforehand so that the test can see the New command clear it.
    m_app->m_bOpenReadOnly = true;
    for (int n = 1; n <= 2; ++n)
        KSWindowMessageEvent::Send(m_main.get(), CTQGUIMessages::Command(), 57600, 0);
    EXPECT_FALSE(m_app->m_bOpenReadOnly);
    const auto documents = m_database->GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    // The template numbers its untitled documents from 1, and each gets a window of its own in the
    // MDI area. The image template must stay empty.
    EXPECT_EQ(documents[0]->GetTitle(), u"Database1"_qs);
    EXPECT_EQ(documents[1]->GetTitle(), u"Database2"_qs);
    EXPECT_EQ(m_image->GetDocumentCount(), 0u);
    EXPECT_EQ(m_main->GetMdiArea()->subWindowList().size(), 2);
}

TEST_F(CommandRoutingTest, AFileThatIsOpenAlreadyIsNotOpenedTwice) {
    AddTemplates();
    const QString path = m_env.Home() + u"/a.tqd4"_qs;
    TQDocument* first = m_database->OpenDocumentFile(path, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_database->OpenDocumentFile(path, true), first);
    EXPECT_EQ(m_database->GetDocumentCount(), 1u);
}

TEST_F(CommandRoutingTest, ClosingTheLastFrameClosesItsDocument) {
    AddTemplates();
    FakeDatabaseDocument* document = OpenDatabase();
    // A QPointer turns null when its object is deleted, so the test can ask about the document
    // after it has gone; the plain pointer would dangle.
    QPointer<TQDocument> watched = document;
    auto* frame = m_main->MDIGetActive();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), document);
    frame->close();
    // The frame goes first; its view's leaving then closes the document.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_database->GetDocumentCount(), 0u);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(CommandRoutingTest, AModifiedDocumentStaysWhenTheUserCancelsTheSave) {
    AddTemplates();
    FakeDatabaseDocument* document = OpenDatabase();
    document->SetModifiedFlag();
    // The handler is not tied to this window, so the former one is put back as soon as the close
    // has been answered. Until then every message box gets cancel, which must stop the close.
    const auto previous = TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) {
        return IDCANCEL;
    });
    m_main->MDIGetActive()->close();
    TQMessageBox::SetHandler(previous);
    // Pending deletions run before the count is read; otherwise a document about to disappear
    // would still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_database->GetDocumentCount(), 1u);
    EXPECT_FALSE(m_app->SaveAllModified());
}

TEST_F(CommandRoutingTest, MenuEntriesPostTheirCommandAndFollowTheUpdatesBeforeShowing) {
    QMenu menu;
    // Both actions live on the stack, and addActions does not make the menu their owner. Declared
    // after the menu, they are destroyed first and take themselves out of it.
    CCommandAction debugAction(34223, u"Toggle &Debug Mode\tCtrl+D"_qs, nullptr);
    CCommandAction unknownAction(40000, u"Nobody"_qs, nullptr);
    CCommandAction* debug = &debugAction;
    CCommandAction* unknown = &unknownAction;
    menu.addActions({debug, unknown});
    // The key is shown in the menu's key column and left to the accelerator table.
    EXPECT_EQ(debug->text(), u"Toggle &Debug Mode\tCtrl+D"_qs);
    EXPECT_TRUE(debug->shortcut().isEmpty());
    EXPECT_EQ(debug->property("TQCtrlId").toUInt(), 34223u);

    debug->trigger();
    QCoreApplication::processEvents();
    // The trigger only posts the command, so the events must run before this update, or the check
    // mark would show the old state.
    CActionCmdUI::UpdateMenu(&menu);
    EXPECT_TRUE(debug->isChecked());
    EXPECT_TRUE(debug->isEnabled());
    EXPECT_FALSE(unknown->isEnabled());
}

} // namespace
