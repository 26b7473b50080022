/*
 * Checks the window that reports on a running selection: its stages, the estimate of the time
 * left, Abort, the progress mirrored in the status bar, and which input gets through while the
 * window pumps events. CRunPlayer turns notification codes into calls on the window and answers
 * whether the run goes on; most tests act through it, while the estimate table calls the window
 * directly. Time comes from m_now, which a test moves forward by hand before it reports progress.
 * Destroying the window leaves its deletion to a deferred event, so a test calls DeleteLater()
 * before it checks that the window is gone.
 */
#include "MainFrameFixture.h"
#include "TQMessageBox.h"
#include "UserLocaleGuard.h"
#include "dialogs/DlgRunSelFeedback.h"
#include "res/Tavora4Strings.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The document's part in a run: each notification handled as the document handles it,
// answered with 1 (go on) or 0 (stop), the window's pointer checked before each call.
class CRunPlayer {
public:
    explicit CRunPlayer(CMainFrame* frame) : m_frame(frame) {}

    // Without a window each code answers 1, since Answer() gives 0 only for an existing window
    // that was aborted. So a run whose window could not be made is never stopped by it.
    int Notify(uint32_t code, uint32_t value = 0) {
        switch (code) {
        case 63:
            // Create() gives null when there is no main window, which is why the later codes test
            // m_dialog first.
            m_dialog = CDlgRunSelFeedback::Create(m_frame);
            m_watch = m_dialog;
            if (m_frame) {
                m_frame->SetStatusTextId(39);
                m_frame->SetBusy(true);
            }
            return 1;
        case 64:
            if (!m_dialog)
                return 1;
            m_dialog->SetCombinations(value);
            m_dialog->SetPreparing(true);
            return Answer();
        case 65: {
            if (!m_dialog)
                return 1;
            m_dialog->SetAnalyzing();
            // Read before SetPreparing(false), so an abort arriving during that call would show up
            // only in the answer to a later notification.
            const int answer = Answer();
            m_dialog->SetPreparing(false);
            return answer;
        }
        case 66:
            if (m_dialog)
                m_dialog->BeginResultPhase();
            return Answer();
        case 67:
            if (m_dialog)
                m_dialog->EndResultPhase();
            return Answer();
        case 71:
            // SetProgress() may pump events, and the answer is taken after it. A click on Abort
            // delivered in that pump therefore stops the run with this same notification.
            if (m_dialog)
                m_dialog->SetProgress(int32_t(value));
            return Answer();
        case 68: {
            // The pointer is cleared before Destroy(), so nothing can reach the window through
            // m_dialog from here on. With no window, Destroy() is given null.
            CDlgRunSelFeedback* dialog = std::exchange(m_dialog, nullptr);
            CDlgRunSelFeedback::Destroy(dialog);
            if (m_frame)
                m_frame->SetBusy(false);
            return 1;
        }
        default:
            return 1;
        }
    }
    // The answers of a whole run: 63, 64 with the count, 65, 71 for each step, 66, 67, 68.
    std::vector<int> Play(uint32_t combinations, const std::vector<uint32_t>& steps) {
        // A braced list is evaluated from left to right, so the three notifications are sent in
        // the order written. Function arguments would not promise that.
        std::vector<int> answers{Notify(63), Notify(64, combinations), Notify(65)};
        for (uint32_t step : steps)
            answers.push_back(Notify(71, step));
        for (uint32_t code : {66u, 67u, 68u})
            answers.push_back(Notify(code));
        return answers;
    }

    // Null before code 63, after code 68 and when the window could not be made.
    CDlgRunSelFeedback* m_dialog = nullptr;
    // Turns null by itself when the window is deleted, so tests can check the deletion after
    // m_dialog has been cleared.
    QPointer<CDlgRunSelFeedback> m_watch;

private:
    int Answer() { return m_dialog && m_dialog->IsAborted() ? 0 : 1; }

    CMainFrame* m_frame;
};

class DlgRunSelFeedbackTest : public MainFrameFixture {
protected:
    DlgRunSelFeedbackTest() {
        // The clock and the box handler are static and capture this fixture, so the destructor
        // must put the previous ones back.
        m_previousClock = CDlgRunSelFeedback::SetClock([this] { return m_now; });
        // Answers at once without a real box. A message raised inside a pump would otherwise wait
        // for a user.
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t) {
            m_boxes.push_back(text);
            return IDOK;
        });
    }
    ~DlgRunSelFeedbackTest() override {
        TQMessageBox::SetHandler(m_previousBox);
        CDlgRunSelFeedback::SetClock(m_previousClock);
    }
    static QPushButton* Abort(CDlgRunSelFeedback& dialog) { return dialog.findChild<QPushButton*>(); }
    // processEvents() does not deliver deferred deletes when called outside a running event loop,
    // so they are sent explicitly.
    static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // A click queued for the widget, as the window system hands it over.
    static void PostClick(QWidget* widget) {
        const QPointF local = QPointF(widget->rect().center());
        const QPointF global = widget->mapToGlobal(local);
        // postEvent() takes ownership of the event, hence release(). The events wait in the queue
        // until something pumps, whereas QTest::mouseClick() would deliver them at once and bypass
        // the pump under test.
        QCoreApplication::postEvent(widget, std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, local, global,
                                                                          Qt::LeftButton, Qt::LeftButton,
                                                                          Qt::NoModifier)
                                                .release());
        // The button is already up at a release, so the set of held buttons is empty while the
        // changed button is still the left one.
        QCoreApplication::postEvent(widget, std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, local, global,
                                                                          Qt::LeftButton, Qt::NoButton,
                                                                          Qt::NoModifier)
                                                .release());
    }

    // Starts far from the zero point of the clock, so a default time point is never mistaken for
    // the present.
    std::chrono::steady_clock::time_point m_now = std::chrono::steady_clock::time_point{} + 1000h;
    CDlgRunSelFeedback::Clock m_previousClock;
    TQMessageBox::Handler m_previousBox;
    std::vector<QString> m_boxes;
};

TEST_F(DlgRunSelFeedbackTest, TheStatusLineEstimatesTheTimeLeft) {
    CMainFrame& frame = Frame();
    enum EPhase { Neither, Preparing, ResultPhase };
    const QString preparing = u"Retrieving and preparing data...\n"_qs;
    const QString building = u"Building and sorting result sets...\n"_qs;
    // The estimate is the elapsed time times the remaining share over the done share: 10 percent
    // after 30 s leaves 30 * 90 / 10 = 270 s, shown as 5 minutes, rounded up. Up to 60 s it is
    // given in seconds: 6 percent after 0.6 s leaves 9.4 s, shown as 9. At 5 percent and below no
    // estimate appears. Percentages are clamped to 0 to 100, so 150 counts as finished with 0
    // seconds left.
    const struct {
        int32_t percent;
        std::chrono::milliseconds elapsed;
        EPhase phase;
        QString text;
        int bar;
    } cases[] = {
        {50, 40s, Neither, u"Estimated time to complete: 40 seconds"_qs, 50},
        {10, 30s, Neither, u"Estimated time to complete: 5 minutes"_qs, 10},
        {6, 600ms, Neither, u"Estimated time to complete: 9 seconds"_qs, 6},
        {5, 600ms, Neither, QString(), 5},
        {1, 600ms, Neither, QString(), 1},
        {50, 60s, Neither, u"Estimated time to complete: 60 seconds"_qs, 50},
        {50, 61s, Neither, u"Estimated time to complete: 2 minutes"_qs, 50},
        {150, 1s, Neither, u"Estimated time to complete: 0 seconds"_qs, 100},
        {-20, 1s, Neither, QString(), 0},
        {50, 40s, Preparing, preparing + u"Estimated time to complete: 40 seconds"_qs, 50},
        {50, 40s, ResultPhase, building + u"Estimated time to complete: 40 seconds"_qs, 50},
        {3, 1s, Preparing, u"Retrieving and preparing data..."_qs, 3},
        {3, 1s, ResultPhase, QString(), 3},
    };
    CDlgRunSelFeedback* dialog = CDlgRunSelFeedback::Create(&frame);
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " " << c.elapsed.count() << " " << c.phase);
        // The phase is set anew in each row. Without an estimate the preparing line stands alone
        // and loses its line break, while the result phase shows no text.
        dialog->SetPreparing(c.phase == Preparing);
        // Restarts the time that the estimate counts from. m_now keeps growing over the rows, so
        // without this the second row would see 70 s instead of 30 s and show 11 minutes.
        dialog->SetProgress(0);
        if (c.phase == ResultPhase)
            dialog->BeginResultPhase();
        m_now += c.elapsed;
        dialog->SetProgress(c.percent);
        EXPECT_EQ(dialog->GetStatusText(), c.text);
        EXPECT_EQ(dialog->GetBarPosition(), c.bar);
        // Ends the phase so that the next row does not inherit its text.
        if (c.phase == ResultPhase)
            dialog->EndResultPhase();
    }
    CDlgRunSelFeedback::Destroy(dialog);
    DeleteLater();
}

TEST_F(DlgRunSelFeedbackTest, APlayedRunShowsItsStagesAndEndsWithTheWindowGone) {
    // The thousands separators of the count follow the user's locale, so it is fixed to one that
    // gives 1,234,567.
    const UserLocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    CMainFrame& frame = Frame();
    frame.show();
    CRunPlayer player(&frame);
    EXPECT_EQ(player.Notify(63), 1);
    ASSERT_NE(player.m_dialog, nullptr);
    CDlgRunSelFeedback& dialog = *player.m_dialog;
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), u"Running Selection"_qs);
    EXPECT_EQ(frame.GetStatusText(), u"Running Selection..."_qs);
    EXPECT_EQ(player.Notify(64, 1234567), 1);
    EXPECT_EQ(dialog.GetCombinationsText(), u"1,234,567"_qs);
    EXPECT_EQ(dialog.GetStatusText(), u"Retrieving and preparing data..."_qs);
    EXPECT_EQ(player.Notify(65), 1);
    EXPECT_EQ(dialog.GetStatusText(), u"Analyzing image data ..."_qs);
    // Taken before the first progress, for the comparison of the pixels below.
    const QImage before = dialog.grab().toImage();
    // Five steps of 4 s end at 50 percent after 20 s, which leaves another 20 s. The time runs
    // from before the first step; counted from that step it would be only 16 s.
    for (uint32_t percent = 10; percent <= 50; percent += 10) {
        m_now += 4s;
        EXPECT_EQ(player.Notify(71, percent), 1);
    }
    EXPECT_EQ(dialog.GetBarPosition(), 50);
    EXPECT_EQ(dialog.GetStatusText(), u"Estimated time to complete: 20 seconds"_qs);
    // The bar and the estimate are on the screen, not only in the controls.
    EXPECT_NE(dialog.grab().toImage(), before);
    // The result phase uses the bar a second time: it falls back from 50 to 0 here and is full
    // when code 67 ends the phase.
    EXPECT_EQ(player.Notify(66), 1);
    EXPECT_EQ(dialog.GetBarPosition(), 0);
    EXPECT_EQ(player.Notify(67), 1);
    EXPECT_EQ(dialog.GetBarPosition(), 100);
    EXPECT_EQ(player.Notify(68), 1);
    // The object may still exist at this point, but it must no longer be seen; the deletion is
    // checked after the deferred event.
    EXPECT_FALSE(player.m_watch && player.m_watch->isVisible());
    DeleteLater();
    EXPECT_TRUE(player.m_watch.isNull());
    // The status bar no longer shows progress, and the frame is no longer busy.
    EXPECT_TRUE(frame.GetProgressBar().isHidden());
    EXPECT_FALSE(TavoraApp()->IsIdleLocked());
}

TEST_F(DlgRunSelFeedbackTest, AbortHidesTheWindowStopsTheRunAndMirrorsTheProgress) {
    CMainFrame& frame = Frame();
    frame.show();
    CRunPlayer player(&frame);
    player.Notify(63);
    player.Notify(64, 10);
    player.Notify(65);
    // A run whose first progress is 0 shows it in the window alone while it is visible.
    EXPECT_EQ(player.Notify(71, 0), 1);
    EXPECT_EQ(player.Notify(71, 20), 1);
    EXPECT_FALSE(CDlgRunSelFeedback::IsMirroring());
    CDlgRunSelFeedback& dialog = *player.m_dialog;
    // Delivered directly, with no pump involved, so the window is hidden and aborted as soon as
    // the call returns.
    QTest::mouseClick(Abort(dialog), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.IsAborted());
    // One notification does two things: it answers 0 to stop the run and, as the window is now
    // hidden, sends its 40 percent to the progress bar of the frame.
    EXPECT_EQ(player.Notify(71, 40), 0);
    EXPECT_TRUE(CDlgRunSelFeedback::IsMirroring());
    EXPECT_FALSE(frame.GetProgressBar().isHidden());
    EXPECT_EQ(frame.GetProgressBar().value(), 40);
    // The end of the run answers 1 even after an abort, and it also takes the mirrored bar away
    // again.
    EXPECT_EQ(player.Notify(68), 1);
    DeleteLater();
    EXPECT_TRUE(player.m_watch.isNull());
    EXPECT_TRUE(frame.GetProgressBar().isHidden());
}

TEST_F(DlgRunSelFeedbackTest, ARunWithoutItsWindowCompletes) {
    // No main window: the window cannot be made, and the run goes on without it.
    CRunPlayer player(nullptr);
    const std::vector<int> answers = player.Play(1000, {10, 50, 100});
    // The expected list takes its length from the answers, so this checks that each of them is 1.
    EXPECT_EQ(answers, std::vector<int>(answers.size(), 1));
    EXPECT_TRUE(player.m_watch.isNull());
}

TEST_F(DlgRunSelFeedbackTest, DuringARunOnlyTheWindowGetsInput) {
    CMainFrame& frame = Frame();
    int commands = 0;
    // The frame owns the button as its parent, so it is not deleted here.
    auto* command = new QPushButton(u"Run again"_qs, &frame);
    command->setGeometry(10, 80, 100, 30);
    QObject::connect(command, &QPushButton::clicked, [&] { ++commands; });
    frame.show();
    CRunPlayer player(&frame);
    player.Notify(63);
    player.Notify(64, 10);
    player.Notify(65);
    // Both events are queued before the progress, so the pump inside the next notification is what
    // meets them.
    PostClick(command);
    QCoreApplication::postEvent(&frame, std::make_unique<QCloseEvent>().release());
    // The percentage changes from nothing to 10, so the pump runs although m_now has not moved.
    EXPECT_EQ(player.Notify(71, 10), 1);
    EXPECT_EQ(commands, 0);
    // The close reached the busy rule, which refused it.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], LoadTavora4String(100));
    EXPECT_TRUE(frame.isVisible());
    // A click on Abort is delivered by the next pump: not before 50 ms have passed while
    // the percentage stays the same, then at once.
    PostClick(Abort(*player.m_dialog));
    // Only 10 ms since the last pump and still 10 percent: no pump runs, the click stays queued
    // and the answer is 1. Adding PumpInterval then passes the limit, and the click is delivered.
    m_now += 10ms;
    EXPECT_EQ(player.Notify(71, 10), 1);
    m_now += CDlgRunSelFeedback::PumpInterval;
    EXPECT_EQ(player.Notify(71, 10), 0);
    EXPECT_FALSE(player.m_dialog->isVisible());
    player.Notify(68);
    DeleteLater();
    // After the run the main window takes input again.
    PostClick(command);
    QCoreApplication::processEvents();
    // One and not two: the click made during the run was dropped, not kept for later.
    EXPECT_EQ(commands, 1);
}

TEST_F(DlgRunSelFeedbackTest, ABoxOpenedDuringAPumpTakesItsInput) {
    CMainFrame& frame = Frame();
    frame.show();
    CRunPlayer player(&frame);
    player.Notify(63);
    // Something the pump dispatches opens a modal box, as the busy rule's message does; its
    // button is clicked by the window system while the box runs inside the pump.
    int answer = -1;
    // A timer of 0 ms fires at the next pump, which is the one inside the notification below. The
    // box therefore runs its own event loop nested in that pump.
    QTimer::singleShot(0, &frame, [&] {
        QDialog box(&frame);
        // Declared after the box and so destroyed before it, which keeps the box from deleting a
        // button that lives on the stack.
        QPushButton ok(u"OK"_qs, &box);
        QObject::connect(&ok, &QPushButton::clicked, &box, &QDialog::accept);
        box.setModal(true);
        // Fires only once the loop of the box is running, so the click is posted when the box is
        // already waiting for input.
        QTimer::singleShot(0, &box, [&] { PostClick(&ok); });
        // A box that got no input would wait forever: it gives up after two seconds.
        QTimer::singleShot(2000, &box, &QDialog::reject);
        answer = box.exec();
    });
    // Returns only after the box has closed, so the answer is set by then. If it were still -1,
    // the pump would not have run the timer.
    EXPECT_EQ(player.Notify(71, 10), 1);
    EXPECT_EQ(answer, QDialog::Accepted);
    player.Notify(68);
    DeleteLater();
}

} // namespace
