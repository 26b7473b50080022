/*
 * Drives a real main frame and checks what the user sees and what the open documents are told:
 * menus, tool bars, tips, zoom box, status bar, window placement and closing. A test gets its
 * frame from Frame(), prepares settings, menus or fake documents, then calls a handler or sends an
 * event and reads the outcome from widgets, settings or a recorded list. Commands and Texts
 * flatten a menu so that it can be compared whole, while CommandSpy and StatusDatabaseDocument
 * record what passes by. Queued work such as posted commands, deferred deletes and window
 * activation is pumped by hand, since no event loop runs between the lines of a test.
 */
#include "MainFrameFixture.h"

#include "FakeDatabaseDocument.h"
#include "FakeVolumeProvider.h"
#include "KSWindowMessageEvent.h"
#include "RecordingView.h"
#include "TQCmdUI.h"
#include "TQFileDialog.h"
#include "TQGUIMessages.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "foundation/TQResources.h"
#include "shell/CommandAction.h"
#include "shell/IdleLock.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"

#include <QDialog>
#include <QInputDevice>
#include <QMdiArea>
#include <QStatusTipEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

// The ids come in menu order. Entries that carry no command appear as 0 in the expected lists, so
// the place of a separator is compared too.
std::vector<uint32_t> Commands(const QMenu* menu) {
    std::vector<uint32_t> ids;
    for (const QAction* action : menu->actions())
        ids.push_back(CTQResources::CommandOf(action));
    return ids;
}

QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// The id goes into the dynamic property "TQCtrlId", so that a menu built by hand can be identified
// by command id just like one the frame made itself.
QAction* Add(QMenu* menu, uint32_t id, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setProperty("TQCtrlId", id);
    return action;
}

// Records the commands that reach the frame.
class CommandSpy : public QObject {
public:
    // Returning false lets the event travel on, so the frame still carries out the command that
    // was noted here.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType()) {
            const auto& m = static_cast<const KSWindowMessageEvent&>(*event);
            if (m.Message() == CTQGUIMessages::Command())
                commands.push_back(uint32_t(m.WParam()));
        }
        return false;
    }
    std::vector<uint32_t> commands;
};

// A database document that notes what the frame's status bar shows while it is told of
// a change.
class StatusDatabaseDocument : public FakeDatabaseDocument {
public:
    // The base class runs first and adds its own entry to calls. The status text follows it, so
    // each notification leaves a pair: the action, then what the bar showed at that moment.
    void DispatchAction(int32_t action, const CDocHint* data) override {
        FakeDatabaseDocument::DispatchAction(action, data);
        calls << CMainFrame::Get()->GetStatusText();
    }
};

class MainFrameTest : public MainFrameFixture {};

// QtTest's key presses make a keyboard device owned by the application object, which this
// program keeps until exit, when Qt's list of devices is already gone: the device goes
// while both are there.
class KeyboardDeviceCleanup : public testing::Environment {
public:
    // The parent check limits the deletion to a keyboard owned by the application object; a device
    // owned by anything else is left alone. No event loop runs at this point, so the deferred
    // delete has to be flushed at once or it would stay queued.
    void TearDown() override {
        const QInputDevice* keyboard = QInputDevice::primaryKeyboard();
        if (keyboard && keyboard->parent() == QCoreApplication::instance()) {
            const_cast<QInputDevice*>(keyboard)->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

// The initializer runs during static initialization, which registers the environment before the
// tests start. GoogleTest takes ownership of the pointer, hence release(); the variable exists
// only to make the call happen.
[[maybe_unused]] const testing::Environment* const g_keyboardCleanup =
    testing::AddGlobalTestEnvironment(std::make_unique<KeyboardDeviceCleanup>().release());

TEST_F(MainFrameTest, ANewFrameLogsItsStepsAndShowsTheDefaultMenuAndToolBar) {
    CMainFrame& frame = Frame();
    EXPECT_EQ(CTQGUIMessages::TQMainWindow(), &frame);
    EXPECT_EQ(CMainFrame::Get(), &frame);
    const QString log = m_env.LogText();
    const QStringList steps = {u"Start creating main window"_qs, u"  Creating toolbars"_qs, u"  Zoom Combo"_qs,
                               u"  Rebar"_qs, u"  Status Bar"_qs, u"  Restoring window position"_qs,
                               u"  Script dump window"_qs, u"  Script Manager Start"_qs,
                               u"  Script Mangager End"_qs, u"  Tool menu"_qs};
    // Each search starts behind the previous match, so the steps must appear in this order and not
    // merely somewhere in the log. The texts have to match the log letter for letter, leading
    // spaces included.
    qsizetype at = 0;
    for (const QString& step : steps) {
        const qsizetype found = log.indexOf(step, at);
        ASSERT_GE(found, 0) << step.toStdString();
        at = found + step.size();
    }

    const QList<QAction*> bar = frame.menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[0]->text(), u"&File"_qs);
    EXPECT_EQ(bar[1]->text(), u"&Tools"_qs);
    EXPECT_EQ(bar[2]->text(), u"&Scripting"_qs);
    EXPECT_EQ(bar[3]->text(), u"&Help"_qs);
    EXPECT_EQ(Commands(bar[0]->menu()),
              (std::vector<uint32_t>{57600, 57601, 33073, 0, 57606, 0, 57616, 0, 57665}));
    EXPECT_EQ(Commands(bar[1]->menu()),
              (std::vector<uint32_t>{32888, 0, 33081, 0, 32977, 0, 34261, 35449, 0, 34241, 35411, 0, 34247}));
    EXPECT_EQ(Commands(bar[2]->menu()),
              (std::vector<uint32_t>{33095, 33101, 35433, 35434, 35436, 33105, 34108, 33104}));
    EXPECT_EQ(Commands(bar[3]->menu()), (std::vector<uint32_t>{57667, 34226, 27, 0, 34201, 34202, 34203, 0, 33093,
                                                               34224, 34223, 35376, 0, 57664}));
    // Without a running script engine the Scripting menu gains no "&Scripts".
    frame.OnInitMenuPopup(bar[2]->menu());
    EXPECT_EQ(Commands(bar[2]->menu()).front(), 33095u);
    // Entries of tool-bar commands show the button's picture.
    EXPECT_FALSE(bar[0]->menu()->actions()[0]->icon().isNull());
    // Index 4 is command 57606 (after 57600, 57601, 33073 and a separator), which has no button on
    // the tool bar and therefore no picture.
    EXPECT_TRUE(bar[0]->menu()->actions()[4]->icon().isNull());

    CTQToolBar& tools = frame.GetToolBar();
    std::vector<uint32_t> buttons;
    for (int i = 0; i < tools.GetCount(); ++i)
        buttons.push_back(tools.GetItemID(i));
    EXPECT_EQ(buttons, (std::vector<uint32_t>{57600, 57601, 33073, 0, 32888, 32977, 0, 33095, 33104, 33105, 0, 57664}));
    EXPECT_TRUE(tools.GetButtonStyle(tools.CommandToIndex(32977)) & TBBS_CHECKBOX);
    EXPECT_TRUE(tools.GetButtonStyle(tools.CommandToIndex(33095)) & TBBS_DROPDOWN);
    frame.show();
    EXPECT_TRUE(tools.isVisible());
    EXPECT_FALSE(frame.GetImageToolBar().isVisible());
    EXPECT_FALSE(frame.GetZoomCombo()->isVisible());
    // The fallback of -5 differs from the expected 1, so the check passes only if the value was
    // really stored.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"DoXPMenus"_qs, -5), 1);
}

TEST_F(MainFrameTest, AStoredPlacementIsRestoredAndWithoutOneTheWorkAreaLessAMarginIsTaken) {
    CMainFrame& first = Frame();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // With no stored placement the frame is inset by 40 on each side: a work area of 1920 x 1080
    // at 0,0 gives a frame of 1840 x 1000 at 40,40.
    EXPECT_EQ(first.geometry(), available.adjusted(40, 40, -40, -40));
    const QRect placed(110, 120, 500, 400);
    first.setGeometry(placed);
    // Destroying the first frame makes the next Frame() build a new one, which has to take its
    // geometry from the stored placement. The reference first must not be used after this line.
    m_frame.reset();
    EXPECT_EQ(Frame().geometry(), placed);
}

TEST_F(MainFrameTest, TheImageMenuFillsItsQuickCopyAndMovePopupsFromTheHistories) {
    // With this setting at 0 the popup must not gain "&User Tools", which is checked each time the
    // menu is shown below.
    CTQProfile::WriteInt(u"Settings"_qs, u"TVShowUserTools"_qs, 0);
    CMainFrame& frame = Frame();
    struct Case {
        int copies;
        int moves;
    };
    // The counts lie on both sides of the limit of 20 entries: 25 copies give 20 folders plus the
    // "More..." entry, 21 in all; 3 give 4; an empty history leaves "More..." alone.
    for (const Case c : {Case{25, 1}, Case{0, 0}, Case{3, 22}}) {
        QMenu image;
        Add(&image, 32828, u"&Copy"_qs);
        QMenu* copy = image.addMenu(u"Copy To"_qs);
        // The placeholder has the id that the first folder takes over. With an empty history it
        // must vanish, as the expected size of 1 shows. The move popup starts without one and
        // still has to be filled.
        Add(copy, 32853, u"placeholder"_qs);
        Add(copy, 32820, u"&More"_qs);
        QMenu* move = image.addMenu(u"Move To"_qs);
        Add(move, 32822, u"&More"_qs);
        // The histories are filled by appending, so the folders of the previous case have to go
        // first.
        Settings().Data.CopyHistory.clear();
        Settings().Data.MoveHistory.clear();
        for (int i = 0; i < c.copies; ++i)
            Settings().Data.CopyHistory << u"/copy/"_qs + QString::number(i);
        for (int i = 0; i < c.moves; ++i)
            Settings().Data.MoveHistory << u"/move/"_qs + QString::number(i);
        // Shown twice: the second time finds the entries of the first.
        for (int shown = 0; shown < 2; ++shown) {
            frame.OnInitMenuPopup(&image);
            EXPECT_FALSE(Texts(&image).contains(u"&User Tools"_qs));
            const QStringList copies = Texts(copy);
            // The same size is expected on both showings, so entries of the first must be replaced
            // and not added to.
            ASSERT_EQ(copies.size(), std::min(c.copies, 20) + 1) << c.copies;
            EXPECT_EQ(copies.back(), u"More..."_qs);
            EXPECT_EQ(Commands(copy).back(), 32820u);
            if (c.copies > 0) {
                EXPECT_EQ(copies.front(), u"/copy/0"_qs);
                EXPECT_EQ(Commands(copy).front(), 32853u);
            }
            ASSERT_EQ(Texts(move).size(), std::min(c.moves, 20) + 1) << c.moves;
            if (c.moves > 0) {
                EXPECT_EQ(Commands(move).front(), 32833u);
            }
        }
    }
}

TEST_F(MainFrameTest, LabelPlaceholdersShowTheLabelNamesWithAMnemonic) {
    CMainFrame& frame = Frame();
    QMenu labels;
    // The numbers in the texts do not follow the order of the ids: "#2" belongs to 34343 and "#3"
    // to 34342. Both the bare placeholder and one inside a longer text are covered.
    Add(&labels, 34346, u"&No Label"_qs);
    Add(&labels, 34341, u"#1"_qs);
    Add(&labels, 34343, u"&#2 label"_qs);
    Add(&labels, 34342, u"Set #3"_qs);
    Add(&labels, 34344, u"#4"_qs);
    Add(&labels, 34345, u"#5"_qs);
    frame.OnInitMenuPopup(&labels);
    // An entry without a mnemonic gets one at its start, as "#1" becomes "&Red" and "Set #3"
    // becomes "&Set Green". One that already has it ends up with a single "&", as in "&Yellow
    // label".
    EXPECT_EQ(Texts(&labels), (QStringList{u"&No Label"_qs, u"&Red"_qs, u"&Yellow label"_qs, u"&Set Green"_qs,
                                           u"&Blue"_qs, u"&Purple"_qs}));
}

TEST_F(MainFrameTest, TheHelpMenuKeepsItsHiddenEntryOnlyWhenAsked) {
    for (const int sqw : {0, 1}) {
        CTQProfile::WriteInt(u"Settings"_qs, u"SQW"_qs, sqw);
        CMainFrame& frame = Frame();
        QMenu* help = frame.menuBar()->actions()[3]->menu();
        frame.OnInitMenuPopup(help);
        const std::vector<uint32_t> ids = Commands(help);
        // The expected count equals the setting itself, 0 or 1, so an entry that appears twice
        // fails as well. A fresh menu contains 35376, and it is the opening of the popup that
        // takes it out.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 35376u), sqw) << sqw;
    }
}

TEST_F(MainFrameTest, RepeatCopyTipsNameTheNewestFolderAndLongTipsAreCut) {
    // A string holds the status prompt, then a line break, then the tip. 40001 has both parts,
    // with a tip long enough to be cut; 40002 has no line break and so yields a prompt without a
    // tip.
    static const TQStringTable::Registrar strings(u"mainframe-test"_qs, {
        {40001, u"A long one\n"
                u"123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"},
        {40002, u"Only a prompt"},
    });
    CMainFrame& frame = Frame();
    // The newest folder stands first, so the copy tip names /a and not /b. The empty move history
    // leaves 34122 with neither prompt nor tip.
    Settings().Data.CopyHistory = {u"/a"_qs, u"/b"_qs};
    Settings().Data.MoveHistory.clear();
    struct Case {
        uint32_t id;
        bool shown;
        QString status;
        QString tip;
    };
    const Case cases[] = {
        {34124, true, u"Copy History"_qs, u"Copy to /a"_qs},
        {34122, false, QString(), QString()},
        {40001, true, u"A long one"_qs, u"12345678901234567890123456789012345678901234567890123456789012345678901234567890"_qs},
        {40002, false, u"Only a prompt"_qs, QString()},
        {0, false, QString(), QString()},
        {1001, false, QString(), QString()},
        {40003, false, QString(), QString()},
    };
    for (const Case& c : cases) {
        // Clearing the bar keeps the text of the previous case from passing for the result of this
        // one. For 40002 the bar changes although OnToolTipText returns false: the result tells
        // only whether a tip was shown.
        frame.SetStatusText(QString());
        EXPECT_EQ(frame.OnToolTipText(c.id, QPoint(10, 10)), c.shown) << c.id;
        EXPECT_EQ(frame.GetStatusText(), c.status) << c.id;
        QString prompt;
        QString tip;
        CMainFrame::ToolTipText(c.id, prompt, tip);
        EXPECT_EQ(tip, c.tip) << c.id;
    }
}

TEST_F(MainFrameTest, AToolButtonAsksTheFrameForItsTip) {
    CMainFrame& frame = Frame();
    frame.show();
    QWidget* button = frame.GetToolBar().ButtonWidget(frame.GetToolBar().CommandToIndex(33073));
    ASSERT_NE(button, nullptr);
    // The help event is sent directly to the button, which spares the test the hover delay. It
    // carries the same point twice, in button and in screen coordinates.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(button, &help);
    EXPECT_EQ(frame.GetStatusText(), u"Open an image from a file"_qs);
    EXPECT_EQ(QToolTip::text(), u"Open Image from File"_qs);
    // The tip window would otherwise outlive the application object.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel"))
            window->deleteLater();
    // deleteLater only queues the deletion, and without this call the tip window would still exist
    // when the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MainFrameTest, AcceleratorsRemovedTwiceComeBackWhenEnabled) {
    CMainFrame& frame = Frame();
    frame.show();
    QApplication::setActiveWindow(&frame);
    // Activation may arrive later than the request, and a shortcut is only matched in an active
    // window, so the key presses must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    CommandSpy spy;
    frame.installEventFilter(&spy);
    // Ctrl+O opens an image: its dialog is cancelled without showing.
    const auto previous = TQFileDialog::SetHandler([](TQFileDialog&) { return int(QDialog::Rejected); });
    // The dialog handler is shared by the whole program; the guard puts the former one back
    // however the test is left.
    const auto restore = qScopeGuard([&] { TQFileDialog::SetHandler(previous); });
    // Returns how often one Ctrl+O delivered command 33073. The list is cleared first so that
    // presses don't add up, and events are processed before counting so that a queued command has
    // arrived.
    const auto press = [&] {
        spy.commands.clear();
        QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
        QCoreApplication::processEvents();
        return std::count(spy.commands.begin(), spy.commands.end(), 33073u);
    };
    EXPECT_EQ(press(), 1);
    frame.EnableAccelerators(false);
    frame.EnableAccelerators(false);
    EXPECT_EQ(press(), 0);
    // One call undoes both removals: disabling is a state and not a count, unlike
    // ShowImageToolBar.
    frame.EnableAccelerators(true);
    EXPECT_EQ(press(), 1);
    frame.removeEventFilter(&spy);
}

TEST_F(MainFrameTest, TheZoomBoxReadsAndWritesPercentages) {
    CMainFrame& frame = Frame();
    EXPECT_EQ(frame.GetZoomFactor(), 100.0);
    // A factor this small selects the first entry of the list, which reads back as 0.0 and not as
    // a percentage.
    frame.SetZoomFactor(0.4);
    EXPECT_EQ(frame.GetZoomCombo()->currentIndex(), 0);
    EXPECT_EQ(frame.GetZoomFactor(), 0.0);
    // Values above the maximum are held at 4000, and the text gets two decimals.
    frame.SetZoomFactor(12000);
    EXPECT_EQ(frame.GetZoomCombo()->currentText(), u"4000.00%"_qs);
    EXPECT_EQ(frame.GetZoomFactor(), 4000.0);
    // Typed text counts without a percent sign and need not be in the list.
    frame.GetZoomCombo()->setEditText(u"33"_qs);
    EXPECT_EQ(frame.GetZoomFactor(), 33.0);
    frame.GetZoomCombo()->setCurrentIndex(frame.GetZoomCombo()->findText(u"300%"_qs));
    EXPECT_EQ(frame.GetZoomFactor(), 300.0);
}

TEST_F(MainFrameTest, TheImageToolBarShowsWhileOneOfItsUsersIsOpen) {
    CMainFrame& frame = Frame();
    frame.show();
    // Showing is counted per user. Two calls with true and one with false leave one user, so the
    // bar stays; the second false brings the count to zero and hides it along with the zoom box.
    frame.ShowImageToolBar(true);
    frame.ShowImageToolBar(true);
    frame.ShowImageToolBar(false);
    EXPECT_TRUE(frame.GetImageToolBar().isVisible());
    EXPECT_TRUE(frame.GetZoomCombo()->isVisible());
    frame.ShowImageToolBar(false);
    EXPECT_FALSE(frame.GetImageToolBar().isVisible());
    EXPECT_FALSE(frame.GetZoomCombo()->isVisible());
}

TEST_F(MainFrameTest, ClosingWhileBusyIsRefusedAndAClosedFrameRemembersHowItWasShown) {
    CMainFrame& frame = Frame();
    frame.show();
    {
        // The lock lasts until the end of this block, which is why the same close() succeeds right
        // after it.
        const CIdleLock lock;
        EXPECT_FALSE(frame.close());
        ASSERT_EQ(m_env.Boxes().size(), 1u);
        EXPECT_TRUE(m_env.Boxes()[0].startsWith(u"The application is busy and cannot be closed right now!"_qs));
        EXPECT_TRUE(frame.isVisible());
    }
    EXPECT_TRUE(frame.close());
    // The fallback 0 differs from -1, so the value must have been written while the frame closed.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"MFShwCmd"_qs, 0), -1);
}

TEST_F(MainFrameTest, MountChangesAndActivationReachEveryDatabaseAndTheZoomBoxFollowsTheView) {
    std::vector<FakeVolumeProvider::Volume> volumes = FakeVolumeProvider::DiskAndCard();
    // A copy, since the element itself is destroyed by pop_back. It is added again later to play
    // the newly mounted card.
    const FakeVolumeProvider::Volume card = volumes.back();
    volumes.pop_back();
    auto diskOnly = FakeVolumeProvider::Scoped(volumes);
    CMainFrame& frame = Frame();
    auto made = std::make_unique<TQMultiDocTemplate>(
        129, u"Database"_qs, [] { return std::make_unique<StatusDatabaseDocument>(); },
        [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<RecordingView>(); });
    made->SetMdiArea(frame.GetMdiArea());
    // The plain pointer is taken before the move, because made is empty once the application owns
    // the template.
    TQMultiDocTemplate* databases = made.get();
    m_app->AddDocTemplate(std::move(made));
    auto* document = static_cast<StatusDatabaseDocument*>(databases->OpenDocumentFile(QString(), true));
    ASSERT_NE(document, nullptr);
    // The zoom box is enabled only by a view that uses it.
    CTQGUIMessages::SendIdleUpdateCmdUI(&frame, 1, 0);
    EXPECT_FALSE(frame.GetZoomCombo()->isEnabled());
    // The view now claims command 1707, the id of the zoom box, so the next idle update finds a
    // handler and enables the box.
    static_cast<RecordingView*>(document->GetViews().front())->handled = {1707};
    CTQGUIMessages::SendIdleUpdateCmdUI(&frame, 1, 0);
    EXPECT_TRUE(frame.GetZoomCombo()->isEnabled());
    // Drops what opening the document recorded, so that the comparison below sees only the mount
    // change.
    document->calls.clear();
    // A card is mounted.
    volumes.push_back(card);
    auto withCard = FakeVolumeProvider::Scoped(volumes);
    ASSERT_NE(frame.GetMountWatch(), nullptr);
    // Runs the check directly, without waiting for the watch to notice the change by itself.
    frame.GetMountWatch()->Check();
    EXPECT_EQ(document->calls,
              (QStringList{u"DispatchAction 18"_qs, u"A device has reported a media change. Checking..."_qs}));
    // The message about the media change is there only while the documents are being told;
    // afterwards the idle prompt is back.
    EXPECT_EQ(frame.GetStatusText(), u"For Help, press F1"_qs);

    // Activating or leaving the application is told to every document.
    document->calls.clear();
    // The signals are emitted by hand, so the result does not depend on real focus changes.
    // Leaving is recorded as "200 0" and returning as "200 1".
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(document->calls, (QStringList{u"Options 200 0 0 "_qs, u"Options 200 1 0 "_qs}));
}

TEST_F(MainFrameTest, InfoTipsAreToggledAndCheckedByTheFrame) {
    CMainFrame& frame = Frame();
    Settings().Data.ShowInfoTips = 0;
    CCmdUI ui;
    ui.m_nID = 32977;
    // The command is only queued here; the setting changes when the events are processed on the
    // next line.
    ASSERT_TRUE(CTQGUIMessages::PostCommand(32977));
    QCoreApplication::processEvents();
    EXPECT_EQ(Settings().Data.ShowInfoTips, 1);
    ui.DoUpdate(&frame, true);
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_EQ(ui.Check(), 1);
    // No view is open to claim 1707 and the frame does not handle it either, so the update
    // disables the entry.
    ui.m_nID = 1707;
    ui.DoUpdate(&frame, true);
    EXPECT_FALSE(ui.IsEnabled());
}

} // namespace

namespace {

TEST_F(MainFrameTest, StatusTipsOfEntriesShowUnlessAScriptHoldsTheBar) {
    CMainFrame& frame = Frame();
    struct Case {
        QString tip;
        bool locked;
        QString shown;
    };
    // An empty tip, as sent when the pointer leaves an entry, brings back the idle prompt. In the
    // last case the held text must survive the tip.
    const Case cases[] = {
        {u"Open an image"_qs, false, u"Open an image"_qs},
        {QString(), false, u"For Help, press F1"_qs},
        {u"Open an image"_qs, true, u"held"_qs},
    };
    for (const Case& c : cases) {
        if (c.locked) {
            frame.BeginProgress(0, 1, true);
            frame.SetStatusText(u"held"_qs, true);
        }
        QStatusTipEvent tip(c.tip);
        QCoreApplication::sendEvent(&frame, &tip);
        EXPECT_EQ(frame.GetStatusText(), c.shown) << c.tip.toStdString();
        // Ends the hold of the locked case, so the bar is released before the frame goes away; the
        // other cases pass through it too.
        frame.EndProgress(true);
    }
}

TEST_F(MainFrameTest, DialogsAreOwnedByTheLastActivePopupOfTheFrame) {
    CMainFrame& frame = Frame();
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    EXPECT_EQ(frame.GetDialogParent(), &frame);
    QDialog popup(&frame);
    popup.show();
    QApplication::setActiveWindow(&popup);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    EXPECT_EQ(frame.GetDialogParent(), &popup);
    // Hiding is enough: the dialog still exists as a child of the frame, but a hidden popup no
    // longer counts as an owner.
    popup.hide();
    EXPECT_EQ(frame.GetDialogParent(), &frame);
}

TEST_F(MainFrameTest, TheMenuBarFollowsTheActiveChildsTemplate) {
    CMainFrame& frame = Frame();
    QMenu shared;
    // A single top-level entry makes the two menu bars easy to tell apart: 1 action while the
    // database child is active, 4 for the default menu.
    shared.addMenu(u"&Database"_qs);
    auto made = std::make_unique<TQMultiDocTemplate>(
        129, u"Database"_qs, [] { return std::make_unique<FakeDatabaseDocument>(); },
        [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<RecordingView>(); });
    made->SetMdiArea(frame.GetMdiArea());
    made->SetSharedMenu(&shared);
    TQMultiDocTemplate* databases = made.get();
    m_app->AddDocTemplate(std::move(made));
    frame.show();
    TQDocument* document = databases->OpenDocumentFile(QString(), true);
    ASSERT_NE(document, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(frame.menuBar()->actions().size(), 1);
    EXPECT_EQ(frame.menuBar()->actions()[0]->text(), u"&Database"_qs);
    // With the last child gone no template supplies a menu, so the frame has to return to its own.
    // The events are processed first so that the change has taken place.
    frame.GetMdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.menuBar()->actions().size(), 4);
}

} // namespace
