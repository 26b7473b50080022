/*
 * Checks how the view turns zoom, origin and window size into rectangles, scroll bar values and
 * messages to its host. Two units run through it: ScrollPos and the bars count zoomed pixels,
 * while RenderOrigin and SourceRect count image pixels, so at zoom 2 a position of 1000 is origin
 * 500. Bars and linked views catch up through the event queue, which is why processEvents stands
 * between such a change and its check. The last test covers truncation of doubles to 32-bit
 * integers.
 */
#include "KSPIPWndMath.h"
#include "ViewTestSupport.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kFitCentred = KSPIPWnd::ScaleFit | KSPIPWnd::ScaleCentre;

} // namespace

TEST(KSPIPWndGeometry, FitPlacesTheImage) {
    struct SCase {
        int w, h;
        uint32_t flags;
        double zoom;
        CRect render;
    };
    // The zoom is the smaller of the two side ratios. 1000 x 100 gives min(0.8, 6) = 0.8, so 80
    // rows, centred from (600 - 80) / 2 = 260. 400 x 300 stays at 1.0 unless ScaleEnlarge is set,
    // and with ScaleFit alone it sits at the top left.
    const SCase cases[] = {
        {4000, 3000, 27, 0.2, {0, 0, 800, 600}},
        {400, 300, 27, 1.0, {200, 150, 600, 450}},
        {400, 300, 27 | KSPIPWnd::ScaleEnlarge, 2.0, {0, 0, 800, 600}},
        {400, 300, KSPIPWnd::ScaleFit, 1.0, {0, 0, 400, 300}},
        {1000, 100, 27, 0.8, {0, 260, 800, 340}},
    };
    for (const SCase& c : cases) {
        ViewFixture f;
        f.view.SetScaleMode(c.flags);
        f.Show(c.w, c.h);
        EXPECT_DOUBLE_EQ(f.view.GetScale(), c.zoom) << c.w;
        EXPECT_EQ(f.view.RenderRect(), c.render) << c.w;
        EXPECT_EQ(f.view.SourceRect(), (CRect{0, 0, c.w, c.h})) << c.w;
    }
}

TEST(KSPIPWndGeometry, ZoomStepsThroughTheTable) {
    struct SCase {
        double from;
        bool in;
        double to;
    };
    // A zoom between two entries goes to the neighbour in the asked direction, 1.3 to 1.5 or 1.2;
    // one on an entry moves past it, 0.5 to 0.6. The ends are 0.01 and 20, where a further step
    // changes nothing and sends nothing.
    const SCase cases[] = {
        {1.3, true, 1.5}, {1.3, false, 1.2}, {20, true, 20}, {0.01, false, 0.01},
        {0.5, true, 0.6}, {0.5, false, 0.4}, {19.9, true, 20}, {0.015, false, 0.01},
    };
    ViewFixture f;
    f.Show(400, 300);
    for (const SCase& c : cases) {
        f.view.SetScale(c.from, false, false);
        f.host.received.clear();
        c.in ? f.view.ZoomIn() : f.view.ZoomOut();
        EXPECT_DOUBLE_EQ(f.view.GetScale(), c.to) << c.from << c.in;
        const bool changed = c.to != c.from;
        ASSERT_EQ(f.host.received.empty(), !changed) << c.from;
        if (changed) {
            EXPECT_EQ(f.host.received.back().code, KSPIPWnd::MsgZoomChanged);
            EXPECT_EQ(f.host.received.back().params.Value1, c.to);
            EXPECT_EQ(f.host.received.back().params.Wnd, &f.view);
        }
    }
}

TEST(KSPIPWndGeometry, ZoomInFromFitStartsAtTheFitZoomAndLeavesFit) {
    ViewFixture f(270, 600);
    f.Show(1000, 1000);
    // min(270 / 1000, 600 / 1000) = 0.27, which is between table entries, so the step goes to 0.3.
    ASSERT_DOUBLE_EQ(f.view.GetScale(), 0.27);
    f.view.ZoomIn();
    EXPECT_DOUBLE_EQ(f.view.GetScale(), 0.3);
    EXPECT_FALSE(f.view.GetFitToWindow());
}

TEST(KSPIPWndGeometry, ScrollPosClampsToTheEdgeAndKeepsTheOtherAxis) {
    ViewFixture f;
    f.Show(4000, 3000);
    f.view.SetScale(2.0, false, false);
    f.view.ScrollPos(-1, 1000, false, false);
    ASSERT_EQ(f.view.RenderOrigin().y, 500);
    f.host.received.clear();
    f.view.ScrollPos(100000, -1, true, false);
    // Zoom 2 shows 800 / 2 = 400 image columns, so x ends at 4000 - 400 = 3600; the -1 keeps y at
    // 500.
    EXPECT_EQ(f.view.RenderOrigin(), (CPoint{3600, 500}));
    EXPECT_EQ(f.view.SourceRect(), (CRect{3600, 500, 4000, 800}));
    ASSERT_EQ(f.host.Codes(), std::vector<uint32_t>{KSPIPWnd::MsgScrolled});
    // The message carries the position asked for, not the clamped one.
    EXPECT_EQ(f.host.received[0].params.X, 100000);
    EXPECT_EQ(f.host.received[0].params.Y, -1);
}

TEST(KSPIPWndGeometry, ImageCoordinatesOnlyInsideTheRenderRectangle) {
    ViewFixture f;
    f.Show(400, 300);
    struct SCase {
        CPoint view;
        bool inside;
        CPoint image;
    };
    // The image covers (200, 150)-(600, 450), right and bottom excluded. A point outside comes
    // back unchanged, so the return value must be tested before the point is used as an image
    // position.
    const SCase fit[] = {
        {{199, 200}, false, {199, 200}}, {{200, 150}, true, {0, 0}},
        {{599, 449}, true, {399, 299}}, {{600, 300}, false, {600, 300}},
    };
    for (const SCase& c : fit) {
        CPoint p = c.view;
        EXPECT_EQ(f.view.MouseCoordsToImageCoord(p), c.inside) << c.view.x;
        EXPECT_EQ(p, c.image) << c.view.x;
    }
    f.view.SetScale(4.0, false, false);
    f.view.ScrollPos(400, 400, false, false);
    CPoint p{10, 10};
    ASSERT_TRUE(f.view.MouseCoordsToImageCoord(p));
    // Scrolling to 400 at zoom 4 is origin 100; 100 + 10 / 4 = 102.5 comes out as 103.
    EXPECT_EQ(p, (CPoint{103, 103}));
}

TEST(KSPIPWndGeometry, ScrollBarsFollowZoomAndOrigin) {
    ViewFixture f;
    f.view.SetScaleMode(KSPIPWnd::ScaleCentre);
    f.Show(4000, 3000);
    f.view.SetScale(0.5, false, false);
    f.view.ScrollPos(300, 200, false, false);
    // The bars take the new zoom's range with the deferred render.
    QCoreApplication::processEvents();
    QScrollBar* h = f.view.horizontalScrollBar();
    QScrollBar* v = f.view.verticalScrollBar();
    CRect view;
    f.view.GetImageRect(view);
    // 4000 x 0.5 = 2000 zoomed pixels, less what the view shows. The width is asked from the view,
    // since visible bars can take space from it.
    EXPECT_EQ(h->maximum(), 2000 - RectWidth(view));
    EXPECT_EQ(h->pageStep(), RectWidth(view));
    EXPECT_EQ(h->value(), 300);
    EXPECT_EQ(v->maximum(), 1500 - RectHeight(view));
    EXPECT_EQ(v->value(), 200);
    // The bars' own steps run through the view's scroll table.
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One step on the bar is one zoomed pixel: 301 / 0.5 = 602 in the image.
    EXPECT_EQ(f.view.RenderOrigin().x, 602);
    EXPECT_EQ(h->value(), 301);
    v->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(f.view.RenderOrigin().y, 0);
    EXPECT_EQ(v->value(), 0);
    // Fit mode and ScaleNoScrollBars take the bars away.
    for (uint32_t flags : {uint32_t(KSPIPWnd::ScaleFit), uint32_t(KSPIPWnd::ScaleNoScrollBars)}) {
        f.view.SetScaleMode(flags);
        EXPECT_EQ(h->maximum(), 0) << flags;
        EXPECT_EQ(v->maximum(), 0) << flags;
    }
}

TEST(KSPIPWndGeometry, ScrollBarActionsRunTheScrollTable) {
    struct SCase {
        uint32_t code;
        int thumb;
        int expected;
    };
    // Origin 300 at zoom 1 in an 800 x 600 view, image 2000 wide, own values (page 100).
    const SCase noBars[] = {
        {SB_LINERIGHT, 0, 301}, {SB_LINELEFT, 0, 299}, {SB_PAGERIGHT, 0, 400},
        {SB_PAGELEFT, 0, 200},  {SB_THUMBTRACK, 1111, 1111}, {SB_THUMBPOSITION, 77, 77},
        {SB_LEFT, 0, 0},        {SB_RIGHT, 0, 1200}, {SB_ENDSCROLL, 0, 300},
    };
    ViewFixture own;
    own.view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
    own.Show(2000, 1500);
    own.view.SetScale(1.0, false, false);
    for (const SCase& c : noBars) {
        KSPIPWnd& view = own.view;
        // Each action starts again from 300, so the expected values don't build on each other.
        // SB_RIGHT ends at 2000 - 800 = 1200.
        view.ScrollPos(300, 0, false, false);
        view.OnHScroll(c.code, c.thumb);
        EXPECT_EQ(view.RenderOrigin().x, c.expected) << c.code;
        EXPECT_EQ(view.RenderOrigin().y, 0) << c.code;
    }
    // With bars the page is the view's height.
    ViewFixture f;
    f.view.SetScaleMode(0);
    f.Show(2000, 1500);
    f.view.SetScale(1.0, false, false);
    f.view.ScrollPos(-1, 0, false, false);
    f.view.OnVScroll(SB_PAGEDOWN, 0);
    CRect view;
    f.view.GetImageRect(view);
    EXPECT_EQ(f.view.RenderOrigin().y, RectHeight(view));
}

TEST(KSPIPWndGeometry, WheelScrollsOrZoomsWithShift) {
    ViewFixture f;
    f.Show(4000, 3000);
    f.view.SetScale(1.0, false, false);
    // The origin need not be 0 after the zoom, so the wheel's 150 is measured from here.
    const int top = f.view.RenderOrigin().y;
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.view.viewport(), &down);
    EXPECT_EQ(f.view.RenderOrigin().y, top + 150);
    {
        // The event itself carries no modifier, so the view takes Shift from HeldKeys. One notch
        // is then one table step, 1.0 to 1.2.
        HeldKeys shift(Qt::ShiftModifier);
        QCoreApplication::sendEvent(f.view.viewport(), &down);
    }
    EXPECT_DOUBLE_EQ(f.view.GetScale(), 1.2);
}

TEST(KSPIPWndGeometry, LinkedViewsFollowScrollZoomAndFit) {
    ViewFixture a, b;
    a.Show(2000, 1500);
    b.Show(2000, 1500);
    a.view.AddLinkedWindow(&b.view);
    b.view.AddLinkedWindow(&a.view);
    a.view.EnableLinkedWindows(true);
    b.view.EnableLinkedWindows(true);
    a.view.SetScale(2.0, false, true);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(b.view.GetScale(), 2.0);
    EXPECT_FALSE(b.view.GetFitToWindow());
    const CPoint before = b.view.RenderOrigin();
    // At zoom 2 the current position is origin x 2; 200 zoomed pixels more are 100 image pixels,
    // and b moves by that difference from its own origin.
    a.view.ScrollPos(a.view.RenderOrigin().x * 2 + 200, -1, false, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.view.RenderOrigin().x, before.x + 100);
    b.view.SetFitToWindow(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(a.view.GetFitToWindow());
    // With Control held nothing reaches the other view.
    {
        HeldKeys control(Qt::ControlModifier);
        a.view.SetScale(4.0, true, true);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(b.view.GetFitToWindow());
}

TEST(KSPIPWndGeometry, ALinkMessageFromADestroyedViewChangesNothing) {
    ViewFixture b;
    b.Show(2000, 1500);
    b.view.SetScale(1.0, false, false);
    const CPoint before = b.view.RenderOrigin();
    {
        ViewFixture a;
        a.Show(2000, 1500);
        a.view.SetScale(3.0, false, false);
        a.view.AddLinkedWindow(&b.view);
        a.view.EnableLinkedWindows(true);
        a.view.SetFitToWindow(true);
        a.view.SetScale(3.0, true, true);
    }
    // Events are run here, after a is destroyed; whatever it left for b must not change zoom, fit
    // or origin.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(b.view.GetScale(), 1.0);
    EXPECT_FALSE(b.view.GetFitToWindow());
    EXPECT_EQ(b.view.RenderOrigin(), before);
}

TEST(KSPIPWndGeometry, LinkListKeepsOneEntryPerOtherView) {
    KSPIPWnd a, b;
    a.AddLinkedWindow(&a);
    a.AddLinkedWindow(&b);
    // Added twice and removed once: if the second add had made a second entry, b would still be
    // linked after the removal.
    a.AddLinkedWindow(&b);
    EXPECT_FALSE(a.IsLinkedWindow(&a));
    EXPECT_TRUE(a.IsLinkedWindow(&b));
    a.RemoveLinkedWindow(&b);
    EXPECT_FALSE(a.IsLinkedWindow(&b));
}

TEST(KSPIPWndGeometry, ZoomStaysAboveZeroWhateverComesIn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double zoom : {0.0, -3.0, nan, inf, -inf, 1e-300}) {
        ViewFixture f;
        f.Show(400, 300);
        f.view.SetScale(zoom, true, true);
        // A NaN fails this comparison as well; infinity passes it and is caught by the next one.
        EXPECT_GE(f.view.GetScale(), KSPIPWndMath::kMinZoom) << zoom;
        EXPECT_TRUE(std::isfinite(f.view.GetScale())) << zoom;
        f.view.ScrollPos(100, 100, true, true);
        f.Grab();
    }
    // A view without height has no fit zoom; leaving fit mode keeps a usable one.
    ViewFixture flat(800, 0);
    flat.Show(400, 300);
    // The fit ratio for the height is 0 / 300 = 0, below the minimum, and must not become the
    // zoom.
    flat.view.SetFitToWindow(false);
    EXPECT_GE(flat.view.GetScale(), KSPIPWndMath::kMinZoom);
    flat.view.ScrollPos(10, 10, true, true);
    // Without an image the sizes are 0.
    ViewFixture empty;
    empty.view.ZoomIn();
    EXPECT_GE(empty.view.GetScale(), KSPIPWndMath::kMinZoom);
    empty.view.ZoomOut();
    empty.view.SetScale(0, false, false);
    CPoint p{5, 5};
    EXPECT_FALSE(empty.view.MouseCoordsToImageCoord(p));
}

TEST(KSPIPWndMath, TruncSaturates) {
    struct SCase {
        double value;
        int32_t expected;
    };
    // Converting NaN or a double outside the range of int32_t is undefined in C++, so these cases
    // must be caught before the cast. Fractions are cut toward zero: -2.9 gives -2. 2147483646.5
    // still fits and must not saturate.
    const SCase cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::min()},
        {3e9, std::numeric_limits<int32_t>::max()},
        {-3e9, std::numeric_limits<int32_t>::min()},
        {2.9, 2},
        {-2.9, -2},
        {2147483646.5, 2147483646},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(KSPIPWndMath::Trunc(c.value), c.expected) << c.value;
}
