/*
 * Checks the builder as a window: dragging its top edge, minimizing it by its caption, tips and
 * cursors, layout, painting and the loading of its keys. Mouse and tip events are sent straight to
 * the builder at chosen points, so the tests rest on its strips: the tracker at y 0 to 4, the
 * caption at 5 to 20, and the child windows from 21 on. The builder reports to its host, whose
 * recorded calls are compared as text in the order they came.
 */
#include "GroupBuilderFixture.h"

#include "TQPaintManager.h"
#include "TQToolBar.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRubberBand>
#include <QTest>
#include <QToolTip>
#include <cstdlib>

namespace {

// Compares channel by channel. A tolerance of 0 asks for the exact colour; gradient samples need
// some room because they are taken a few pixels in from the ends.
bool Near(const QColor& a, COLORREF b, int tolerance) {
    return std::abs(a.red() - GetRValue(b)) <= tolerance && std::abs(a.green() - GetGValue(b)) <= tolerance &&
           std::abs(a.blue() - GetBValue(b)) <= tolerance;
}

} // namespace

class GroupBuilderWindowTest : public GroupBuilderTest {
protected:
    // Follows Qt's rule for mouse events: a move names no button of its own, and a release names
    // the button but no longer lists it as held, which is why Click passes NoButton there. Sending
    // the event directly also lets points outside the builder reach it, such as a negative y
    // during a drag.
    void Mouse(QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(point), QPointF(m_builder->mapToGlobal(point)), button, buttons, {});
        QCoreApplication::sendEvent(m_builder.get(), &event);
    }
    void Click(const QPoint& point) {
        Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, point, Qt::NoButton);
    }
    QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
};

// Only the top edge moves, and never so far that the builder is lower than 160 pixels.
TEST_F(GroupBuilderWindowTest, TrackerMovesTheTopEdge) {
    struct SCase {
        int moved;
        int height;
    };
    // The expected height is 400 minus the distance moved, but at least 160: moving down 240 gives
    // exactly 160, and 241 would give 159 and is held at 160. Upwards there is no such limit, as
    // 1400 shows.
    const SCase cases[] = {{0, 400}, {-200, 600}, {-1000, 1400}, {100, 300}, {240, 160}, {241, 160}, {300, 160}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.moved);
        m_builderHost.calls.clear();
        const QPoint press(50, 2);
        Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
        ASSERT_TRUE(m_builder->IsTracking());
        // The sideways 30 pixels must have no effect; the left edge in the reported rectangle
        // stays 0. Only the distance from the press counts, not where in the strip it began.
        Mouse(QEvent::MouseMove, press + QPoint(30, c.moved), Qt::LeftButton);
        const auto* line = m_window->findChild<QRubberBand*>();
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->isVisible());
        // The line is a child of the window, in which the builder starts at y 100, while the host
        // is told the new top in the builder's own coordinates. Moving up 200 puts the line at
        // -100 and reports -200.
        EXPECT_EQ(line->y(), 100 + BuilderHeight - c.height);
        Mouse(QEvent::MouseButtonRelease, press + QPoint(30, c.moved), Qt::NoButton);
        EXPECT_FALSE(m_builder->IsTracking());
        // The builder only reports the rectangle and does not resize itself, so each case starts
        // from the same height again.
        EXPECT_EQ(m_builderHost.calls,
                  QStringList{u"tracked 0 %1 %2 %3"_qs.arg(BuilderHeight - c.height).arg(BuilderWidth).arg(BuilderHeight)});
        EXPECT_FALSE(m_window->findChild<QRubberBand*>());
    }
}

TEST_F(GroupBuilderWindowTest, EscapeCancelsTheTrack) {
    Mouse(QEvent::MouseButtonPress, QPoint(50, 3), Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(50, -80), Qt::LeftButton);
    QTest::keyClick(m_builder.get(), Qt::Key_Escape);
    // The release still arrives after Escape and must not be taken for the end of a track.
    Mouse(QEvent::MouseButtonRelease, QPoint(50, -80), Qt::NoButton);
    EXPECT_TRUE(m_builderHost.calls.isEmpty());
    EXPECT_FALSE(m_window->findChild<QRubberBand*>());
}

// A click anywhere on the caption toggles the state and tells the window; the tip follows.
TEST_F(GroupBuilderWindowTest, CaptionClickToggles) {
    EXPECT_EQ(m_builder->CaptionTipText(), u"Click here to minimize the window"_qs);
    Click(QPoint(10, 10));
    EXPECT_TRUE(m_builder->IsMinimized());
    EXPECT_EQ(m_builder->CaptionTipText(), u"Click here to restore the window"_qs);
    Click(QPoint(BuilderWidth - 8, 12));
    EXPECT_FALSE(m_builder->IsMinimized());
    Click(QPoint(150, 20));
    EXPECT_TRUE(m_builder->IsMinimized());
    EXPECT_EQ(m_builderHost.calls, (QStringList{u"state 1"_qs, u"state 0"_qs, u"state 1"_qs}));
    // Setting the state from code does not call the host; only clicks do, so the count stays at 3.
    m_builder->SetMinimized(false);
    EXPECT_FALSE(m_builder->IsMinimized());
    EXPECT_EQ(m_builderHost.calls.size(), 3);
}

TEST_F(GroupBuilderWindowTest, TipOnlyOverTheCaption) {
    const auto tipAt = [this](const QPoint& point) {
        QHelpEvent help(QEvent::ToolTip, point, m_builder->mapToGlobal(point));
        QCoreApplication::sendEvent(m_builder.get(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The points outside the caption come first, while no tip is up, because a tip shown earlier
    // could still be visible and be taken for an answer.
    EXPECT_EQ(tipAt(QPoint(100, 2)), QString());
    EXPECT_EQ(tipAt(QPoint(100, 200)), QString());
    EXPECT_EQ(tipAt(QPoint(100, 12)), u"Click here to minimize the window"_qs);
    m_builder->SetMinimized(true);
    EXPECT_EQ(tipAt(QPoint(BuilderWidth - 4, 8)), u"Click here to restore the window"_qs);
    // Tips belong to the whole application, so this one would otherwise stay for later tests.
    QToolTip::hideText();
}

TEST_F(GroupBuilderWindowTest, CursorZones) {
    struct SCase {
        QPoint point;
        bool set;
        Qt::CursorShape shape;
    };
    // The button's zone starts 16 pixels from the right edge, so 17 is the first point outside it.
    // The plain points come last and show that a cursor set earlier is taken back.
    const SCase cases[] = {
        {{100, 0}, true, Qt::SizeVerCursor}, {{100, 4}, true, Qt::SizeVerCursor},
        {{BuilderWidth - 16, 10}, true, Qt::ArrowCursor}, {{BuilderWidth - 1, 20}, true, Qt::ArrowCursor},
        {{BuilderWidth - 17, 10}, false, Qt::ArrowCursor}, {{10, 10}, false, Qt::ArrowCursor},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        Mouse(QEvent::MouseMove, c.point, Qt::NoButton);
        // The shape alone cannot tell an arrow that was set from the default one; the attribute
        // can.
        EXPECT_EQ(m_builder->testAttribute(Qt::WA_SetCursor), c.set);
        if (c.set) {
            EXPECT_EQ(m_builder->cursor().shape(), c.shape);
        }
    }
}

// Tracker and caption strips at the top, then the bar, the grid, and the formula at the
// bottom, a third of the height and at most 200 pixels.
TEST_F(GroupBuilderWindowTest, LayoutFollowsTheHeight) {
    // 600 is where a third of the height reaches the limit of 200; at 601 and 900 the box stays at
    // 200, while 160 gives 53 and 400 gives 133.
    for (const int height : {160, 400, 600, 601, 900}) {
        SCOPED_TRACE(height);
        m_builder->resize(BuilderWidth, height);
        const int bar = m_builder->ReBar().GetBarHeight();
        ASSERT_GT(bar, 0);
        const int box = std::min(height / 3, 200);
        EXPECT_EQ(m_builder->ReBar().geometry(), QRect(0, 21, BuilderWidth + 1, bar));
        EXPECT_EQ(m_builder->ExpressionBox().geometry(), QRect(0, height - box, BuilderWidth, box));
        EXPECT_EQ(Grid().geometry(), QRect(0, 21 + bar, BuilderWidth, std::max(height - 21 - bar - box, 0)));
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(Grid().ColWidth(col), BuilderWidth / 3 * Grid().TwipUnits().cx);
    }
    EXPECT_TRUE(m_builder->ExpressionBox().isReadOnly());
}

TEST_F(GroupBuilderWindowTest, ToolBarHoldsTheBuilderCommands) {
    const CTQToolBar& bar = m_builder->ToolBar();
    std::vector<uint32_t> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    // An id of 0 is a separator.
    EXPECT_EQ(ids, (std::vector<uint32_t>{35395, 0, 35391, 35392, 0, 35397, 35399}));
    // Button states are brought up to date in the idle update, which the test has to call itself.
    m_builder->OnIdleUpdateCmdUI(0, 0);
    EXPECT_TRUE(bar.ButtonWidget(bar.CommandToIndex(35395))->isEnabled());
    EXPECT_FALSE(bar.ButtonWidget(bar.CommandToIndex(35397))->isEnabled());
}

// The caption's gradient and frame in the active caption colour, the button's arrow with
// its teal ground left out, the tracker strip's 3-D edge.
TEST_F(GroupBuilderWindowTest, CaptionPainting) {
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF light = CTQPaintManager::LightenColor(active, 100);
    const COLORREF dark = CTQPaintManager::DarkenColor(active, 30);
    const int buttonX = BuilderWidth - 16;
    for (const bool minimized : {false, true}) {
        SCOPED_TRACE(minimized);
        m_builder->SetMinimized(minimized);
        const QImage image = m_builder->grab().toImage();
        EXPECT_TRUE(Near(Pixel(image, 2, 12), light, 6));
        EXPECT_TRUE(Near(Pixel(image, BuilderWidth - 3, 12), dark, 6));
        EXPECT_TRUE(Near(Pixel(image, 0, 12), CTQPaintManager::LightenColor(active, 120), 0));
        EXPECT_TRUE(Near(Pixel(image, BuilderWidth - 1, 12), CTQPaintManager::DarkenColor(active, 50), 0));
        EXPECT_TRUE(Near(Pixel(image, 100, 0), GetSysColor(COLOR_BTNHIGHLIGHT), 0));
        EXPECT_TRUE(Near(Pixel(image, 100, 4), GetSysColor(COLOR_BTNSHADOW), 0));
        // The arrow's middle is black either way; its wide end is at the top only while
        // expanded (an arrow down).
        EXPECT_EQ(Pixel(image, buttonX + 6, 7 + 6), QColor(Qt::black));
        // This point lies off the arrow's middle near the top, so it is black only when the wide
        // end is up there.
        EXPECT_EQ(Pixel(image, buttonX + 3, 7 + 5) == QColor(Qt::black), !minimized);
        for (int x = buttonX; x < buttonX + 12; ++x)
            for (int y = 7; y < 19; ++y)
                ASSERT_NE(Pixel(image, x, y), QColor(0, 128, 128)) << x << "," << y;
    }
}

// The builder's keys hold while the focus is inside it, and go when it leaves.
TEST_F(GroupBuilderWindowTest, FocusLoadsTheBuilderKeys) {
    QLineEdit other(m_window.get());
    other.show();
    m_window->activateWindow();
    // Qt gives a widget the focus only in the active window, so the checks below would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    other.setFocus();
    m_builderHost.calls.clear();
    m_builder->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), &View());
    // Focusing the grid a second time must not load the table again; the list below expects a
    // single load.
    View().setFocus();
    other.setFocus();
    EXPECT_EQ(m_builderHost.calls, (QStringList{u"SetAccelTable 6392"_qs, u"ClearAccelTable"_qs}));
    // A builder that goes with the focus inside lets its keys go once.
    View().setFocus();
    m_builderHost.calls.clear();
    // The builder calls its host while it is being destroyed, so the host has to outlive it.
    m_builder.reset();
    EXPECT_EQ(m_builderHost.calls, QStringList{u"ClearAccelTable"_qs});
}
