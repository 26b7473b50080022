/*
 * Drives CTQToolTip with a clock, cursor, activation state and screens that the tests control. The
 * fixture installs these through static setters and creates the tip for a TipOwner, which supplies
 * the text on request and decides on link clicks. ShowAt arms the tip and calls the show timer's
 * handler directly, so no test waits for real time. Tests that run several rounds often move the
 * clock on by 10000 to get past the quiet period after a hide.
 */
#include "CommandRecorder.h"
#include "MultiMonitor.h"
#include "QhtmWnd.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQToolTip.h"
#include "TQWnd.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

// An owner that answers the tip's messages as a test tells it.
class TipOwner : public CTQWnd {
public:
    // What the owner returns when asked for a text; 0 means no tip. The answer to a link click is
    // kept apart, so a test can show a tip and still refuse its link.
    intptr_t answer = 1;
    intptr_t linkAnswer = 0;
    QString text = QStringLiteral("A tip");
    uint32_t id = 7;
    std::vector<CTQGUIHTMLWnd::SMsg> links;

protected:
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        if (message != CTQGUIMessages::Tooltip())
            return 0;
        auto& record = *reinterpret_cast<CTQGUIHTMLWnd::SMsg*>(lParam);
        // A wParam of 1 reports a clicked link; other values are treated as a request for the
        // text. The link's record is copied, as the message holds only a pointer to it.
        if (wParam == 1) {
            links.push_back(record);
            return linkAnswer;
        }
        record.Text = text;
        record.ID = id;
        return answer;
    }
};

// A 1000 x 800 primary screen with a 40-pixel panel at the bottom, and a second screen
// of the same size on its right.
std::vector<SMonitorScreen> Screens() {
    return {{u"left"_qs, QRect(0, 0, 1000, 800), QRect(0, 0, 1000, 760)},
            {u"right"_qs, QRect(1000, 0, 1000, 800), QRect(1000, 0, 1000, 760)}};
}

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screens and the environment are in place before the tip is created. The lambdas read
        // the fixture's members on each call, so a test changes the time or cursor by assigning to
        // them.
        CMultiMonitor::SetScreenSource(Screens);
        CTQToolTip::SetEnvironment({[this] { return now; }, [this] { return cursor; },
                                    [this] { return std::make_pair(appActive, active); }});
        owner.setGeometry(100, 100, 300, 200);
        ASSERT_TRUE(tip.CreateInstance(0, &owner));
    }
    // These settings are static and outlive the fixture. Left in place, the lambdas would point to
    // a destroyed object, and the main window to a local widget of a finished test.
    void TearDown() override {
        CTQToolTip::SetEnvironment({});
        CMultiMonitor::SetScreenSource({});
        CTQGUIMessages::SetTQMainWindow(nullptr);
    }

    // Arms the tip at the cursor and lets the show timer run.
    void ShowAt(QPoint at) {
        // The cursor is set before the tip is armed, so that it is already there when the tip
        // looks for its position.
        cursor = at;
        tip.Activate(true, true);
        tip.OnTimer(CTQToolTip::kShowTimer);
    }

    // Gives the message and the fake cursor the same point, so the tip sees one position whichever
    // of them it reads.
    void MoveTo(QPoint at) {
        MSG msg;
        msg.message = WM_MOUSEMOVE;
        msg.pt = CPoint::FromQPoint(at);
        cursor = at;
        tip.RelayEvent(&msg);
    }

    uint32_t now = 100000;
    QPoint cursor{200, 200};
    bool appActive = true;
    QWidget* active = nullptr;
    // Declared before the tip, so it is destroyed after it.
    TipOwner owner;
    CTQToolTip tip;
};

TEST_F(ToolTipTest, MaximumWidthsAreBounded) {
    // A width of 0 stands for the default of 360, and 10 is raised to the minimum of 40. Creation
    // and SetMaxWidth have to apply the same bounds.
    const struct {
        int given;
        int expected;
    } cases[] = {{0, 360}, {10, 40}, {40, 40}, {500, 500}};
    for (const auto& c : cases) {
        EXPECT_TRUE(tip.CreateInstance(c.given, &owner));
        EXPECT_EQ(tip.MaxWidth(), c.expected) << c.given;
        tip.SetMaxWidth(c.given);
        EXPECT_EQ(tip.MaxWidth(), c.expected) << c.given;
        EXPECT_EQ(tip.Window()->width(), c.expected) << c.given;
    }
}

TEST_F(ToolTipTest, NoTipWithoutAnAnswerOrText) {
    // Both conditions are needed: text without a positive answer shows nothing, and neither does
    // an answer without text.
    const struct {
        intptr_t answer;
        QString text;
        bool shown;
    } cases[] = {{0, u"Text"_qs, false}, {1, QString(), false}, {1, u"Text"_qs, true}};
    for (const auto& c : cases) {
        tip.Pop();
        owner.answer = c.answer;
        owner.text = c.text;
        ShowAt({200, 200});
        EXPECT_EQ(tip.Visible(), c.shown) << c.answer << c.text.toStdString();
        EXPECT_EQ(tip.Window()->isVisible(), c.shown);
    }
}

TEST_F(ToolTipTest, TheTipStaysInsideTheWorkArea) {
    owner.text = u"A tip with a few words in it"_qs;
    // The tip normally opens 8 pixels right of and below the cursor. At x = 996 that would be
    // 1004, past the screen's 1000, so it opens to the left; at y = 756 it would be 764, past the
    // work area's 760, so it opens above. Each axis is decided separately.
    const struct {
        QPoint cursor;
        bool left;
        bool above;
    } cases[] = {{{200, 200}, false, false},
                 {{996, 200}, true, false},
                 {{200, 756}, false, true},
                 {{996, 756}, true, true}};
    for (const auto& c : cases) {
        tip.Pop();
        ShowAt(c.cursor);
        ASSERT_TRUE(tip.Visible());
        const QRect shown = tip.Window()->geometry();
        EXPECT_EQ(shown.x(), c.left ? c.cursor.x() - shown.width() - 8 : c.cursor.x() + 8);
        EXPECT_EQ(shown.y(), c.above ? c.cursor.y() - shown.height() - 8 : c.cursor.y() + 8);
    }
}

TEST_F(ToolTipTest, TheTipOpensOnTheOwnersScreen) {
    owner.setGeometry(1200, 100, 300, 200);
    // On the right screen a tip at x = 1500 fits; measured against the primary it would
    // have to open to the left.
    ShowAt({1500, 200});
    ASSERT_TRUE(tip.Visible());
    EXPECT_EQ(tip.Window()->x(), 1508);
}

TEST_F(ToolTipTest, AShortTextShrinksTheTip) {
    owner.text = u"Hi"_qs;
    ShowAt({200, 200});
    auto& control = static_cast<CQhtmWnd&>(*tip.Window()->findChild<CQhtmWnd*>());
    const int ideal = control.IdealSize().width();
    EXPECT_LT(ideal + 16, 360);
    // The window is 16 pixels wider than the text needs. The longer text below wraps at the 360
    // maximum and makes the tip taller instead.
    EXPECT_EQ(tip.Window()->width(), ideal + 16);

    tip.Pop();
    owner.text = QString(u"long words "_qs).repeated(60);
    ShowAt({200, 200});
    EXPECT_EQ(tip.Window()->width(), 360);
    EXPECT_GT(tip.Window()->height(), 40);
}

TEST_F(ToolTipTest, TheQuietPeriodHoldsSmallMovesBack) {
    // Soon after a hide, at 500, a move of 20 pixels does not arm the timer but one of 40 does. At
    // 2500 the quiet period is over and 20 is enough.
    const struct {
        uint32_t afterHide;
        int move;
        bool armed;
    } cases[] = {{500, 20, false}, {500, 40, true}, {2500, 20, true}};
    for (const auto& c : cases) {
        ShowAt({200, 200});
        ASSERT_TRUE(tip.Visible());
        tip.Pop();
        now += c.afterHide;
        MoveTo({200 + c.move, 200});
        EXPECT_EQ(tip.IsTimerArmed(CTQToolTip::kShowTimer), c.armed) << c.afterHide << " " << c.move;
        // Fired even when it was not armed, then popped, so that each round starts with the tip
        // hidden.
        tip.OnTimer(CTQToolTip::kShowTimer);
        tip.Pop();
        now += 10000;
    }
}

TEST_F(ToolTipTest, PressesAndFocusLossPopTheTip) {
    for (uint32_t message : {WM_LBUTTONDOWN, WM_KILLFOCUS, WM_MOUSEWHEEL, WM_CANCELMODE}) {
        ShowAt({200, 200});
        ASSERT_TRUE(tip.Visible());
        MSG msg;
        msg.message = message;
        tip.RelayEvent(&msg);
        EXPECT_FALSE(tip.Visible()) << message;
        now += 10000;
    }
    // A double click is the exception among the button messages tried here: the tip stays.
    ShowAt({200, 200});
    MSG doubleClick;
    doubleClick.message = WM_LBUTTONDBLCLK;
    tip.RelayEvent(&doubleClick);
    EXPECT_TRUE(tip.Visible());
}

// Clicks the first link of the shown tip.
void ClickLink(CTQToolTip& tip) {
    auto* control = tip.Window()->findChild<CQhtmWnd*>();
    // A failed assertion returns from this helper only, not from the test that called it.
    ASSERT_NE(control, nullptr);
    QTextCursor inside(control->document());
    // One character into the word, so that the cursor rectangle lies inside the link and not at
    // its edge.
    inside.setPosition(control->document()->toPlainText().indexOf(u"Run") + 1);
    const QPoint at = control->cursorRect(inside).center();
    QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, at);
}

TEST_F(ToolTipTest, ACommandLinkPostsOnlyWhenTheOwnerAgrees) {
    CommandRecorder mainWindow;
    CTQGUIMessages::SetTQMainWindow(&mainWindow);
    owner.text = u"Tip "_qs + CTQToolTip::BuildCommandLink(4711, u"Run"_qs);
    // The owner is asked in both rounds and the tip closes in both; only the answer 1 lets the
    // command reach the main window.
    for (intptr_t answer : {0, 1}) {
        owner.linkAnswer = answer;
        mainWindow.received.clear();
        owner.links.clear();
        ShowAt({200, 200});
        tip.Window()->show();
        ClickLink(tip);
        // The command is posted, so it arrives only once events are processed.
        QCoreApplication::processEvents();
        ASSERT_EQ(owner.links.size(), 1u) << answer;
        EXPECT_EQ(owner.links[0].Value, 4711);
        // The link's record carries the id that the owner gave along with the text.
        EXPECT_EQ(owner.links[0].ID, owner.id);
        EXPECT_EQ(mainWindow.Got(CTQGUIMessages::Command(), 4711), answer != 0);
        EXPECT_FALSE(tip.Visible()) << answer;
        now += 10000;
    }
}

TEST_F(ToolTipTest, StealthModeKeepsTheTipBehindAnotherApplication) {
    QWidget mainWindow;
    CTQGUIMessages::SetTQMainWindow(&mainWindow);
    // When the application is inactive, the tip stays only in stealth mode and with the cursor
    // near. The point (600, 600) lies outside the owner, which ends at x = 400 and y = 300, so
    // there it closes even in stealth mode.
    const struct {
        bool stealth;
        bool appActive;
        QPoint cursor;
        bool stays;
    } cases[] = {
        {false, true, {202, 202}, true},   {false, false, {202, 202}, false},
        {true, false, {202, 202}, true},   {true, false, {600, 600}, false},
    };
    for (const auto& c : cases) {
        // The tip is first shown with the application active; the case's own state applies only to
        // the watch timer that follows.
        appActive = true;
        ShowAt({200, 200});
        ASSERT_TRUE(tip.Visible());
        tip.StealthMode() = c.stealth;
        appActive = c.appActive;
        cursor = c.cursor;
        tip.OnTimer(CTQToolTip::kWatchTimer);
        EXPECT_EQ(tip.Visible(), c.stays) << c.stealth << c.appActive;
        // The watch timer has to run exactly as long as the tip is shown.
        EXPECT_EQ(tip.IsTimerArmed(CTQToolTip::kWatchTimer), c.stays);
        tip.Pop();
        now += 10000;
    }
}

// Compares each channel on its own, so a small rounding difference in a gradient passes.
bool Within(QRgb pixel, QColor colour, int tolerance) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

TEST_F(ToolTipTest, TheFrameAndTheGradientArePainted) {
    const COLORREF first = RGB(250, 240, 200);
    const COLORREF second = RGB(200, 180, 100);
    tip.SetColors(first, second, RGB(0, 0, 0), false);
    owner.text = QString(u"Some text "_qs).repeated(20);
    ShowAt({200, 200});
    const QImage image = tip.Window()->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    ASSERT_GT(h, 10);
    // The frame is one pixel wide and black on all four sides.
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(image.pixel(x, 0), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(image.pixel(x, h - 1), qRgb(0, 0, 0)) << x;
    }
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(image.pixel(0, y), qRgb(0, 0, 0)) << y;
        EXPECT_EQ(image.pixel(w - 1, y), qRgb(0, 0, 0)) << y;
    }
    // The gradient runs from the first colour at the top to the second at the bottom. Rows 1 and h
    // - 2 are the outermost ones inside the frame, where it comes closest to the two pure colours.
    EXPECT_TRUE(Within(image.pixel(w / 2, 1), QColorOf(first), 2));
    EXPECT_TRUE(Within(image.pixel(w / 2, h - 2), QColorOf(second), 2));
}

TEST_F(ToolTipTest, TheObjectOutlivesItsWindow) {
    ShowAt({200, 200});
    tip.DestroyWindow();
    EXPECT_EQ(tip.Window(), nullptr);
    EXPECT_FALSE(tip.Visible());
    // Without a window a mouse move must not arm the timer. The same object can then be created
    // again and show tips as before.
    MoveTo({400, 400});
    EXPECT_FALSE(tip.IsTimerArmed(CTQToolTip::kShowTimer));
    ASSERT_TRUE(tip.CreateInstance(200, &owner));
    now += 10000;
    ShowAt({200, 200});
    EXPECT_TRUE(tip.Visible());
}

TEST_F(ToolTipTest, AHugeTipIsLaidOutWhole) {
    // The piece is 57 characters long and repeated 18724 times, which gives over a million
    // characters. The link's id is larger than a 32-bit integer can hold.
    owner.text = QString(u"<b>x</b> &amp; <a href=\"command:\" id=\"99999999999\">y</a> "_qs)
                     .repeated(1024 * 1024 / 56);
    ShowAt({200, 200});
    EXPECT_TRUE(tip.Visible());
    EXPECT_LE(tip.Window()->width(), 360);
    // More than the 760 pixels of the work area: a long text is not cut to the height of the
    // screen.
    EXPECT_GT(tip.Window()->height(), 1000);
}

// The command goes into the id attribute, from which it comes back as Value when the link is
// clicked.
TEST(ToolTipLinks, BuildCommandLinkNamesTheCommand) {
    EXPECT_EQ(CTQToolTip::BuildCommandLink(12, u"Go"_qs),
              u"<a href=\"command:\" id=\"12\" title=\"\">Go</a>"_qs);
}

} // namespace
