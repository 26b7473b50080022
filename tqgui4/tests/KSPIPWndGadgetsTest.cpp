/*
 * Tests the navigator, histogram and text overlay that a view draws over its image. Messages go
 * straight to a gadget's HandleMessage in global coordinates, and timer work is run by calling
 * OnTick, with cursor and buttons supplied by HeldCursor and HeldKeys instead of the real devices.
 * Results are read from rectangles, the view's origin, pixels of a grabbed picture, and counters
 * that tell a reused thumbnail or shadow from a rebuilt one.
 */
#include "KSPIPWndGadgetHistogram.h"
#include "KSPIPWndGadgetNavigator.h"
#include "KSPIPWndGadgetTextOverlay.h"
#include "ViewTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The cursor where a test puts it, in the view's coordinates, for as long as it lives.
class HeldCursor {
public:
    // The point is mapped once and captured by value, so a view moved later is not followed. The
    // source is set on the class, not on one gadget, and the destructor clears it without
    // restoring an earlier one: two of these must not overlap.
    HeldCursor(KSPIPWnd& view, QPoint at) {
        const QPoint global = view.viewport()->mapToGlobal(at);
        KSPIPWndGadget::SetCursorSource([global] { return global; });
    }
    ~HeldCursor() { KSPIPWndGadget::SetCursorSource({}); }
};

// Fills in the message and the point alone; pt is in global coordinates, as in a Win32 MSG.
MSG MouseMessage(KSPIPWnd& view, uint32_t message, QPoint at) {
    MSG msg;
    msg.message = message;
    msg.pt = CPoint::FromQPoint(view.viewport()->mapToGlobal(at));
    return msg;
}

// An unchecked cast on a dereferenced lookup: the id has to name an existing gadget of this class.
KSPIPWndGadgetNavigator& Navigator(KSPIPWnd& view) {
    return static_cast<KSPIPWndGadgetNavigator&>(*view.Gadget(KSPIPWndGadgetNavigator::kID));
}

KSPIPWndGadgetTextOverlay& Overlay(KSPIPWnd& view) {
    return static_cast<KSPIPWndGadgetTextOverlay&>(*view.Gadget(KSPIPWndGadgetTextOverlay::kID));
}

QPoint Centre(const CRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A view at zoom 1 on an image whose left half is red and right half blue, scrolled to the
// top left, so that the view shows red only.
struct ZoomedFixture : ViewFixture {
    // The order counts: zoom and scroll come after Show, and the layout last, so the gadgets are
    // placed for the final view. At zoom 1 even a 1700-pixel view ends before column 2000, where
    // blue begins.
    explicit ZoomedFixture(int width = 800, int height = 600) : ViewFixture(width, height) {
        view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
        view.SetShowNavigator(KSPIPWnd::GadgetBottomRight);
        QImage halves(4000, 3000, QImage::Format_RGB32);
        halves.fill(qRgb(255, 0, 0));
        // The painter is a temporary and ends with this statement, before the image is handed on.
        QPainter(&halves).fillRect(2000, 0, 2000, 3000, QColor(0, 0, 255));
        Show(halves);
        view.SetScale(1.0, false, false);
        view.ScrollPos(0, 0, false, false);
        view.LayoutGadgets(false);
    }
};

} // namespace

TEST(KSPIPWndGadgets, TheViewMakesThreeHiddenGadgets) {
    KSPIPWnd view;
    for (uint32_t id : {100u, 101u, 102u}) {
        ASSERT_NE(view.Gadget(id), nullptr) << id;
        EXPECT_FALSE(view.Gadget(id)->IsVisible()) << id;
    }
    EXPECT_NE(dynamic_cast<KSPIPWndGadgetNavigator*>(view.Gadget(100)), nullptr);
    EXPECT_NE(dynamic_cast<KSPIPWndGadgetHistogram*>(view.Gadget(101)), nullptr);
    EXPECT_NE(dynamic_cast<KSPIPWndGadgetTextOverlay*>(view.Gadget(102)), nullptr);
}

TEST(KSPIPWndGadgets, AHiddenGadgetAnswersFalseAndDrawsNothing) {
    ZoomedFixture f;
    for (uint32_t id : {100u, 101u, 102u}) {
        KSPIPWndGadget& g = *f.view.Gadget(id);
        g.SetPosition(10, 10);
        g.SetSize(300, 200);
        // Hidden after it got a place and size, so the point lies inside its rectangle and the
        // false answer comes from being hidden. The rectangle also fits the canvas, so drawing
        // would change pixels.
        g.Show(false);
        const QPoint inside = Centre(g.GetRect());
        for (uint32_t message : {uint32_t(WM_LBUTTONDOWN), uint32_t(WM_RBUTTONUP),
                                 uint32_t(WM_MOUSEMOVE), uint32_t(WM_MOUSEWHEEL)})
            EXPECT_FALSE(g.HandleMessage(MouseMessage(f.view, message, inside))) << id;
        QImage canvas(400, 300, QImage::Format_RGB32);
        canvas.fill(qRgb(1, 2, 3));
        const QImage before = canvas;
        QPainter painter(&canvas);
        g.Draw(&painter);
        painter.end();
        EXPECT_EQ(canvas, before) << id;
    }
}

TEST(KSPIPWndGadgets, AClickOnTheNavigatorBringsThatPointToTheCentre) {
    struct SCase {
        double fx, fy;        // where on the navigator, as a share of its size
        QPoint imageCentre;   // the image point expected at the view's centre
        int tolerance;
    };
    ZoomedFixture f;
    KSPIPWndGadgetNavigator& nav = Navigator(f.view);
    ASSERT_TRUE(nav.IsVisible());
    CRect view;
    f.view.GetImageRect(view);
    const int halfW = RectWidth(view) / 2, halfH = RectHeight(view) / 2;
    // A click at the top left corner asks for origin (-400, -300) in an 800 x 600 view, which is
    // raised to (0, 0) and puts (400, 300) at the centre. The third case aims at about image point
    // (200, 60), still too near the edge. The middle needs a tolerance, since one navigator pixel
    // covers several image pixels.
    const SCase cases[] = {
        {0.5, 0.5, {2000, 1500}, 40},
        // Near the top left the origin is raised to 0.
        {0.0, 0.0, {halfW, halfH}, 0},
        {0.05, 0.02, {halfW, halfH}, 0},
    };
    for (const SCase& c : cases) {
        const CRect& r = nav.Rect();
        const QPoint at(r.left + int(c.fx * RectWidth(r)), r.top + int(c.fy * RectHeight(r)));
        EXPECT_TRUE(nav.HandleMessage(MouseMessage(f.view, WM_LBUTTONDOWN, at)));
        // Ends the drag that the press began, so the next case starts with a fresh press.
        nav.HandleMessage(MouseMessage(f.view, WM_LBUTTONUP, at));
        const CPoint& origin = f.view.RenderOrigin();
        EXPECT_NEAR(origin.x + halfW, c.imageCentre.x(), c.tolerance) << c.fx;
        EXPECT_NEAR(origin.y + halfH, c.imageCentre.y(), c.tolerance) << c.fy;
    }
}

TEST(KSPIPWndGadgets, ADragReleasedOutsideTheViewEndsOnTheNextTick) {
    ZoomedFixture f;
    KSPIPWndGadgetNavigator& nav = Navigator(f.view);
    nav.HandleMessage(MouseMessage(f.view, WM_LBUTTONDOWN, Centre(nav.Rect())));
    ASSERT_TRUE(nav.Dragging());
    {
        HeldKeys held(Qt::NoModifier, Qt::LeftButton);
        nav.OnTick();
        EXPECT_TRUE(nav.Dragging());
    }
    // The button goes up somewhere else: the gadget never hears of it but on its tick.
    HeldKeys held(Qt::NoModifier, Qt::NoButton);
    nav.OnTick();
    EXPECT_FALSE(nav.Dragging());
}

TEST(KSPIPWndGadgets, TheNavigatorIsOpaqueAndRedFramedWhileHovered) {
    struct SCase {
        bool hovered;
        QRgb thumbnail;  // a pixel of the thumbnail's blue half, over the view's red
        QRgb frame;      // the frame left of the thumbnail
    };
    // Without the cursor over it the thumbnail is blended: 96 of 255 parts blue over the view's
    // red leave 255 - 96 = 159 red. Hovered, it covers the red completely.
    const SCase cases[] = {
        {false, qRgb(159, 0, 96), qRgb(220, 220, 220)},
        {true, qRgb(0, 0, 255), qRgb(192, 0, 0)},
    };
    ZoomedFixture f;
    KSPIPWndGadgetNavigator& nav = Navigator(f.view);
    const CRect r = nav.Rect();
    for (const SCase& c : cases) {
        HeldCursor cursor(f.view, c.hovered ? Centre(r) : QPoint(1, 1));
        // Hover is brought up to date by the tick, so it has to run after the cursor is placed and
        // before the grab.
        nav.OnTick();
        ASSERT_EQ(nav.Hover(), c.hovered);
        const QImage frame = f.Grab();
        // Three quarters across and down is in the blue half and away from the top left fifth,
        // which is the part in view.
        const QRgb blue = frame.pixel(r.left + RectWidth(r) * 3 / 4, r.top + RectHeight(r) * 3 / 4);
        EXPECT_NEAR(qRed(blue), qRed(c.thumbnail), 2) << c.hovered;
        EXPECT_NEAR(qBlue(blue), qBlue(c.thumbnail), 2) << c.hovered;
        EXPECT_EQ(frame.pixel(r.left - 1, r.top + 5), c.frame) << c.hovered;
    }
}

TEST(KSPIPWndGadgets, TheThumbnailIsMadeOncePerImage) {
    ZoomedFixture f;
    KSPIPWndGadgetNavigator& nav = Navigator(f.view);
    f.Grab();
    // Read after a first grab, so a thumbnail built on first drawing is already counted.
    const uint64_t builds = nav.ThumbnailBuilds();
    f.Grab();
    f.view.ScrollPos(500, 500, false, false);
    f.Grab();
    EXPECT_EQ(nav.ThumbnailBuilds(), builds);
    // Same size as the image before, so the extra build can't come from a change of dimensions.
    f.Show(4000, 3000, RGB(1, 2, 3));
    f.view.SetScale(1.0, false, false);
    f.view.LayoutGadgets(false);
    f.Grab();
    EXPECT_EQ(nav.ThumbnailBuilds(), builds + 1);
}

TEST(KSPIPWndGadgets, ShadowsAreKeptWhileTheSizeStaysAndMadeAgainAfterAResize) {
    // The navigator hovered, which casts its shadow, and the histogram: both change size
    // with the view's width.
    auto shown = [](ZoomedFixture& f) {
        f.view.SetShowHistogram(KSPIPWnd::GadgetBottomLeft);
        KSPIPWndGadgetNavigator& nav = Navigator(f.view);
        HeldCursor cursor(f.view, Centre(nav.Rect()));
        nav.OnTick();
        EXPECT_TRUE(nav.Hover());
        // The cursor stays held until the grab is done, because locals are destroyed after the
        // return value is made.
        return f.Grab();
    };
    ZoomedFixture f;
    const KSPIPWndGadget& nav = *f.view.Gadget(KSPIPWndGadgetNavigator::kID);
    const KSPIPWndGadget& histogram = *f.view.Gadget(KSPIPWndGadgetHistogram::kID);
    shown(f);
    EXPECT_EQ(nav.ShadowBuilds(), 1u);
    EXPECT_EQ(histogram.ShadowBuilds(), 1u);
    f.view.ScrollPos(300, 200, true, false);
    f.view.SetScale(1.0, false, false);
    shown(f);
    EXPECT_EQ(nav.ShadowBuilds(), 1u) << "a scroll and a layout at one size";
    EXPECT_EQ(histogram.ShadowBuilds(), 1u);
    f.view.ScrollPos(0, 0, false, false);
    f.host.resize(1700, 1000);
    f.view.resize(1700, 1000);
    QCoreApplication::processEvents();
    const QImage resized = shown(f);
    EXPECT_EQ(nav.ShadowBuilds(), 2u);
    EXPECT_EQ(histogram.ShadowBuilds(), 2u);
    // What a view made at the new size shows, shadows included.
    ZoomedFixture fresh(1700, 1000);
    // Pixel equality with a view created at 1700 x 1000 shows that no shadow of the old size was
    // stretched or left behind.
    const QImage expected = shown(fresh);
    ASSERT_EQ(resized.size(), expected.size());
    EXPECT_TRUE(resized == expected);
}

TEST(KSPIPWndGadgets, HiddenGadgetsMakeNoShadow) {
    ViewFixture f;
    f.Show(400, 300);
    // No gadget was switched on here, so zooming, scrolling and drawing must leave both counters
    // at 0.
    f.view.ZoomIn();
    f.view.ScrollPos(10, 10, true, false);
    f.Grab();
    for (uint32_t id : {KSPIPWndGadgetNavigator::kID, KSPIPWndGadgetHistogram::kID})
        EXPECT_EQ(f.view.Gadget(id)->ShadowBuilds(), 0u) << id;
}

TEST(KSPIPWndGadgets, AClickOnTheNavigatorOfAVeryWideImageIsSafe) {
    for (QSize size : {QSize(10000, 10), QSize(10, 10000)}) {
        ViewFixture f;
        f.view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
        f.view.SetShowNavigator(KSPIPWnd::GadgetBottomRight);
        f.Show(size.width(), size.height());
        f.view.SetScale(1.0, false, false);
        f.view.LayoutGadgets(false);
        KSPIPWndGadgetNavigator& nav = Navigator(f.view);
        ASSERT_TRUE(nav.IsVisible());
        // Scaled in proportion, the short side would vanish: with 10000 drawn as 200 pixels, 10
        // would become 0.2. Both sides are held to at least one pixel, so the click below has
        // something to hit.
        EXPECT_GE(RectWidth(nav.Rect()), 1);
        EXPECT_GE(RectHeight(nav.Rect()), 1);
        nav.HandleMessage(MouseMessage(f.view, WM_LBUTTONDOWN, QPoint(nav.Rect().left, nav.Rect().top)));
        nav.HandleMessage(MouseMessage(f.view, WM_LBUTTONUP, QPoint(nav.Rect().left, nav.Rect().top)));
        f.Grab();
    }
}

TEST(KSPIPWndGadgets, AnEmptyOverlayShowsTheDefaultTextAndGrowsToIt) {
    ViewFixture f;
    f.Show(400, 300, RGB(0, 0, 0));
    KSPIPWndGadgetTextOverlay& overlay = Overlay(f.view);
    f.view.SetShowTextOverlay(true);
    ASSERT_TRUE(overlay.Text().isEmpty());
    const QImage frame = f.Grab();
    const CRect r = overlay.GetRect();
    EXPECT_GT(RectHeight(r), 40);
    // White at half opacity over black is about 127, above the limit of 90, while the black image
    // stays at 0.
    int bright = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            bright += qGreen(frame.pixel(x, y)) > 90;
    EXPECT_GT(bright, 50) << "the default text in white at half opacity";
}

TEST(KSPIPWndGadgets, TheOverlayTakesTheHeightOfItsText) {
    ViewFixture f;
    f.Show(400, 300);
    f.view.SetShowTextOverlay(true);
    KSPIPWndGadgetTextOverlay& overlay = Overlay(f.view);
    f.view.SetTextOverlayText(u"<p>one</p>"_qs);
    // Read without a grab in between: setting the text must lay out the overlay at once.
    const int one = RectHeight(overlay.GetRect());
    f.view.SetTextOverlayText(u"<p>one</p><p>two</p><p>three</p>"_qs);
    const int three = RectHeight(overlay.GetRect());
    EXPECT_GT(one, 12);
    EXPECT_GT(three, one);
    EXPECT_EQ(overlay.GetRect().top, f.view.RenderRect().top);
    EXPECT_EQ(RectWidth(overlay.GetRect()), RectWidth(f.view.RenderRect()));
}

TEST(KSPIPWndGadgets, TheOverlayTakesItsLookFromTheConfiguration) {
    ViewFixture f;
    // Fields of one type get different values, so two of them swapped on the way to the gadget
    // would be noticed.
    KSPIPWnd::SConfig config = f.view.Config();
    config.TextOverlayColor = RGB(1, 2, 3);
    config.TextOverlayBkColor = RGB(4, 5, 6);
    config.TextOverlayBkOpacity = 7;
    config.TextOverlayOpacity = 8;
    config.TextOverlayMargins = {1, 2, 3, 4};
    f.view.SetConfig(config);
    const KSPIPWndGadgetTextOverlay& overlay = Overlay(f.view);
    EXPECT_EQ(overlay.m_textColor, RGB(1, 2, 3));
    EXPECT_EQ(overlay.m_bkColor, RGB(4, 5, 6));
    EXPECT_EQ(overlay.m_bkOpacity, 7);
    EXPECT_EQ(overlay.m_opacity, 8);
    EXPECT_EQ(overlay.m_margins, (CRect{1, 2, 3, 4}));
}

TEST(KSPIPWndGadgets, NoTickRunsAfterTheViewIsGone) {
    {
        ZoomedFixture f;
        f.Grab();
    }
    // Timers of destroyed gadgets and bars would fire here.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    // Reaching this point is the whole check; a timer firing into a destroyed gadget would most
    // likely crash before it.
    SUCCEED();
}
