/*
 * Grabs frames from the view and compares them pixel by pixel with what zoom, scroll position and
 * configuration call for. Small patterned images make a shifted, repeated or skipped pixel
 * visible, and a counter of remade display copies tells whether a repaint reused its pixels. Tests
 * that need a fixed zoom first choose the mode without scroll bars, then show the image, set the
 * scale and scroll. Gadget placement, messages to and from gadgets, and shadows are checked with
 * recording gadgets.
 */
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>

namespace {

// Whether every pixel of the frame inside r has colour in and every other one out.
bool SplitsAt(const QImage& frame, const QRect& r, QRgb in, QRgb out) {
    // The top byte of an RGB32 pixel carries no colour, so it is set before comparing; in and out
    // must therefore be opaque colours. An empty r contains no point, and then the whole frame
    // must be out.
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if ((frame.pixel(x, y) | 0xFF000000u) != (r.contains(x, y) ? in : out))
                return false;
    return true;
}

// A 24-bit image whose neighbouring pixels all differ.
QImage BgrPattern(int width, int height) {
    QImage pattern(width, height, QImage::Format_BGR888);
    // One step to the right changes red by 5 and one step down changes green by 3, both modulo
    // 256. A row or column taken from next to the right one thus always shows a wrong colour.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pattern.setPixel(x, y, qRgb((x * 5) % 256, (y * 3) % 256, (x + y) % 256));
    return pattern;
}

} // namespace

TEST(KSPIPWndPaint, AFittedImageShowsInsideTheBackground) {
    ViewFixture f;
    const COLORREF colour = RGB(10, 200, 30);
    f.Show(400, 300, colour);
    ASSERT_EQ(f.view.GetScaleMode(), 27u);
    const QImage frame = f.Grab();
    ASSERT_EQ(frame.size(), QSize(800, 600));
    // The image is smaller than the 800 x 600 view and is not enlarged: margins of 200 and 150
    // remain around it.
    EXPECT_TRUE(SplitsAt(frame, QRect(200, 150, 400, 300), RgbOf(colour),
                         RgbOf(f.view.Config().BkColor)));
}

TEST(KSPIPWndPaint, GridLinesEveryCellAtZoomOne) {
    ViewFixture f;
    const COLORREF colour = RGB(10, 20, 30);
    // An image of the view's own size gives zoom 1 with no margins, so view and image coordinates
    // are the same.
    f.Show(800, 600, colour);
    f.view.ShowGrid(true);
    const QImage frame = f.Grab();
    const QRgb grid = RgbOf(f.view.Config().GridColor);
    // Row 50 lies halfway between two horizontal grid lines, so just the vertical ones cross it,
    // at 0, 100 and so on to 700. Column 50 serves the same way below.
    for (int x = 0; x < 800; ++x)
        EXPECT_EQ(frame.pixel(x, 50), x % 100 == 0 ? grid : RgbOf(colour)) << x;
    for (int y = 0; y < 600; ++y)
        EXPECT_EQ(frame.pixel(50, y), y % 100 == 0 ? grid : RgbOf(colour)) << y;
}

TEST(KSPIPWndPaint, EnlargedPixelsAreBlocks) {
    ViewFixture f;
    f.view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
    QImage pixels(2, 2, QImage::Format_RGB32);
    const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int i = 0; i < 4; ++i)
        pixels.setPixel(i % 2, i / 2, colours[i]);
    f.Show(pixels);
    f.view.SetScale(4.0, false, false);
    ASSERT_EQ(f.view.RenderRect(), (CRect{0, 0, 8, 8}));
    const QImage frame = f.Grab();
    const QRgb bk = RgbOf(f.view.Config().BkColor);
    // Ten by ten takes in two rows and columns beyond the 8 x 8 image. At (5, 2) the index is 2 /
    // 4 * 2 + 5 / 4 = 1, the green pixel at the upper right.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(frame.pixel(x, y), x < 8 && y < 8 ? colours[y / 4 * 2 + x / 4] : bk)
                << x << "," << y;
}

TEST(KSPIPWndPaint, HintDarkensABandOfFourHundredPixels) {
    ViewFixture f;
    f.Show(800, 600, RGB(200, 200, 200));
    f.view.ShowHint(u"&nbsp;"_qs, KSPIPWnd::HintCentre, 10000);
    const QImage frame = f.Grab();
    const int y = 300;
    // The band covers columns 200 to 599, so these are its outer neighbours and the view's edges.
    for (int x : {0, 199, 600, 799})
        EXPECT_EQ(frame.pixel(x, y), qRgb(200, 200, 200)) << x;
    // The first, middle and last column of the band. Half of 200 is 100, with a tolerance of 2 for
    // rounding in the blend.
    for (int x : {200, 400, 599}) {
        EXPECT_NEAR(qRed(frame.pixel(x, y)), 100, 2) << x;
        EXPECT_NEAR(qBlue(frame.pixel(x, y)), 100, 2) << x;
    }
    f.view.HideHint();
    EXPECT_EQ(f.Grab().pixel(400, y), qRgb(200, 200, 200));
}

TEST(KSPIPWndPaint, StoredConfigurationIsHeldToDrawableValues) {
    ViewFixture f;
    f.Show(800, 600, RGB(10, 20, 30));
    // The values are extremes that a stored configuration could hold. Scale 0 is raised to 1 and
    // the loupe size is cut to 800. With the largest cell size, the grid has its lines at 0 and no
    // further one inside the view.
    KSPIPWnd::SConfig config;
    config.LoupeScale = 0;
    config.LoupeSize = 0x7FFFFFFF;
    config.GridSize = {0x7FFFFFFF, 0x7FFFFFFF};
    config.ShowGrid = true;
    f.view.SetConfig(config);
    EXPECT_EQ(f.view.Config().LoupeScale, 1.0);
    EXPECT_EQ(f.view.Config().LoupeSize, 800);
    const QImage frame = f.Grab();
    const QRgb grid = RgbOf(config.GridColor);
    EXPECT_EQ(frame.pixel(0, 300), grid);
    EXPECT_EQ(frame.pixel(300, 0), grid);
    EXPECT_EQ(frame.pixel(300, 300), qRgb(10, 20, 30));
}

TEST(KSPIPWndPaint, RepaintsCopyPixelsUntilZoomOrImageChange) {
    ViewFixture f;
    f.view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
    f.Show(3000, 2000);
    f.view.SetScale(0.5, false, false);
    f.Grab();
    // Taken after the first grab, which made the first copy, so the checks below count just what
    // later paints add. At zoom 0.5 the image is 1500 x 1000, larger than the view both ways,
    // which leaves room to scroll.
    const uint64_t made = f.view.DisplayCopy().Remakes();
    // The first scroll leaves the visible part and brings in the margins ...
    f.view.ScrollPos(200, 100, false, false);
    f.Grab();
    EXPECT_EQ(f.view.DisplayCopy().Remakes(), made + 1);
    // ... within which later scrolls only copy.
    f.view.ScrollPos(500, 300, false, false);
    f.Grab();
    EXPECT_EQ(f.view.DisplayCopy().Remakes(), made + 1);
    // Below zoom 1: from zoom 1 up a raster target keeps no copy.
    f.view.SetScale(0.25, false, false);
    f.Grab();
    EXPECT_EQ(f.view.DisplayCopy().Remakes(), made + 2);
    // The new image has the old one's size and differs in colour alone, so a copy kept on the
    // strength of its size would show up in this pixel.
    f.Show(3000, 2000, RGB(1, 2, 3));
    EXPECT_EQ(f.Grab().pixel(10, 10), qRgb(1, 2, 3));
}

TEST(KSPIPWndPaint, AScrolledCopyShowsWhatAFreshPaintShows) {
    QImage pattern(1200, 800, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
    // Blocks, pixel for pixel and exact halves: the copy kept over scrolls and a copy made
    // for the final place give the same frame.
    for (double zoom : {3.0, 1.0, 0.5}) {
        ViewFixture scrolled(400, 300), fresh(400, 300);
        // Both views start from the same image, zoom and origin, and end at the same place; they
        // differ just in the paints between.
        for (ViewFixture* f : {&scrolled, &fresh}) {
            f->view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
            f->Show(pattern);
            f->view.SetScale(zoom, false, false);
            f->view.ScrollPos(0, 0, false, false);
        }
        scrolled.Grab();
        // A grab at (0, 0), one at (20, 10) and the last at (61, 37) make this view carry its copy
        // across two scrolls. The other view is painted once, at the final place.
        scrolled.view.ScrollPos(20, 10, false, false);
        scrolled.Grab();
        scrolled.view.ScrollPos(61, 37, false, false);
        fresh.view.ScrollPos(61, 37, false, false);
        EXPECT_EQ(scrolled.Grab(), fresh.Grab()) << zoom;
    }
}

TEST(KSPIPWndPaint, EveryRowOfANewZoomShowsItsOwnImageRow) {
    // A new zoom is drawn in bands of rows; each row must show the image row under it,
    // also the first row of a band, which cannot copy the row before it.
    const QImage pattern = BgrPattern(600, 400);
    // Pixel for pixel also from an odd column over an odd width: rows are converted four
    // pixels at a time, the rest one by one.
    struct SCase {
        int zoom, width, scroll;
    };
    // Width 403 leaves three pixels after 100 groups of four, and scroll 7 starts at an odd
    // column. The 600 x 400 pattern is larger than the visible part in all three cases, so the
    // scroll positions are reachable.
    for (const SCase c : {SCase{1, 400, 0}, SCase{1, 403, 7}, SCase{3, 400, 0}}) {
        ViewFixture f(c.width, 300);
        f.view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
        f.Show(pattern);
        f.view.SetScale(c.zoom, false, false);
        f.view.ScrollPos(c.scroll, c.scroll, false, false);
        const QImage frame = f.Grab();
        const CRect render = f.view.RenderRect();
        int wrong = 0;
        // The integer division maps a block of view pixels to one image pixel: at zoom 3 without
        // scroll, columns 3 to 5 all show image column 1. Mismatches are counted, so a fault gives
        // one message instead of thousands.
        for (int y = render.top; y < render.bottom; ++y)
            for (int x = render.left; x < render.right; ++x)
                wrong += frame.pixel(x, y) != pattern.pixel((x - render.left + c.scroll) / c.zoom,
                                                            (y - render.top + c.scroll) / c.zoom);
        EXPECT_EQ(wrong, 0) << c.zoom << " from " << c.scroll;
    }
}

TEST(KSPIPWndPaint, StraightAndKeptCopiesShowTheSame) {
    // From zoom 1 up a raster target gets the zoomed pixels written straight into it; any
    // other target, here a recording, gets a kept copy drawn. A partial paint of a shifted
    // target writes inside its region alone.
    const QImage pattern = BgrPattern(700, 500);
    struct SCase {
        double zoom;
        int scroll;
    };
    for (const SCase c : {SCase{1, 0}, SCase{1, 33}, SCase{3, 0}, SCase{2.5, 71}}) {
        ViewFixture f(401, 301);
        f.view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
        f.Show(pattern);
        f.view.SetScale(c.zoom, false, false);
        f.view.ScrollPos(c.scroll, c.scroll, false, false);
        // Read before any paint of this view, so the two raster paints below must leave it
        // unchanged and the recording must raise it by exactly one.
        const uint64_t made = f.view.DisplayCopy().Remakes();
        const QImage frame = f.Grab();
        const QPoint shift(13, 7);
        const QRect region(50, 40, 120, 90);
        // The target is 20 pixels larger than the frame each way and filled with magenta, which
        // makes any write outside the region visible.
        QImage part(frame.size() + QSize(20, 20), QImage::Format_RGB32);
        part.fill(Qt::magenta);
        f.view.viewport()->render(&part, shift, QRegion(region));
        // The region's corner lands on the shift.
        const QRect placed(shift, region.size());
        int wrong = 0;
        // Undoes the shift to find the frame's pixel: (20, 10) in the target corresponds to (20 -
        // 13 + 50, 10 - 7 + 40) = (57, 43) in the frame.
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                wrong +=
                    part.pixel(x, y) != (placed.contains(x, y)
                                             ? frame.pixel(QPoint(x, y) - shift + region.topLeft())
                                             : QColor(Qt::magenta).rgb());
        EXPECT_EQ(wrong, 0) << c.zoom << " from " << c.scroll;
        EXPECT_EQ(f.view.DisplayCopy().Remakes(), made);
        // A QPicture records drawing calls and offers no pixels to write into, so the view has to
        // draw from a copy.
        QPicture recording;
        f.view.viewport()->render(&recording);
        EXPECT_EQ(f.view.DisplayCopy().Remakes(), made + 1);
        QImage played(frame.size(), QImage::Format_RGB32);
        played.fill(Qt::black);
        QPainter painter(&played);
        recording.play(&painter);
        // Painting on the image must be finished before it is compared.
        painter.end();
        EXPECT_EQ(played, frame) << c.zoom << " from " << c.scroll;
    }
}

TEST(KSPIPWndPaint, ClearKeepsTheSizeAndResetUnloads) {
    ViewFixture f;
    f.Show(400, 300, RGB(1, 2, 3));
    // Clear paints the image over with the background colour but keeps it loaded at 400 x 300,
    // unlike Reset further down.
    f.view.Clear();
    ASSERT_TRUE(f.view.PIP()->HasImage());
    EXPECT_EQ(f.view.PIP()->Width(), 400);
    COLORREF c = 0;
    ASSERT_TRUE(f.view.PIP()->GetPixelColor(QPoint(5, 5), c));
    EXPECT_EQ(c, f.view.Config().BkColor);
    f.view.Reset();
    EXPECT_FALSE(f.view.PIP()->HasImage());
    // With an empty rectangle the inner colour 0 is never used: the whole frame must show the
    // background.
    EXPECT_TRUE(SplitsAt(f.Grab(), QRect(), 0, RgbOf(f.view.Config().BkColor)));
}

TEST(KSPIPWndPaint, GadgetsArePlacedByTheirCorners) {
    ViewFixture f(480, 360);
    // Pointers to gadgets the view owns, indexed by id - 100: the navigator, the histogram and the
    // text overlay. They are valid as long as the view keeps the gadgets.
    RecordingGadget* gadgets[3];
    for (uint32_t id : {100u, 101u, 102u}) {
        auto g = std::make_unique<RecordingGadget>(&f.view, id);
        gadgets[id - 100] = g.get();
        f.view.AddGadget(std::move(g));
    }
    f.view.SetShowNavigator(KSPIPWnd::GadgetBottomRight);
    f.view.SetShowHistogram(KSPIPWnd::GadgetBottomLeft);
    f.Show(4000, 3000);
    EXPECT_FALSE(gadgets[0]->IsVisible()) << "whole image visible";
    EXPECT_TRUE(gadgets[1]->IsVisible());
    // The 100 x 75 gadget stands 16 pixels in from the left and the bottom of the 480 x 360 view:
    // 360 - 16 = 344 and 344 - 75 = 269.
    EXPECT_EQ(gadgets[1]->rect, (CRect{16, 269, 116, 344}));
    EXPECT_FALSE(gadgets[2]->IsVisible());
    EXPECT_GE(gadgets[0]->updates, 1);
    f.view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
    // At zoom 1 the 4000 x 3000 image exceeds the view, which gives the navigator something to
    // show.
    f.view.SetScale(1.0, false, false);
    f.view.LayoutGadgets(false);
    ASSERT_TRUE(gadgets[0]->IsVisible());
    // 96 x 72 reduced to the image's 4:3, at the bottom right.
    EXPECT_EQ(gadgets[0]->rect, (CRect{368, 272, 464, 344}));
    f.view.SetShowHistogram(KSPIPWnd::GadgetHidden);
    EXPECT_FALSE(gadgets[1]->IsVisible());
    // Earlier paints may already have counted, so the checks compare with the counts just before
    // one more grab.
    const int drawn[2] = {gadgets[0]->draws, gadgets[1]->draws};
    f.Grab();
    EXPECT_EQ(gadgets[0]->draws, drawn[0] + 1);
    EXPECT_EQ(gadgets[1]->draws, drawn[1]);
}

TEST(KSPIPWndPaint, AHiddenGadgetTakesNoMessage) {
    ViewFixture f;
    RecordingGadget gadget(&f.view, 105);
    gadget.rect = {0, 0, 800, 600};
    MSG msg;
    msg.message = WM_LBUTTONDOWN;
    // Messages carry global positions, so the view point (10, 10), inside the gadget's rectangle,
    // is converted first.
    msg.pt = CPoint::FromQPoint(f.view.viewport()->mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(gadget.HandleMessage(msg));
    gadget.Show(true);
    EXPECT_TRUE(gadget.HandleMessage(msg));
    msg.message = WM_MOUSEMOVE;
    // Even a visible gadget under the pointer does not claim a plain mouse move, so the result is
    // false here too.
    EXPECT_FALSE(gadget.HandleMessage(msg));
}

TEST(KSPIPWndPaint, TheNavigatorScrollsTheView) {
    ViewFixture f;
    f.view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
    f.Show(4000, 3000);
    f.view.SetScale(1.0, false, false);
    // The id 100 is what makes the view accept the scroll request; the same message from id 101 is
    // ignored below.
    RecordingGadget navigator(&f.view, 100);
    KSPIPWndGadget::SGadgetMsg msg;
    msg.Code = KSPIPWndGadget::kCodeScroll;
    msg.X = 1000;
    msg.Y = 500;
    navigator.SendToView(msg);
    EXPECT_EQ(f.view.RenderOrigin(), (CPoint{1000, 500}));
    RecordingGadget other(&f.view, 101);
    // X is changed so that an accepted message would move the origin; repeating 1000 could not
    // show the difference.
    msg.X = 0;
    other.SendToView(msg);
    EXPECT_EQ(f.view.RenderOrigin(), (CPoint{1000, 500}));
}

// Loading, zooming and scrolling would each have something to report, but there is no parent to
// receive it. The main point is that the calls run through; the scale check confirms that the view
// still holds a usable zoom.
TEST(KSPIPWndPaint, AViewWithoutParentSendsNothing) {
    KSPIPWnd view;
    view.resize(300, 200);
    KSPIP image;
    image.Create(100, 100, 24, RGB(1, 1, 1));
    view.LoadImage(&image, false);
    view.ZoomIn();
    view.ScrollPos(5, 5, true, true);
    EXPECT_GT(view.GetScale(), 0.0);
}

TEST(KSPIPWndPaint, ReducedViewsAverageEveryPixel) {
    // Single-pixel black and white checks: any pixel left out would show as a darker or
    // lighter spot.
    QImage checks(1201, 801, QImage::Format_RGB32);
    // Half the pixels are 255 and half 0, so a true average is 127.5. Taking single pixels instead
    // would give 0 or 255.
    for (int y = 0; y < checks.height(); ++y)
        for (int x = 0; x < checks.width(); ++x)
            checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ViewFixture f;
    f.view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
    f.Show(checks);
    // At 0.5 and 0.25 a view pixel covers whole image pixels, 2 x 2 and 4 x 4. At 0.17 and 0.06 it
    // covers a fraction more, about 5.9 and 16.7 a side, so the weights at the borders count too.
    for (double zoom : {0.5, 0.25, 0.17, 0.06}) {
        f.view.SetScale(zoom, false, false);
        f.view.ScrollPos(0, 0, false, false);
        const QImage frame = f.Grab();
        const CRect r = f.view.RenderRect();
        // Two pixels at each edge are left out, where the image ends. Steps of 7 keep the number
        // of samples low; at zoom 0.06 the image is still about 72 x 48, which gives 10 x 7 of
        // them.
        for (int y = r.top + 2; y < r.bottom - 2; y += 7)
            for (int x = r.left + 2; x < r.right - 2; x += 7)
                ASSERT_NEAR(qGreen(frame.pixel(x, y)), 128, 8) << zoom << " at " << x << "," << y;
    }
}

TEST(KSPIPWndPaint, TheTextOverlayShowsWithItsSwitch) {
    ViewFixture f;
    auto overlay = std::make_unique<RecordingGadget>(&f.view, 102);
    overlay->rect = {0, 0, 10, 40};
    RecordingGadget* g = overlay.get();
    f.view.AddGadget(std::move(overlay));
    f.Show(400, 300);
    EXPECT_FALSE(g->IsVisible());
    f.view.SetShowTextOverlay(true);
    ASSERT_TRUE(g->IsVisible());
    // At the render rectangle's top left, its width, its own height.
    EXPECT_EQ(g->rect, (CRect{200, 150, 600, 190}));
}

TEST(KSPIPWndPaint, AShadowIsOpaqueUnderItsAreaAndFadesOutside) {
    ViewFixture f;
    RecordingGadget gadget(&f.view, 100);
    KSPIP shadow;
    gadget.CreateShadow(10, 10, 110, 60, 6, 8, shadow);
    // The area is 100 x 50, and the shadow image is 32 larger each way to leave room for the
    // fading edge.
    ASSERT_EQ(shadow.Width(), 132);
    ASSERT_EQ(shadow.Height(), 82);
    // Starts as a value other than black, so that the black found below must have been written by
    // the call.
    COLORREF c = 1;
    ASSERT_TRUE(shadow.GetPixelColor(QPoint(50, 30), c));
    EXPECT_EQ(c, RGB(0, 0, 0));
    KSBlob mask;
    ASSERT_TRUE(shadow.GetAlphaMask(mask));
    ASSERT_EQ(mask.Size(), 132u * 82u);
    // The mask has one byte per pixel, row after row without padding, so this is column 56 of row
    // 33.
    EXPECT_GT(mask.Buffer()[33 * 132 + 56], 200) << "inside the moved area";
    EXPECT_LT(mask.Buffer()[0], 30) << "far corner";
}

TEST(KSPIPWndPaint, TheWidgetsPenAndFontDoNotReachThePicture) {
    // The view draws straight onto the widget's painter, which starts with the widget's
    // pen and font: grid, crop frame, gadgets and hint set their own.
    auto shown = [](bool styled) {
        // Everything that draws with a pen or font is switched on below, in the same way for both
        // calls. If one of them relied on the painter's initial state, the red pen colours or the
        // 40-point font would change the styled frame.
        auto f = std::make_unique<ViewFixture>(480, 360, false);
        if (styled) {
            QPalette palette = f->view.viewport()->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            palette.setColor(QPalette::Text, Qt::red);
            palette.setColor(QPalette::Base, Qt::yellow);
            f->view.viewport()->setPalette(palette);
            QFont font = f->view.viewport()->font();
            font.setPointSize(40);
            f->view.viewport()->setFont(font);
        }
        f->view.SetShowNavigator(KSPIPWnd::GadgetBottomRight);
        f->view.SetShowHistogram(KSPIPWnd::GadgetBottomLeft);
        f->view.SetScaleMode(KSPIPWnd::ScaleNoScrollBars);
        f->Show(4000, 3000);
        f->view.SetScale(1.0, false, false);
        f->view.ShowGrid(true);
        f->view.SetTool(KSPIPWnd::ToolCrop);
        f->view.ShowHint(u"Some <b>hint</b>"_qs, KSPIPWnd::HintCentre, 10000);
        return f->Grab();
    };
    // Away from the navigator, whose frame shows the hover.
    KSPIPWndGadget::SetCursorSource([] { return QPoint(-10000, -10000); });
    const QImage plain = shown(false);
    EXPECT_TRUE(shown(true) == plain);
    // The cursor source is shared by all gadgets and outlives this test, so it is reset for the
    // tests that follow.
    KSPIPWndGadget::SetCursorSource({});
}
