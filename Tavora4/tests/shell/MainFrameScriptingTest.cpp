/*
 * Runs the main frame's scripting side against fakes: engine start, application events, design
 * mode, running and stopping scripts, the wait dialog, the output window, the scheduler and the
 * script menus. The fixture's constructor registers creators that hand out fakes and keep plain
 * pointers to them; Started then loads a frame, gives it a fake engine and starts it. Tests drive
 * the frame by direct calls or posted commands and read the fakes' records and the log. The
 * creators are shared by the process and some capture the fixture, so the destructor removes them
 * after the frame has gone.
 */
#include "DlgPrompt.h"
#include "FakeDatabaseDocument.h"
#include "FakeImageDocument.h"
#include "KSWindowMessageEvent.h"
#include "MainFrameFixture.h"
#include "RecordingView.h"
#include "ScriptingFakes.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQToolBarDefs.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraModule.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>

namespace {

// Compared byte for byte with the written file, so line ends, tabs and the closing blank line all
// count.
const QString Template = u"' This script allows you to handle application events\r\n\r\nPublic Sub "
                         u"Application_Quit()\r\n\tDebug.Print \"Application Quitting...\"\r\nEnd Sub\r\n\r\n"
                         u"Public Sub Application_Start()\r\n\tDebug.Print \"Application Starting...\"\r\nEnd "
                         u"Sub\r\n\r\n"_qs;

// A frame with fake scripting parts: the engine, the Application object of the module's
// class, the output window, the wait dialog and a database that records global changes.
class MainFrameScriptingTest : public MainFrameFixture {
protected:
    MainFrameScriptingTest() {
        // Coach messages answer OK at once (each shows once a run, so they are not counted).
        m_previousRunner = CDlgPrompt::SetRunner([](CDlgPrompt&) { return IDOK; });
        // The creator shares ownership of this object, so the plain pointer stays good while
        // frames come and go within a test, until the destructor clears the creator.
        auto application = std::make_shared<FakeApplication>();
        m_application = application.get();
        CTavoraModule::Instance().SetCreator(CTavoraModule::Application, [application] { return application; });
        CTavoraModule::Instance().RegisterClassObjects();
        CScriptDumpWnd::Creator::Set([this](QWidget*) {
            auto window = std::make_unique<FakeDumpWnd>();
            // Ownership goes to the caller, and this pointer just observes. A later frame's window
            // replaces it, so it refers to the window made last.
            m_dump = window.get();
            return window;
        });
        CDlgWaitModal::Creator::Set(
            [](const QString&, int32_t, int32_t, QWidget*, bool) { return std::make_unique<FakeWaitDialog>(); });
        CTQScriptManager::Creator::Set([this] {
            auto manager = std::make_unique<FakeScriptManager>();
            m_manager = manager.get();
            return manager;
        });
        // The counter is static and would otherwise carry over from an earlier test.
        FakeWaitDialog::made = 0;
    }
    // The frame goes first, while the class objects and creators it was built with are still
    // registered. The creators follow, since some of them hold this fixture's address.
    ~MainFrameScriptingTest() override {
        m_frame.reset();
        CTavoraModule::Instance().RevokeClassObjects();
        CTavoraModule::Instance().SetCreator(CTavoraModule::Application, nullptr);
        CScriptDumpWnd::Creator::Set(nullptr);
        CDlgWaitModal::Creator::Set(nullptr);
        CTQScriptManager::Creator::Set(nullptr);
        CDlgPrompt::SetRunner(m_previousRunner);
    }

    // The loaded frame with the fake engine (none when engine is false), started.
    CMainFrame& Started(bool engine = true, bool ready = true) {
        CMainFrame& frame = Frame();
        if (engine) {
            auto made = std::make_unique<FakeEngine>();
            m_engine = made.get();
            // Set before the engine is handed over, because StartBasicEngine asks for it during
            // start-up.
            m_engine->ready = ready;
            frame.SetBasicEngine(std::move(made));
        }
        frame.StartBasicEngine();
        return frame;
    }
    void WriteAppScript() {
        QDir().mkpath(m_env.AppData());
        QFile file(m_env.AppData() + u"Application.bas"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Sub Application_Start\nEnd Sub\n");
    }
    // The document class is a template argument so that tests can put a database or another kind
    // of document in front. The cast holds because the factory makes exactly that class; the id
    // sets the kinds of template apart.
    template <typename Document> Document* Open(uint32_t id) {
        auto made = std::make_unique<TQMultiDocTemplate>(
            id, u"Document"_qs, [] { return std::make_unique<Document>(); },
            [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<RecordingView>(); });
        made->SetMdiArea(m_frame->GetMdiArea());
        TQMultiDocTemplate* docTemplate = made.get();
        m_app->AddDocTemplate(std::move(made));
        auto* document = static_cast<Document*>(docTemplate->OpenDocumentFile(QString(), true));
        QMdiArea* area = m_frame->GetMdiArea();
        // Activation is requested explicitly for the newest window, as commands look at the active
        // document and a hidden frame may not activate it by itself.
        area->setActiveSubWindow(area->subWindowList().back());
        return document;
    }
    FakeDatabaseDocument* OpenDatabase() { return Open<FakeDatabaseDocument>(129); }
    // Asks the frame the way a menu or button would, through a command update, so the result
    // covers routing as well as the state itself.
    bool Enabled(uint32_t id, int* check = nullptr) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(m_frame.get(), true);
        if (check)
            *check = ui.Check();
        return ui.IsEnabled();
    }
    // The command is posted, not sent, so events must be processed before its effects can be
    // checked.
    void Command(uint32_t id) {
        ASSERT_TRUE(CTQGUIMessages::PostCommand(id, m_frame.get()));
        QCoreApplication::processEvents();
    }
    // Gives -1 when the text is absent, which is why callers compare with 0.
    qsizetype Position(const QString& text) { return m_env.LogText().indexOf(text); }

    CDlgPrompt::Runner m_previousRunner;
    FakeEngine* m_engine = nullptr;
    FakeApplication* m_application = nullptr;
    FakeDumpWnd* m_dump = nullptr;
    FakeScriptManager* m_manager = nullptr;
};

constexpr uint32_t ScriptCommands[] = {33095, 33101, 33104, 33105, 34108, 35433, 35436, 33107, 34107};

} // namespace

TEST_F(MainFrameScriptingTest, WithoutAReadyEngineEveryCommandIsOffAndPaneFiveEmpty) {
    for (const bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "engine not ready" : "no engine");
        CMainFrame& frame = Started(engine, false);
        frame.show();
        for (const uint32_t id : ScriptCommands)
            EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_FALSE(frame.IsEngineAvailable());
        EXPECT_GE(Position(u"  Basic Scripting not enabled or failed to initialize"_qs), 0);
        // An empty pane shows the bar's own background across it.
        const QImage bar = frame.GetStatusBar().grab().toImage();
        // Two pixels are left out on each side to keep the pane's border away from the test;
        // inside, every pixel must equal the top left one.
        const QRect pane = frame.GetStatusBar().GetItemRect(CTQStatusBar::Script).adjusted(2, 2, -2, -2);
        bool drawn = false;
        for (int y = pane.top(); y <= pane.bottom(); ++y)
            for (int x = pane.left(); x <= pane.right(); ++x)
                drawn = drawn || bar.pixel(x, y) != bar.pixel(pane.left(), pane.top());
        EXPECT_FALSE(drawn);
    }
}

TEST_F(MainFrameScriptingTest, StartLogsItsStepsInOrderAndFiresStart) {
    WriteAppScript();
    CMainFrame& frame = Started();
    const QString lines[] = {u"Starting Basic Engine initialization"_qs, u"  Attach complete"_qs,
                             u"  Init done"_qs,
                             u"  Startup completed"_qs,
                             u"  Application class added"_qs,
                             u"Scripting: Application script loaded successfully from "_qs,
                             u"Done"_qs};
    qsizetype last = -1;
    for (const QString& line : lines) {
        // Each search starts behind the previous match, so the loop proves the order and not just
        // the presence of the lines.
        const qsizetype at = m_env.LogText().indexOf(line, last + 1);
        EXPECT_GT(at, last) << line.toStdString();
        last = at;
    }
    const QString script = m_env.AppData() + u"Application.bas"_qs;
    EXPECT_EQ(frame.GetApplicationScriptPath(), script);
    // The full list also fixes the sequence of engine calls: the global object and the events are
    // attached before the script is loaded, so the script can use them from its start.
    EXPECT_EQ(m_engine->calls, (QStringList{u"Attach"_qs, u"Icon 6449"_qs, u"$Feature WWBv9.0 True"_qs,
                                            u"Global {}"_qs, u"Events "_qs + script + u"|-Application"_qs,
                                            u"Load "_qs + script}));
    EXPECT_EQ(m_application->events, std::vector<int32_t>{CApplication::StartEvent});
    EXPECT_FALSE(frame.IsDesignMode());
    EXPECT_TRUE(Enabled(33095));
}

TEST_F(MainFrameScriptingTest, MissingScriptOrOptionOffFiresNoStart) {
    Settings().Data.AppScriptEvents = false;
    WriteAppScript();
    Started();
    EXPECT_TRUE(m_application->events.empty());
    // The option is read at start-up, so the frame is dropped and a new one started for the second
    // half, this time with the option on but no file.
    m_frame.reset();
    Settings().Data.AppScriptEvents = true;
    QFile::remove(m_env.AppData() + u"Application.bas"_qs);
    Started();
    EXPECT_GE(Position(u"Scripting: Application script not found at "_qs + m_env.AppData()), 0);
    EXPECT_TRUE(m_application->events.empty());
}

TEST_F(MainFrameScriptingTest, AFailedGlobalExtensionLeavesNoApplicationObject) {
    CMainFrame& frame = Frame();
    auto engine = std::make_unique<FakeEngine>();
    // The engine itself starts but refuses the application class. The start must go on to "Done"
    // with a usable engine and without the object.
    engine->extensionAdded = false;
    frame.SetBasicEngine(std::move(engine));
    frame.StartBasicEngine();
    EXPECT_GE(Position(u"Scripting: Failed to add application class (LR: "_qs), 0);
    EXPECT_EQ(frame.GetApplicationObject(), nullptr);
    EXPECT_TRUE(frame.IsEngineAvailable());
    EXPECT_GE(Position(u"Done"_qs), 0);
}

TEST_F(MainFrameScriptingTest, EditingTheApplicationScriptWritesTheTemplateAndEntersDesignMode) {
    CMainFrame& frame = Started();
    // No script was written beforehand, so this command has to create the default file before it
    // opens the editor.
    Command(35433);
    QFile file(frame.GetApplicationScriptPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Template.toLatin1());
    EXPECT_TRUE(frame.IsDesignMode());
    EXPECT_TRUE(m_engine->designMode);
    EXPECT_TRUE(m_engine->calls.contains(u"Edit "_qs + frame.GetApplicationScriptPath()));
    EXPECT_GE(Position(u"Creating default Application script in "_qs), 0);
    int check = 0;
    EXPECT_TRUE(Enabled(35436, &check));
    EXPECT_EQ(check, 1);
}

TEST_F(MainFrameScriptingTest, DesignModeSendsItsGlobalChangesOnlyWhenTheScriptLoads) {
    WriteAppScript();
    CMainFrame& frame = Started();
    FakeDatabaseDocument* database = OpenDatabase();
    ASSERT_TRUE(frame.SetDesignMode(true));
    EXPECT_EQ(database->calls, QStringList{u"Options 102 1 0 "_qs});
    // Cleared so that the next check sees just what leaving design mode sends.
    database->calls.clear();
    // The call still succeeds and design mode ends, but a script that fails to load keeps the
    // change from reaching the database.
    m_engine->moduleLoads = false;
    ASSERT_TRUE(frame.SetDesignMode(false));
    EXPECT_FALSE(frame.IsDesignMode());
    EXPECT_TRUE(database->calls.isEmpty());
    EXPECT_GE(Position(u"Scripting: Failed to load application script from "_qs), 0);
    m_engine->moduleLoads = true;
    // Design mode is already off here; asking again repeats the load, and now that it works the
    // change goes out with 0 in place of 1.
    ASSERT_TRUE(frame.SetDesignMode(false));
    EXPECT_EQ(database->calls, QStringList{u"Options 102 0 0 "_qs});
}

TEST_F(MainFrameScriptingTest, ToggleDuringAScriptTheEngineCannotStopKeepsDesignModeOff) {
    CMainFrame& frame = Started();
    m_engine->running = true;
    // Entering design mode needs the running script to stop first. As the engine refuses, neither
    // the frame nor the engine may change its mode.
    m_engine->stoppable = false;
    Command(35436);
    EXPECT_FALSE(frame.IsDesignMode());
    EXPECT_FALSE(m_engine->designMode);
    m_engine->stoppable = true;
    Command(35436);
    EXPECT_TRUE(frame.IsDesignMode());
    EXPECT_FALSE(m_engine->running);
    Command(35436);
    EXPECT_FALSE(frame.IsDesignMode());
}

TEST_F(MainFrameScriptingTest, ARunHoldsOneIdleLockAndEndsAfterElevenIdleChecks) {
    CMainFrame& frame = Started();
    const QString script = m_env.AppData() + u"run.bas"_qs;
    // Creates an empty file; the temporary object closes it at once. RunScript needs the file to
    // exist, as the test for a missing script shows.
    QFile(script).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        bool otherLock;
    };
    for (const Case c : {Case{"alone", false}, Case{"beside another lock", true}}) {
        SCOPED_TRACE(c.name);
        std::optional<CIdleLock> other;
        if (c.otherLock)
            other.emplace();
        // The state before the run is remembered, because in the second case a foreign lock is
        // already held and must still be held afterwards.
        const int32_t before = m_app->IsIdleLocked() ? 1 : 0;
        ASSERT_TRUE(frame.RunScript(script));
        EXPECT_TRUE(m_engine->calls.contains(u"Run "_qs + script));
        EXPECT_TRUE(frame.IsScriptRunning());
        EXPECT_TRUE(m_app->IsIdleLocked());
        // The document area is blocked during a run, so the user cannot change documents under the
        // script.
        EXPECT_FALSE(frame.GetMdiArea()->isEnabled());
        EXPECT_TRUE(frame.GetScriptTimer().isActive());
        // The script ends without telling: ten checks keep the state, the eleventh ends it.
        m_engine->running = false;
        // The engine has stopped, but short pauses must not end the run: ten idle checks leave it
        // standing, and the next one releases the lock, stops the timer and enables the area.
        for (int check = 0; check < 10; ++check)
            frame.OnScriptTimer();
        EXPECT_TRUE(frame.IsScriptRunning());
        frame.OnScriptTimer();
        EXPECT_FALSE(frame.IsScriptRunning());
        EXPECT_FALSE(frame.GetScriptTimer().isActive());
        EXPECT_TRUE(frame.GetMdiArea()->isEnabled());
        EXPECT_EQ(m_app->IsIdleLocked() ? 1 : 0, before);
        // An end notification without a run gives back no lock of another operation.
        frame.SetScriptRunning(false);
        EXPECT_EQ(m_app->IsIdleLocked(), c.otherLock);
    }
}

TEST_F(MainFrameScriptingTest, MissingOrRefusedScriptsDoNotRun) {
    CMainFrame& frame = Started();
    EXPECT_FALSE(frame.RunScript(m_env.AppData() + u"gone.bas"_qs));
    EXPECT_FALSE(frame.IsScriptRunning());
    EXPECT_FALSE(m_app->IsIdleLocked());
    // The attempt is logged before the file is found missing, so the path can be seen even though
    // nothing ran.
    EXPECT_GE(Position(u"Running script "_qs + m_env.AppData() + u"gone.bas"_qs), 0);
}

TEST_F(MainFrameScriptingTest, PaneFiveAlternatesItsPicturesWhileAScriptRuns) {
    CMainFrame& frame = Started();
    frame.show();
    m_engine->running = true;
    frame.SetScriptRunning(true);
    CTQStatusBar& bar = frame.GetStatusBar();
    const QRect pane = bar.GetItemRect(CTQStatusBar::Script);
    // Which of the two pictures a repaint of the pane shows, centred as the bar draws it.
    const auto shown = [&] {
        // Grabbing repaints the pane, and each repaint moves on to the other picture, so calling
        // this function is itself the step that alternates them.
        const QImage image = bar.grab(pane).toImage().convertToFormat(QImage::Format_RGB32);
        for (const uint32_t id : {2630u, 2629u}) {
            const QImage picture = CTQStatusBar::Picture(id).toImage().convertToFormat(QImage::Format_ARGB32);
            // Turns the pane's centre into the grabbed image's own coordinates, which start at 0,
            // then steps back by half the picture to its top left corner.
            const QPoint origin = pane.center() - pane.topLeft() -
                                  QPoint(picture.width() / 2, picture.height() / 2) + QPoint(1, 1);
            bool same = true;
            for (int y = 0; y < picture.height() && same; ++y)
                for (int x = 0; x < picture.width() && same; ++x)
                    if (qAlpha(picture.pixel(x, y)) == 255)
                        same = (image.pixel(origin + QPoint(x, y)) & 0xFFFFFF) == (picture.pixel(x, y) & 0xFFFFFF);
            if (same)
                return id;
        }
        // Zero stands for neither picture, and no accepted pair below contains it.
        return 0u;
    };
    const uint32_t first = shown();
    const uint32_t second = shown();
    // Earlier repaints decide which picture comes first, so both orders are accepted; the third
    // grab must then match the first.
    EXPECT_TRUE((first == 2630 && second == 2629) || (first == 2629 && second == 2630)) << first << " " << second;
    EXPECT_EQ(shown(), first);
    frame.SetScriptRunning(false);
}

TEST_F(MainFrameScriptingTest, StopIsOffWhileTheScriptRefusesUserAbort) {
    CMainFrame& frame = Started();
    m_engine->running = true;
    frame.SetScriptRunning(true);
    EXPECT_TRUE(Enabled(33104));
    // The refusal belongs to the current run: it switches the stop command off now, and starting
    // the next script clears it.
    frame.EnableUserAbort(false);
    EXPECT_FALSE(Enabled(33104));
    frame.SetScriptRunning(false);
    // The next script may be stopped again.
    frame.SetScriptRunning(true);
    EXPECT_TRUE(Enabled(33104));
    Command(33104);
    EXPECT_FALSE(m_engine->running);
    frame.SetScriptRunning(false);
}

TEST_F(MainFrameScriptingTest, CloseWhileBusyRefusesBeforeAnyScriptingStep) {
    WriteAppScript();
    struct Case {
        const char* name;
        bool script;
    };
    for (const Case c : {Case{"idle lock held", false}, Case{"script running", true}}) {
        SCOPED_TRACE(c.name);
        CMainFrame& frame = Started();
        // The start has already recorded its own event; clearing it means that anything found
        // after the refused close comes from the close.
        m_application->events.clear();
        std::optional<CIdleLock> lock;
        if (c.script)
            frame.SetScriptRunning(true);
        else
            lock.emplace();
        // The count is taken for each case, since boxes pile up over both; exactly one more must
        // appear.
        const size_t boxes = m_env.Boxes().size();
        EXPECT_FALSE(frame.close());
        EXPECT_EQ(m_env.Boxes().size(), boxes + 1);
        EXPECT_TRUE(m_application->events.empty());
        EXPECT_FALSE(frame.IsDesignMode());
        // The busy state is ended before the frame is destroyed, so the next case starts from an
        // idle application.
        if (c.script)
            frame.SetScriptRunning(false);
        m_frame.reset();
    }
}

TEST_F(MainFrameScriptingTest, CloseFiresQuitAndEntersDesignMode) {
    WriteAppScript();
    // The option governs just the quit event. With it off, the close still enters design mode and
    // makes the engine unavailable.
    for (const bool events : {true, false}) {
        Settings().Data.AppScriptEvents = events;
        CMainFrame& frame = Started();
        m_application->events.clear();
        EXPECT_TRUE(frame.close());
        EXPECT_EQ(m_application->events.size(), events ? 1u : 0u);
        EXPECT_TRUE(frame.IsDesignMode());
        EXPECT_FALSE(frame.IsEngineAvailable());
        m_frame.reset();
    }
}

TEST_F(MainFrameScriptingTest, OneWaitDialogAtATime) {
    CMainFrame& frame = Started();
    // With no dialog open, these calls must do nothing and must not create one, which the count of
    // 0 confirms.
    EXPECT_FALSE(frame.WaitDialogSetRange(0, 10));
    EXPECT_FALSE(frame.WaitDialogIsCanceled());
    frame.WaitDialogSetPercentage(5);
    frame.WaitDialogSetText(u"x"_qs);
    frame.WaitDialogClose();
    EXPECT_EQ(FakeWaitDialog::made, 0);
    EXPECT_TRUE(frame.WaitDialogOpen(u"Wait"_qs, 0, 100, true));
    // The second request reports success but reuses the open dialog, so the count stays at 1.
    EXPECT_TRUE(frame.WaitDialogOpen(u"Again"_qs, 0, 100, true));
    EXPECT_EQ(FakeWaitDialog::made, 1);
    EXPECT_TRUE(frame.WaitDialogSetRange(0, 10));
    // An exception inside the dialog must become a plain false with a log entry and leave the
    // dialog open, as the calls after it show.
    FakeWaitDialog::throws = true;
    EXPECT_FALSE(frame.WaitDialogSetRange(0, 10));
    FakeWaitDialog::throws = false;
    EXPECT_GE(Position(u"range refused"_qs), 0);
    EXPECT_TRUE(frame.WaitDialogIsCanceled());
    frame.WaitDialogClose();
    EXPECT_EQ(FakeWaitDialog::alive, 0);
    EXPECT_FALSE(frame.WaitDialogIsCanceled());
}

TEST_F(MainFrameScriptingTest, WithoutACreatorNoWaitDialogOpens) {
    CDlgWaitModal::Creator::Set(nullptr);
    CMainFrame& frame = Started();
    EXPECT_FALSE(frame.WaitDialogOpen(u"Wait"_qs, 0, 100, false));
    EXPECT_FALSE(frame.IsWaitDialogOpen());
}

TEST_F(MainFrameScriptingTest, OutputWindowFollowsItsSwitch) {
    CMainFrame& frame = Started();
    ASSERT_NE(m_dump, nullptr);
    frame.ShowOutputWindow(true);
    // The request alone does not show the window; the command 33105 below is what makes it
    // visible, and a second one hides it again.
    EXPECT_FALSE(m_dump->visible);
    Command(33105);
    EXPECT_TRUE(m_dump->visible);
    int check = 0;
    EXPECT_TRUE(Enabled(33105, &check));
    EXPECT_EQ(check, 1);
    frame.PrintToOutputWindow(u"line"_qs);
    EXPECT_EQ(m_dump->text, QStringList{u"line"_qs});
    Command(34108);
    EXPECT_TRUE(m_dump->text.isEmpty());
    Command(33105);
    EXPECT_FALSE(m_dump->visible);
}

TEST_F(MainFrameScriptingTest, SchedulerFiresDueEventsWhileEventsAreOn) {
    CMainFrame& frame = Started();
    SScheduleEvent ticker;
    ticker.ScheduleID = 5;
    ticker.Seconds = 60;
    frame.GetScheduler().SetEvent(ticker);
    // The same record is used again with another id, giving two events that are both due at the
    // first tick.
    ticker.ScheduleID = 6;
    frame.GetScheduler().SetEvent(ticker);
    EXPECT_TRUE(frame.GetSchedulerTimer().isActive());
    Settings().Data.AppScriptEvents = false;
    // With events off the tick passes without a call and does not use the events up: both are
    // still due once the option is back.
    frame.OnSchedulerTimer();
    EXPECT_TRUE(m_application->schedulerIds.empty());
    Settings().Data.AppScriptEvents = true;
    // The first handler throws, yet event 6 must follow event 5; a failure is logged and does not
    // end the round.
    m_application->throws = true;
    frame.OnSchedulerTimer();
    EXPECT_EQ(m_application->schedulerIds, (std::vector<int32_t>{5, 6}));
    // Both events have just fired and repeat after 60 seconds, so an immediate second tick adds
    // nothing.
    frame.OnSchedulerTimer();
    EXPECT_EQ(m_application->schedulerIds.size(), 2u);
    EXPECT_GE(Position(u"handler failed"_qs), 0);
}

TEST_F(MainFrameScriptingTest, TheScriptingMenuGainsTheScriptsPopupBuiltAgainOnlyOnChange) {
    QMenu scripting;
    scripting.addAction(u"Manager"_qs)->setProperty("TQCtrlId", 33095u);
    // Joins the first entry's title with the first text inside its pop-up, where the fake manager
    // puts its build number: "&Scripts 1" becomes "&Scripts 2" after a rebuild. An entry without a
    // pop-up gives an empty text.
    const auto popupBuild = [&] {
        QAction* first = scripting.actions().front();
        return first->menu() ? first->text() + u" "_qs + first->menu()->actions().front()->text() : QString();
    };
    Started(false);
    m_frame->OnInitMenuPopup(&scripting);
    EXPECT_EQ(scripting.actions().size(), 1);
    m_frame.reset();
    Started();
    m_frame->OnInitMenuPopup(&scripting);
    EXPECT_EQ(popupBuild(), u"&Scripts 1"_qs);
    m_frame->OnInitMenuPopup(&scripting);
    EXPECT_EQ(popupBuild(), u"&Scripts 1"_qs);
    // The second opening reused the pop-up; only the change mark makes the third build it again.
    // Two entries at the end show that the old pop-up was replaced and not joined by another.
    m_manager->changed = true;
    m_frame->OnInitMenuPopup(&scripting);
    EXPECT_EQ(popupBuild(), u"&Scripts 2"_qs);
    EXPECT_EQ(scripting.actions().size(), 2);
}

TEST_F(MainFrameScriptingTest, AMenuScriptRunsTheBoundFile) {
    CMainFrame& frame = Started();
    const QString script = m_env.AppData() + u"menu.bas"_qs;
    QFile(script).open(QIODevice::WriteOnly);
    m_manager->path = script;
    EXPECT_TRUE(Enabled(33107));
    Command(33107);
    EXPECT_TRUE(m_engine->calls.contains(u"Run "_qs + script));
    EXPECT_GE(Position(u"Running script 33107 '"_qs + script + u"' from menu"_qs), 0);
    // The bound entry goes off while its script runs, so it cannot be started twice.
    EXPECT_FALSE(Enabled(33107));
    Command(34107);
    // This entry yields no file, so the log shows empty quotes and nothing new is run.
    EXPECT_GE(Position(u"Running script 34107 '' from menu"_qs), 0);
    frame.SetScriptRunning(false);
}

TEST_F(MainFrameScriptingTest, EditingTheDatabaseScriptNeedsAnActiveDatabase) {
    const QByteArray databaseTemplate =
        "' This script contains event handlers for your database\r\n\r\nPrivate Sub Database_Open()\r\n"
        "\tDebug.Print \"Database opened\"\r\nEnd Sub\r\n\r\nPrivate Sub Database_Close()\r\n"
        "\tDebug.Print \"Database closed\"\r\nEnd Sub\r\n";
    CMainFrame& frame = Started();
    frame.show();
    // Without any document the command does nothing at all, not even a message; the next step
    // shows that a document of another kind does bring one.
    Command(35434);
    EXPECT_TRUE(m_env.Boxes().empty());
    EXPECT_FALSE(frame.IsDesignMode());

    Open<FakeImageDocument>(2600);
    Command(35434);
    ASSERT_EQ(m_env.Boxes().size(), 1u);
    EXPECT_EQ(m_env.Boxes().back(),
              u"No active database found.\r\nPlease open a database or activate the database window."_qs);
    EXPECT_FALSE(frame.IsDesignMode());

    // Opening the database also makes it the active window, which the command requires before it
    // writes the template to the document's script path.
    FakeDatabaseDocument* database = OpenDatabase();
    database->scriptPath = m_env.AppData() + u"db.bas"_qs;
    Command(35434);
    QFile file(database->scriptPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), databaseTemplate);
    EXPECT_TRUE(frame.IsDesignMode());
    EXPECT_GE(Position(u"Creating default Database script in "_qs + database->scriptPath), 0);
}

TEST_F(MainFrameScriptingTest, TheManagerButtonsArrowReloadsTheScriptsOnlyWithTheEngine) {
    for (const bool ready : {false, true}) {
        CMainFrame& frame = Started(true, ready);
        // The notification is built by hand as the tool bar would send it: the bar as sender, the
        // arrow as code and the command in iItem. The fake manager counts its loads, so the count
        // stays 0 until the engine is ready.
        NMTOOLBAR record;
        record.hdr.hwndFrom = &frame.GetToolBar();
        record.hdr.code = TBN_DROPDOWN;
        record.iItem = 33095;
        KSWindowMessageEvent::Send(&frame, WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&record));
        EXPECT_EQ(m_manager->loads, ready ? 1 : 0);
    }
}
