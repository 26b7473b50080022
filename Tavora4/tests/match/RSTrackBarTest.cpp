/*
 * Checks the arithmetic of a drag on the tracker alone, then the whole bar with mouse events sent
 * straight to it. The bar lies in a parent that records the messages it gets, so a test drags and
 * compares the recorded pairs of message and distance.
 */
#include "KSWindowMessageEvent.h"
#include "PaneTestApp.h"
#include "match/RSTrackBar.h"
#include "match/TBTracker.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Travel across the axis is ignored. The far limit is the upper bound itself, the near one is the
// lower bound plus the thickness: with -100 to 100 and 7 pixels the top stays within -93 to 100.
// When the bounds lie too close, as -100 and -98, the upper one wins and gives -98.
TEST(TBTrackerTest, KeepsTheRectangleOnItsAxisBetweenTheBounds) {
    struct Case {
        bool horizontal;
        int32_t lower;
        int32_t upper;
        QPoint travel;
        QRect expected;
    } const cases[] = {
        {true, -100, 100, {15, 30}, {0, 30, 200, 7}},
        {true, -100, 100, {0, 400}, {0, 100, 200, 7}},
        {true, -100, 100, {0, -400}, {0, -93, 200, 7}},
        {true, -100, -98, {0, 0}, {0, -98, 200, 7}},
        {false, -50, 60, {-20, 9}, {-20, 0, 7, 200}},
        {false, -50, 60, {90, 0}, {60, 0, 7, 200}},
        {false, -50, 60, {-400, 0}, {-43, 0, 7, 200}},
    };
    for (const Case& c : cases) {
        const QRect start = c.horizontal ? QRect(0, 0, 200, 7) : QRect(0, 0, 7, 200);
        const CTBTracker tracker(start, c.lower, c.upper, c.horizontal);
        EXPECT_EQ(tracker.Track(c.travel), c.expected) << c.horizontal << ' ' << c.travel.x() << ',' << c.travel.y();
    }
}

// The parent the bar reports to.
class BarParent : public QWidget {
public:
    std::vector<std::pair<uint32_t, intptr_t>> messages;

protected:
    // Only the bar's messages are recorded and marked as handled; the rest has to reach QWidget,
    // or the parent would not show and paint as usual.
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        const auto* message = static_cast<KSWindowMessageEvent*>(event);
        messages.emplace_back(message->Message(), intptr_t(message->WParam()));
        return true;
    }
};

class RSTrackBarTest : public PaneAppFixture {
protected:
    RSTrackBarTest() {
        m_parent.resize(300, 400);
        m_bar.setParent(&m_parent);
        m_bar.setGeometry(0, 200, 299, 7);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, m_bar.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_bar, &event);
    }
    void Drag(int dy) {
        Mouse(QEvent::MouseButtonPress, {50, 3}, Qt::LeftButton);
        // Without a distance no move is sent, which makes the drag a plain click.
        if (dy != 0)
            Mouse(QEvent::MouseMove, {50, 3 + dy}, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, {50, 3 + dy}, Qt::NoButton);
    }

    // The parent is declared before the bar and so destroyed after it. The other way round its
    // destructor would delete the bar, which is a member and not on the heap.
    BarParent m_parent;
    CRSTrackBar m_bar;
};

// The bar starts at 200 in a parent 400 high and is 7 thick, so a drag of 900 ends at 393 and
// reports 193.
TEST_F(RSTrackBarTest, DragReportsTheDistanceDraggedAndAClickReportsNothing) {
    struct Case {
        int dy;
        std::vector<std::pair<uint32_t, intptr_t>> expected;
    } const cases[] = {
        {40, {{CRSTrackBar::MovedMessage, 40}}},
        {-40, {{CRSTrackBar::MovedMessage, -40}}},
        {0, {}},
        {900, {{CRSTrackBar::MovedMessage, 193}}},
    };
    for (const Case& c : cases) {
        m_parent.messages.clear();
        Drag(c.dy);
        EXPECT_EQ(m_parent.messages, c.expected) << c.dy;
    }
}

// With margins of 150 above and 100 below, the top can go from 157 to 293, which is -43 and 93
// from 200. Both distances count from 200 because the bar only reports a drag and does not move
// itself; the parent here leaves it in place.
TEST_F(RSTrackBarTest, MarginsBoundTheDragAndADoubleClickIsReported) {
    *m_bar.GetMargins() = {0, 150, 0, 100};
    Drag(-300);
    Drag(300);
    Mouse(QEvent::MouseButtonDblClick, {5, 3}, Qt::LeftButton);
    const std::vector<std::pair<uint32_t, intptr_t>> expected = {
        {CRSTrackBar::MovedMessage, -43}, {CRSTrackBar::MovedMessage, 93}, {CRSTrackBar::DoubleClickMessage, 0}};
    EXPECT_EQ(m_parent.messages, expected);
}

// Before the parent is shown a change sets the cursor but counts no repaint. The cursor points
// across the bar: a horizontal one is dragged up and down.
TEST_F(RSTrackBarTest, OrientationRepaintsOnlyAWindowThatExists) {
    m_bar.SetHorizontal(false);
    EXPECT_EQ(m_bar.OrientationRepaints(), 0);
    EXPECT_EQ(m_bar.cursor().shape(), Qt::SizeHorCursor);
    m_parent.show();
    m_bar.SetHorizontal(true);
    EXPECT_EQ(m_bar.OrientationRepaints(), 1);
    EXPECT_EQ(m_bar.cursor().shape(), Qt::SizeVerCursor);
}

} // namespace
