/*
 * Covers what passes between the view, its host window and its gadgets: held keys, focus codes,
 * idle updates, mouse input and the hint. Events are sent synchronously, so their effect can be
 * checked as soon as the call returns, without real focus or a real pointer. Recording gadgets
 * keep what reaches them. The hint is checked by grabbing frames and finding the rows it darkens.
 */
#include "TQGUIMessages.h"
#include "ViewTestSupport.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The rows of the image that the hint darkens in column x: the image is RGB 200 grey,
// darkened about 100, the background 48.
std::vector<int> DarkRows(const QImage& frame, int x) {
    // Both limits are exclusive and keep 48 and 200 out while letting about 100 in. Rows are
    // collected from the top down, so front() is the hint's first row, back() its last and size()
    // its height.
    std::vector<int> rows;
    for (int y = 0; y < frame.height(); ++y)
        if (qRed(frame.pixel(x, y)) > 80 && qRed(frame.pixel(x, y)) < 150)
            rows.push_back(y);
    return rows;
}

} // namespace

TEST(KSGUIKeyboard, ReportsTheHeldKeysAndButtons) {
    struct SCase {
        Qt::KeyboardModifiers keys;
        Qt::MouseButtons buttons;
        bool ctrl, shift, alt, left, right, middle;
    };
    // The last case combines two keys and two buttons, which shows that each is tested as a flag
    // and not by comparing the whole value.
    const SCase cases[] = {
        {Qt::NoModifier, Qt::NoButton, false, false, false, false, false, false},
        {Qt::ControlModifier, Qt::LeftButton, true, false, false, true, false, false},
        {Qt::ShiftModifier | Qt::AltModifier, Qt::RightButton | Qt::MiddleButton, false, true, true,
         false, true, true},
    };
    for (const SCase& c : cases) {
        HeldKeys held(c.keys, c.buttons);
        EXPECT_EQ(KSGUIKeyboard::CTRLPressed(), c.ctrl);
        EXPECT_EQ(KSGUIKeyboard::SHIFTPressed(), c.shift);
        EXPECT_EQ(KSGUIKeyboard::ALTPressed(), c.alt);
        EXPECT_EQ(KSGUIKeyboard::MouseLBtnDown(), c.left);
        EXPECT_EQ(KSGUIKeyboard::MouseRBtnDown(), c.right);
        EXPECT_EQ(KSGUIKeyboard::MouseMBtnDown(), c.middle);
    }
}

TEST(KSPIPWndMessages, FocusChangesAreReported) {
    ViewFixture f;
    f.host.received.clear();
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&f.view, &in);
    QCoreApplication::sendEvent(&f.view, &out);
    EXPECT_EQ(f.host.Codes(), (std::vector<uint32_t>{KSPIPWnd::MsgFocusGained,
                                                     KSPIPWnd::MsgFocusLost}));
}

TEST(KSPIPWndMessages, IdleUpdateReachesEveryGadget) {
    ViewFixture f;
    auto first = std::make_unique<RecordingGadget>(&f.view, 100);
    auto second = std::make_unique<RecordingGadget>(&f.view, 101);
    RecordingGadget* a = first.get();
    RecordingGadget* b = second.get();
    f.view.AddGadget(std::move(first));
    f.view.AddGadget(std::move(second));
    // The message goes to the host, not the view, and must travel down to the gadgets. The
    // different values 1 and 2 would reveal swapped parameters.
    CTQGUIMessages::SendIdleUpdateCmdUI(&f.host, 1, 2);
    using Call = std::pair<uintptr_t, intptr_t>;
    EXPECT_EQ(a->idle, (std::vector<Call>{{1, 2}}));
    EXPECT_EQ(b->idle, (std::vector<Call>{{1, 2}}));
}

// The widget placed in the view lives on the stack but has the viewport as parent. It is declared
// after the fixture and so destroyed first, which takes it off the parent's list; in the other
// order the parent would delete a stack object.
TEST(KSPIPWndMessages, GadgetsSeeTheInputOfTheViewAreaOnly) {
    ViewFixture f;
    auto owned = std::make_unique<RecordingGadget>(&f.view, 100);
    RecordingGadget* gadget = owned.get();
    f.view.AddGadget(std::move(owned));
    // A widget placed in the view later is watched as well.
    QWidget later(f.view.viewport());
    // Kept from the view area, so that only the watch on the child itself can see it.
    later.setAttribute(Qt::WA_NoMousePropagation);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 7), QPointF(105, 207), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&later, &press);
    EXPECT_EQ(gadget->LastMessage().message, WM_LBUTTONDOWN);
    EXPECT_EQ(gadget->LastMessage().hwnd, &later);
    // The scroll bars are the frame's, not the view area's: their clicks are no gadget's.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 7), QPointF(105, 207),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.view.horizontalScrollBar(), &release);
    // Still the press from before: a release that got through would have replaced it as the last
    // message.
    EXPECT_EQ(gadget->LastMessage().message, WM_LBUTTONDOWN);
}

TEST(KSPIPWndMessages, HintPlacesAndSizes) {
    ViewFixture f;
    f.Show(300, 200, RGB(200, 200, 200));
    // The image is centred unscaled: (800 - 300) / 2 = 250 and (600 - 200) / 2 = 200. The
    // positions below count from this rectangle.
    ASSERT_EQ(f.view.RenderRect(), (CRect{250, 200, 550, 400}));
    // A non-breaking space gives the hint a line's height without visible glyphs, so the darkened
    // band is even. The long duration keeps it from fading between grabs.
    f.view.ShowHint(u"&nbsp;"_qs, KSPIPWnd::HintTop, 10000);
    const QImage top = f.Grab();
    const std::vector<int> rows = DarkRows(top, 400);
    ASSERT_FALSE(rows.empty());
    const int h = int(rows.size());
    // HintTop lies its own height plus 4 below the render top, 260 pixels wide.
    EXPECT_EQ(rows.front(), 200 + h + 4);
    const int y = rows.front();
    // 260 pixels around the centre 400 are columns 270 to 529; 269 and 530 still show the bare
    // image.
    EXPECT_EQ(qRed(top.pixel(269, y)), 200);
    EXPECT_LT(qRed(top.pixel(270, y)), 150);
    EXPECT_LT(qRed(top.pixel(529, y)), 150);
    EXPECT_EQ(qRed(top.pixel(530, y)), 200);
    f.view.ShowHint(u"&nbsp;"_qs, KSPIPWnd::EShowHintPosition(3), 10000);
    EXPECT_EQ(f.Grab(), top);
    f.view.ShowHint(u"&nbsp;"_qs, KSPIPWnd::HintBottom, 10000);
    // The render bottom 400 is exclusive, so a gap of 4 makes 395 the last dark row.
    EXPECT_EQ(DarkRows(f.Grab(), 400).back(), 400 - 4 - 1);
}

TEST(KSPIPWndMessages, TheHintFadesAwayWithoutBlocking) {
    ViewFixture f;
    f.Show(300, 200, RGB(200, 200, 200));
    f.view.ShowHint(u"&nbsp;"_qs, KSPIPWnd::HintCentre, 1);
    EXPECT_FALSE(DarkRows(f.Grab(), 400).empty());
    QElapsedTimer waited;
    waited.start();
    // ShowHint has already returned, and the hint disappears while events are processed here. The
    // limit of 3000 ms ends the loop if it never does, and the check after it then fails.
    while (!DarkRows(f.Grab(), 400).empty() && waited.elapsed() < 3000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_TRUE(DarkRows(f.Grab(), 400).empty());
}
