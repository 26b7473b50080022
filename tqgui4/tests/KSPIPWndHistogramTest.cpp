/*
 * Paints the histogram gadget of a real view into a bare canvas and judges it by single pixels.
 * The fixture shows a one-colour image, so the gadget's counts and the picked colour are known
 * beforehand, and it puts the gadget at (0, 0), so gadget and canvas coordinates agree. A drawing
 * test sets the hover state, calls Update to count the image and then draws; the marker tests send
 * a mouse move before drawing. The size test needs no drawing and reads the rectangles directly.
 */
#include "KSPIPWndGadgetHistogram.h"
#include "ViewTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The view's histogram gadget at the top left, hovered or not, over a black canvas.
struct HistogramFixture : ViewFixture {
    explicit HistogramFixture(COLORREF colour = RGB(200, 100, 50)) {
        Show(64, 64, colour);
        histogram().Show(true);
        histogram().SetPosition(0, 0);
        histogram().SetSize(264, 132);
    }
    KSPIPWndGadgetHistogram& histogram() {
        return static_cast<KSPIPWndGadgetHistogram&>(*view.Gadget(KSPIPWndGadgetHistogram::kID));
    }
    // The cursor source is shared by all gadgets, so it is replaced for one tick and then put
    // back. OnTick turns the position into the hover state, which stays in the gadget afterwards.
    // (5, 5) lies inside the 264 x 132 gadget, (700, 500) far outside it.
    void Hover(bool on) {
        const QPoint global = view.viewport()->mapToGlobal(on ? QPoint(5, 5) : QPoint(700, 500));
        KSPIPWndGadget::SetCursorSource([global] { return global; });
        histogram().OnTick();
        KSPIPWndGadget::SetCursorSource({});
    }
    QImage Drawn() {
        QImage canvas(300, 200, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        histogram().Draw(&painter);
        return canvas;
    }
    // The plot's inside, in the canvas.
    QRect Plot() {
        // The height of RectHeight(p) - 9, counted from p.top + 4, ends at row p.bottom - 6. That
        // leaves out row p.bottom - 5, the base line on which curves without counts lie, so a
        // colour found here comes from a real count.
        const CRect& p = histogram().PlotRect();
        return QRect(p.left + 5, p.top + 4, RectWidth(p) - 10, RectHeight(p) - 9);
    }
};

bool Has(const QImage& image, const QRect& area, QRgb colour) {
    // bottom() and right() of a QRect are the last row and column inside it, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

} // namespace

TEST(KSPIPWndHistogram, TheFlagsChooseTheAreaAndTheCurves) {
    struct SCase {
        int32_t flags;
        bool grey, red, green, blue;
    };
    // Bit 1 stands for the grey area and bit 2 for the three colour curves, so 3 shows both.
    const SCase cases[] = {
        {3, true, true, true, true},
        {1, true, false, false, false},
        {2, false, true, true, true},
        // The first histogram drawn ends the loop.
        {0, false, true, false, false},
    };
    HistogramFixture f;
    // Without hover the gadget is blended over the black canvas, and 255 would come out near 200;
    // the exact colour matches below need the opaque state.
    f.Hover(true);
    for (const SCase& c : cases) {
        f.histogram().m_displayFlags = c.flags;
        f.histogram().Update();
        const QImage drawn = f.Drawn();
        const QRect plot = f.Plot();
        EXPECT_EQ(Has(drawn, plot, qRgb(192, 192, 192)), c.grey) << c.flags;
        EXPECT_EQ(Has(drawn, plot, qRgb(255, 0, 0)), c.red) << c.flags;
        EXPECT_EQ(Has(drawn, plot, qRgb(0, 255, 0)), c.green) << c.flags;
        EXPECT_EQ(Has(drawn, plot, qRgb(0, 0, 255)), c.blue) << c.flags;
    }
}

TEST(KSPIPWndHistogram, EmptyCountsLieOnTheBottomLine) {
    HistogramFixture f;
    // Pixels without mask are not counted.
    ASSERT_TRUE(f.view.PIP()->IncreaseBPP(32));
    // The rectangle covers the whole 64 x 64 image, so no pixel at all is left to count and the
    // largest count is 0.
    ASSERT_TRUE(f.view.PIP()->FillAlphaMask({0, 0, 64, 64}, 0));
    f.Hover(true);
    f.histogram().Update();
    EXPECT_EQ(f.histogram().Largest(), 0.0);
    const QImage drawn = f.Drawn();
    const CRect& p = f.histogram().PlotRect();
    // The area above ends at row line - 1. On the line itself the curves coincide, and blue is the
    // colour that remains visible there.
    const int line = p.bottom - 5;
    const QRect above(p.left + 5, p.top + 4, RectWidth(p) - 10, line - (p.top + 4));
    for (QRgb colour : {qRgb(192, 192, 192), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})
        EXPECT_FALSE(Has(drawn, above, colour)) << std::hex << colour;
    EXPECT_TRUE(Has(drawn, QRect(p.left + 5, line, RectWidth(p) - 10, 1), qRgb(0, 0, 255)));
}

TEST(KSPIPWndHistogram, TheMarkerFollowsThePointerOverTheImageOnly) {
    HistogramFixture f;
    f.Hover(true);
    f.histogram().Update();
    const CRect& render = f.view.RenderRect();
    const int h = KSPIPWndGadgetHistogram::LineHeight();
    // Ten pixels inside the render rectangle's corner is a point over the image, whose one colour
    // must be the picked one.
    f.histogram().OnMouseMove(render.left + 10, render.top + 10);
    ASSERT_NE(f.histogram().Marker(), -1);
    EXPECT_EQ(f.histogram().PickedColor(), RGB(200, 100, 50));
    QImage drawn = f.Drawn();
    // The swatch is a square of side h at (4, 4), so this reads its centre.
    EXPECT_EQ(drawn.pixel(4 + h / 2, 4 + h / 2), qRgb(200, 100, 50)) << "swatch";
    EXPECT_TRUE(Has(drawn, QRect(f.histogram().Marker(), f.Plot().top(), 1, 5), qRgb(255, 0, 0)));
    f.histogram().OnMouseMove(render.left - 5, render.top + 10);
    EXPECT_EQ(f.histogram().Marker(), -1);
    drawn = f.Drawn();
    EXPECT_EQ(drawn.pixel(4 + h / 2, 4 + h / 2), qRgb(32, 32, 32)) << "no swatch";
}

TEST(KSPIPWndHistogram, SizesHaveAFloorAndAtMostHalfTheWidthInHeight) {
    struct SCase {
        QSize asked, given;
    };
    // The width floor is 264 and the height floor 50. The height limit is taken from the width
    // given, not the one asked: 600 x 450 becomes 600 x 300, while 100 x 75 keeps 75, which is
    // below 264 / 2 = 132.
    const SCase cases[] = {
        {{100, 75}, {264, 75}},
        {{600, 450}, {600, 300}},
        {{10, 10}, {264, 50}},
    };
    HistogramFixture f;
    for (const SCase& c : cases) {
        f.histogram().SetSize(c.asked.width(), c.asked.height());
        const CRect& r = f.histogram().Rect();
        EXPECT_EQ(QSize(RectWidth(r), RectHeight(r)), c.given) << c.asked.width();
        const CRect& p = f.histogram().PlotRect();
        EXPECT_EQ(p.top, r.top + KSPIPWndGadgetHistogram::LineHeight() + 4);
        EXPECT_EQ(p.right, r.right - 4);
    }
    // A 480-pixel view asks for 100 x 75.
    ViewFixture small(480, 400);
    small.Show(100, 100);
    small.view.SetShowHistogram(KSPIPWnd::GadgetTopLeft);
    const CRect r = static_cast<KSPIPWndGadgetHistogram&>(*small.view.Gadget(101)).Rect();
    EXPECT_EQ(QSize(RectWidth(r), RectHeight(r)), QSize(264, 75));
}

TEST(KSPIPWndHistogram, OpaqueWhileHoveredAndHalfTransparentOtherwise) {
    struct SCase {
        bool hovered;
        int frame;       // the light frame, 192, at the top left
        int background;  // the gadget's background, 32
    };
    // Unhovered, the gadget is drawn with opacity 200 of 255 over black: 192 becomes 150 and 32
    // becomes 25. The tolerance of 1 below absorbs rounding in the blend.
    const SCase cases[] = {{true, 192, 32}, {false, 192 * 200 / 255, 32 * 200 / 255}};
    HistogramFixture f;
    f.histogram().Update();
    for (const SCase& c : cases) {
        f.Hover(c.hovered);
        const QImage drawn = f.Drawn();
        // Over black the black shadow changes nothing.
        EXPECT_NEAR(qRed(drawn.pixel(0, 0)), c.frame, 1) << c.hovered;
        EXPECT_NEAR(qRed(drawn.pixel(3, 60)), c.background, 1) << c.hovered;
    }
}

TEST(KSPIPWndHistogram, TheValuesAreWrittenBesideTheSwatch) {
    HistogramFixture f(RGB(255, 255, 255));
    f.Hover(true);
    f.histogram().Update();
    const CRect& render = f.view.RenderRect();
    f.histogram().OnMouseMove(render.left + 1, render.top + 1);
    const QImage drawn = f.Drawn();
    const int h = KSPIPWndGadgetHistogram::LineHeight();
    int text = 0;
    // Counts bright pixels right of the swatch in the first text line. The background is 32, so
    // anything above 100 belongs to the writing; this shows that text is there, not what it says.
    for (int y = 4; y < 4 + h; ++y)
        for (int x = 4 + h + 4; x < 260; ++x)
            text += qRed(drawn.pixel(x, y)) > 100;
    EXPECT_GT(text, 20);
}
