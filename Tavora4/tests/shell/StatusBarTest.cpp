/*
 * Checks what the main frame shows in its status bar: text, progress, busy picture, image
 * information and memory gauge. The tests call the frame's setters and read the result back from
 * the bar, the window title or grabbed pixels. A forced progress locks text, progress and busy
 * state against ordinary callers until a forced end releases it. Memory figures come from
 * replaceable static sources, which the tests reset when they are done.
 */
#include "MainFrameFixture.h"

#include "shell/IdleLock.h"
#include "../thumbs/PaintCounter.h"

#include <QImage>
#include <QTest>

namespace {

class StatusBarTest : public MainFrameFixture {
protected:
    // The frame is really shown, at a fixed size, because minimising it and counting its paint
    // events mean little for a hidden window.
    CMainFrame& ShownFrame() {
        CMainFrame& frame = Frame();
        frame.resize(900, 500);
        frame.show();
        return frame;
    }
};

TEST_F(StatusBarTest, LongTextsKeepTheirEndAndAForcedProgressHoldsTheBar) {
    CMainFrame& frame = ShownFrame();
    QString text;
    // The cycling alphabet tells the end of the text from its start: the last 124 of 200
    // characters begin at index 76, which is a 'y'.
    for (int i = 0; i < 200; ++i)
        text += QChar(u'a' + i % 26);
    frame.SetStatusText(text);
    // The bar holds 127 characters, three dots and the last 124 here; the text of exactly 127
    // below is kept whole.
    EXPECT_EQ(frame.GetStatusText(), u"..."_qs + text.right(124));
    frame.SetStatusText(text.left(127));
    EXPECT_EQ(frame.GetStatusText(), text.left(127));

    // From here on the unforced calls must change nothing: neither text is taken over and
    // SetProgress does not bring up the progress bar.
    frame.BeginProgress(0, 10, true);
    frame.SetStatusText(u"ordinary"_qs);
    frame.SetStatusTextId(192);
    frame.SetProgress(5);
    EXPECT_EQ(frame.GetStatusText(), text.left(127));
    EXPECT_TRUE(frame.GetProgressBar().isHidden());
    // An unforced end does not release a forced progress; only the forced EndProgress below does.
    // Until then only a forced text gets through.
    frame.EndProgress();
    EXPECT_TRUE(frame.IsProgressLocked());
    frame.SetStatusText(u"script"_qs, true);
    EXPECT_EQ(frame.GetStatusText(), u"script"_qs);
    frame.EndProgress(true);
    EXPECT_FALSE(frame.IsProgressLocked());
    frame.SetStatusText(u"ordinary"_qs);
    EXPECT_EQ(frame.GetStatusText(), u"ordinary"_qs);
    // The id -1 brings back the idle text.
    frame.SetStatusTextId(-1);
    EXPECT_EQ(frame.GetStatusText(), u"For Help, press F1"_qs);

    // The application's own status texts reach the frame.
    frame.SetStatusText(u"ordinary"_qs);
    m_app->HandleImageFileChanged(nullptr, 3, u"/nowhere/a.jpg"_qs);
    EXPECT_EQ(frame.GetStatusText(), u"For Help, press F1"_qs);
}

TEST_F(StatusBarTest, ProgressShowsTheClampedPercentageOfTheRange) {
    CMainFrame& frame = ShownFrame();
    struct Case {
        int32_t from;
        int32_t to;
        int32_t position;
        int shown;
    };
    const Case cases[] = {
        {0, 0, 5, 100},                 // a range below 1 counts as 1: 500 % is a full bar
        {1, 101, 50, 50},               // positions are not shifted by the start
        {0, 60000000, 30000000, 50},    // position x 100 needs more than 32 bits
        {0, 100, -20, 0},
        {0, 2147483647, 2147483647, 100},
    };
    // Each round begins from an ended progress, so the bar has to appear anew, and ending it must
    // both hide the bar and restore the idle text.
    for (const Case& c : cases) {
        frame.BeginProgress(c.from, c.to);
        frame.SetProgress(c.position);
        EXPECT_FALSE(frame.GetProgressBar().isHidden()) << c.to;
        EXPECT_EQ(frame.GetProgressBar().value(), c.shown) << c.to;
        frame.EndProgress();
        EXPECT_TRUE(frame.GetProgressBar().isHidden());
        EXPECT_EQ(frame.GetStatusText(), u"For Help, press F1"_qs);
    }
    frame.BeginProgress(0, 200);
    frame.SetProgress(100);
    // The bar keeps the raw position and not the percentage: position 100 is 50 % of 200 and
    // becomes 25 % of 400 without another SetProgress.
    frame.SetProgressRange(0, 400);
    EXPECT_EQ(frame.GetProgressBar().value(), 25);
    frame.EndProgress();
}

TEST_F(StatusBarTest, AMinimisedFrameShowsThePercentageInItsTitleUntilTheEnd) {
    CMainFrame& frame = ShownFrame();
    const QString title = frame.windowTitle();
    frame.showMinimized();
    // The title is replaced only for the length of the progress; the title read before minimising
    // has to be back after EndProgress.
    frame.BeginProgress(0, 200);
    frame.SetProgress(100);
    EXPECT_EQ(frame.windowTitle(), u"Tavora - 50%"_qs);
    frame.SetProgress(150);
    EXPECT_EQ(frame.windowTitle(), u"Tavora - 75%"_qs);
    frame.EndProgress();
    EXPECT_EQ(frame.windowTitle(), title);
}

TEST_F(StatusBarTest, BusyTakesAndGivesBackOnlyItsOwnIdleLocks) {
    CMainFrame& frame = ShownFrame();
    {
        // Stands for a lock held by some other operation. SetBusy(false) without an earlier
        // SetBusy(true) must not use it up, however often it is called.
        const CIdleLock operation;
        frame.SetBusy(false);
        frame.SetBusy(false);
        EXPECT_TRUE(m_app->IsIdleLocked());
    }
    EXPECT_FALSE(m_app->IsIdleLocked());
    frame.SetBusy(true, true);
    EXPECT_TRUE(m_app->IsIdleLocked());
    EXPECT_EQ(frame.GetStatusBar().BusyPicture(), 1);
    frame.SetBusy(false, false);
    EXPECT_FALSE(m_app->IsIdleLocked());
    // The idle lock is released at once, but the picture may return to 0 later, so the event loop
    // runs until it does, for 10 seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.GetStatusBar().BusyPicture() == 0; }, 10000));
    // A forced progress holds the busy state against ordinary callers.
    frame.BeginProgress(0, 1, true);
    frame.SetBusy(true);
    EXPECT_FALSE(m_app->IsIdleLocked());
    // The forced end is needed, as an ordinary one would leave the frame locked.
    frame.EndProgress(true);
}

TEST_F(StatusBarTest, ImageInformationNamesSizeColoursAndPage) {
    CMainFrame& frame = ShownFrame();
    struct Case {
        uint32_t width, height, bits, kb;
        int32_t page, pages;
        QString text;
    };
    // Up to 8 bits the text gives the number of colours, 2 to the power of the depth (8 gives 256,
    // 1 gives 2), and for 24 bits it says True Color. The page part is absent for 0 of 0 pages,
    // and a size of 0 x 0 empties the pane whatever the other values are.
    const Case cases[] = {
        {640, 480, 8, 300, 0, 0, u" 640 x 480 x 256 - 300KB "_qs},
        {640, 480, 24, 300, 0, 0, u" 640 x 480 True Color - 300KB "_qs},
        {640, 480, 1, 3, 2, 5, u" 640 x 480 x 2 - 3KB  - 2/5 "_qs},
        {0, 0, 0, 300, 1, 1, QString()},
    };
    for (const Case& c : cases) {
        frame.SetImageInfo(c.width, c.height, c.bits, c.kb, c.page, c.pages);
        EXPECT_EQ(frame.GetStatusBar().GetPaneText(CTQStatusBar::ImageInfo), c.text);
        uint32_t id = 0;
        uint32_t style = 0;
        int width = 0;
        frame.GetStatusBar().GetPaneInfo(CTQStatusBar::ImageInfo, id, style, width);
        // The pane is as wide as its text in the bar's font; an empty one shrinks to 10 pixels.
        EXPECT_EQ(width, c.text.isEmpty() ? 10 : frame.GetStatusBar().fontMetrics().horizontalAdvance(c.text));
    }
}

TEST_F(StatusBarTest, TheMemoryGaugeColoursLoadsAboveSeventyPercent) {
    struct Case {
        uint32_t load;
        QRgb used;
    };
    // 70 is the last load in the normal colour and 71 the first in a warning colour; 85 and 95
    // each have a colour of their own.
    const Case cases[] = {{70, qRgb(128, 170, 245)}, {71, qRgb(128, 0, 0)}, {85, qRgb(255, 0, 0)},
                          {95, qRgb(30, 90, 255)}};
    CMainFrame& frame = ShownFrame();
    for (const Case& c : cases) {
        // The source is static and refers to an entry of the local table, so it must be cleared
        // before the test returns.
        CTQStatusBar::SetMemorySource([&c] {
            CTQMemoryStatus status;
            status.totalPhys = 1000;
            // A load of 71 leaves 290 of 1000 free, which gives exactly 71 % again.
            status.availPhys = 1000 - c.load * 10;
            return status;
        });
        // Grabbing paints the bar at once, so the load read next is the one just drawn.
        const QImage shot = frame.GetStatusBar().grab().toImage();
        EXPECT_EQ(CTQStatusBar::LastMemoryLoad(), int(c.load));
        const QRect pane = frame.GetStatusBar().GetItemRect(CTQStatusBar::Memory);
        const QRect gauge = pane.adjusted(2, 2, -2, -2);
        const int y = gauge.center().y();
        // First pixel after the used part: a gauge 200 wide with a load of 85 has it 170 pixels
        // from the left. The colour is sampled on both sides of it, with the alpha byte masked
        // off.
        const int edge = gauge.left() + gauge.width() * int(c.load) / 100;
        EXPECT_EQ(shot.pixel(gauge.left() + 2, y) & 0xFFFFFF, c.used & 0xFFFFFF) << c.load;
        EXPECT_EQ(shot.pixel(edge - 1, y) & 0xFFFFFF, c.used & 0xFFFFFF) << c.load;
        // Near a full load there may be no free pixel left to sample inside the gauge.
        if (edge + 1 < gauge.right()) {
            EXPECT_EQ(shot.pixel(edge + 1, y) & 0xFFFFFF, qRgb(128, 170, 245) & 0xFFFFFF) << c.load;
        }
    }
    CTQStatusBar::SetMemorySource(nullptr);
}

// A machine of 24 GiB with 20 GiB free is loaded 16 %, not 0 % as figures cut at 4 GiB made it.
TEST_F(StatusBarTest, TheMemoryGaugeMeasuresMachinesAboveFourGiB) {
    CTQMemoryStatus::SetSource([] {
        return CTQMemoryStatus::FromMeminfo("MemTotal: 25165824 kB\nMemAvailable: 20971520 kB\n");
    });
    // Without a source of its own the bar falls back on CTQMemoryStatus, which reads the text
    // above. 4194304 of 25165824 kB are in use, 16.6 %, cut to 16.
    CTQStatusBar::SetMemorySource(nullptr);
    CMainFrame& frame = ShownFrame();
    const QImage shot = frame.GetStatusBar().grab().toImage();
    CTQMemoryStatus::SetSource(nullptr);
    EXPECT_EQ(CTQStatusBar::LastMemoryLoad(), 16);
    // Up to 70 % the gauge is drawn in one colour: the painted load is the measure.
    EXPECT_FALSE(shot.isNull());
    CTQStatusBar::SetMemorySource(nullptr);
}

// An idle pass that changes nothing the user sees repaints neither the tool bar nor the
// status bar; a status text that changes is still painted.
TEST_F(StatusBarTest, AnIdlePassWithoutChangesRepaintsNoBar) {
    CMainFrame& frame = ShownFrame();
    // Showing the frame and the first idle passes cause paints of their own; they have to be over
    // before the counters are installed.
    for (int settle = 0; settle < 5; ++settle) {
        m_app->OnIdle(0);
        QCoreApplication::processEvents();
    }
    CPaintCounter toolBar;
    CPaintCounter statusBar;
    // An event filter sees only the events of the widget it is installed on, so each child of the
    // tool bar needs it as well as the bar itself.
    for (QWidget* button : frame.GetToolBar().findChildren<QWidget*>())
        button->installEventFilter(&toolBar);
    frame.GetToolBar().installEventFilter(&toolBar);
    frame.GetStatusBar().installEventFilter(&statusBar);
    for (int pass = 0; pass < 3; ++pass) {
        m_app->OnIdle(0);
        // Sets the idle text that is already there, which must not count as a change.
        frame.SetStatusTextId(57345);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(toolBar.paints, 0);
    EXPECT_EQ(statusBar.paints, 0);
    frame.SetStatusText(u"changed"_qs);
    QCoreApplication::processEvents();
    EXPECT_GT(statusBar.paints, 0);
    EXPECT_EQ(frame.GetStatusText(), u"changed"_qs);
}

} // namespace
