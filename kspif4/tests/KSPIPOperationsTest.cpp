#include "KSColor.h"
#include "KSPIP.h"
#include "KSPIPPixelIterator.h"
#include "KSRenderTestSupport.h"
#include "PPPITint.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

KSBlob Samples(KSPIP& image) {
    KSBlob samples;
    EXPECT_TRUE(image.GetImage16(samples));
    return samples;
}

bool Same(const KSBlob& a, const KSBlob& b) {
    return a.Size() == b.Size() && std::equal(a.Buffer(), a.Buffer() + a.Size(), b.Buffer());
}

COLORREF PixelOf(const KSPIP& image, int x, int y) {
    COLORREF colour = 0xFFFFFFFF;
    EXPECT_TRUE(image.GetPixelColor(QPoint(x, y), colour));
    return colour;
}

KSBlob MaskOf(KSPIP& image) {
    KSBlob mask;
    image.GetAlphaMask(mask);
    return mask;
}

} // namespace

TEST(KSPIPGeometry, EdgeCasesOfTheOperations) {
    KSPIP image = Pattern(101, 75);
    ASSERT_TRUE(image.Resize(50.0, KSPIP::eBilinear, false));
    EXPECT_EQ(image.Width(), 50);
    EXPECT_EQ(image.Height(), 37);

    KSPIP plain = Pattern(40, 30);
    ASSERT_TRUE(plain.Rotate(90, false));
    EXPECT_EQ(plain.Width(), 30);
    EXPECT_TRUE(MaskOf(plain).Size() == 0);

    KSPIP turned = Pattern(40, 30);
    ASSERT_TRUE(turned.Rotate(10, true));
    EXPECT_TRUE(turned.ImageInfo().preMultipliedAlpha);
    const KSBlob mask = MaskOf(turned);
    ASSERT_EQ(mask.Size(), uint32_t(turned.Width() * turned.Height()));
    const int w = turned.Width(), h = turned.Height();
    for (int corner : {0, w - 1, (h - 1) * w, h * w - 1})
        EXPECT_EQ(mask.Buffer()[corner], 0) << corner;
    EXPECT_EQ(mask.Buffer()[(h / 2) * w + w / 2], 255);

    KSPIP canvas;
    canvas.Create(4, 2, 24, RGB(255, 255, 255));
    ASSERT_TRUE(canvas.CanvasSize(8, 6, KSPIP::eCanvasCentre, RGB(0, 0, 255)));
    EXPECT_EQ(PixelOf(canvas, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(canvas, 2, 2), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(canvas, 5, 3), RGB(255, 255, 255));
    // Smaller with anchor 1 keeps the centre.
    ASSERT_TRUE(canvas.CanvasSize(4, 2, KSPIP::eCanvasCentre, RGB(0, 255, 0)));
    EXPECT_EQ(canvas.Width(), 4);
    EXPECT_EQ(PixelOf(canvas, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(canvas, 3, 1), RGB(255, 255, 255));
    EXPECT_FALSE(canvas.CanvasSize(-1, 2, KSPIP::eCanvasTopLeft, 0));
    EXPECT_FALSE(canvas.CanvasSize(2, -1, KSPIP::eCanvasTopLeft, 0));

    KSPIP target;
    target.Create(100, 100, 24, RGB(0, 0, 0));
    const KSPIP piece = Pattern(10, 10);
    QPoint at(95, 0);
    ASSERT_TRUE(target.Copy(piece, CRect{0, 0, 10, 10}, at));
    EXPECT_EQ(target.Width(), 105);
    EXPECT_EQ(target.Height(), 100);
    EXPECT_EQ(PixelOf(target, 95, 0), PixelOf(piece, 0, 0));
    EXPECT_FALSE(target.Copy(piece, CRect{3, 0, 3, 10}, at));
    EXPECT_FALSE(target.HasImage());

    KSPIP slices;
    KSPIP out;
    slices.Create(48, 4, 24, 0);
    EXPECT_FALSE(slices.GetSlice(3, 16, out));
    EXPECT_EQ(slices.GetLastError(), KSPIP::eErrOutOfRange);
    slices.Create(50, 4, 24, 0);
    ASSERT_TRUE(slices.GetSlice(3, 16, out));
    EXPECT_EQ(out.Width(), 2);
}

TEST(KSPIPGeometry, FlipReversesTheRowsAndTwoFlipsRestore) {
    KSPIP image = Pattern(5, 3);
    const KSBlob before = Samples(image);
    const COLORREF topLeft = PixelOf(image, 0, 0);
    ASSERT_TRUE(image.Flip());
    EXPECT_EQ(PixelOf(image, 0, 2), topLeft);
    EXPECT_NE(PixelOf(image, 4, 2), topLeft);
    ASSERT_TRUE(image.Flip());
    EXPECT_TRUE(Same(Samples(image), before));
}

TEST(KSPIPGeometry, BlendAtZeroKeepsAndMultiplyAtFullKeepsOnWhiteBlackensOnBlack) {
    KSPIP image = Pattern(2, 1);
    const KSBlob before = Samples(image);
    KSPIP other;
    other.Create(2, 1, 24, RGB(255, 255, 255));
    ASSERT_TRUE(image.Blend(other, KSPIP::eBlendMultiply, 0));
    EXPECT_TRUE(Same(Samples(image), before));
    ASSERT_TRUE(image.Blend(other, KSPIP::eBlendMultiply, 100));
    EXPECT_TRUE(Same(Samples(image), before));
    other.Create(2, 1, 24, RGB(0, 0, 0));
    ASSERT_TRUE(image.Blend(other, KSPIP::eBlendMultiply, 100));
    EXPECT_EQ(PixelOf(image, 1, 0), RGB(0, 0, 0));
    KSPIP small;
    small.Create(1, 1, 24, 0);
    EXPECT_FALSE(image.Blend(small, KSPIP::eBlendMultiply, 50));
}

TEST(KSPIPGeometry, NeutralAdjustmentsAndGreyScaleInARectangle) {
    KSPIP none;
    EXPECT_TRUE(none.AdjustHSV(0, 0, 0)); // no library call: there is not even an image
    EXPECT_FALSE(none.AdjustHSV(10, 0, 0));
    for (int bpp : {24, 48}) {
        KSPIP image = Pattern(12, 8, bpp);
        ASSERT_TRUE(image.SetOpRect(CRect{2, 2, 6, 5}, 0));
        const KSBlob before = Samples(image);
        ASSERT_TRUE(image.GrayScale());
        EXPECT_EQ(image.BPP(), bpp);
        const KSBlob after = Samples(image);
        const int bytes = bpp / 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= 2 && x < 6 && y >= 2 && y < 5;
                const bool same = std::equal(after.Buffer() + (y * 12 + x) * bytes,
                                             after.Buffer() + (y * 12 + x + 1) * bytes,
                                             before.Buffer() + (y * 12 + x) * bytes);
                EXPECT_EQ(same, !inside) << x << "," << y << " at " << bpp;
            }
    }
}

TEST(KSPIPMask, EdgeCasesOfTheMaskOperations) {
    KSPIP image = Pattern(6, 4);
    ASSERT_TRUE(image.FillAlphaMask(uint8_t(77)));
    EXPECT_TRUE(image.SetAlphaMask(KSBlob()));
    EXPECT_EQ(MaskOf(image).Buffer()[0], 77);

    KSPIP bare = Pattern(6, 4);
    ASSERT_TRUE(bare.FillAlphaMask(CRect{4, 2, 10, 10}, 200));
    const KSBlob filled = MaskOf(bare);
    ASSERT_EQ(filled.Size(), 24u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(filled.Buffer()[y * 6 + x], x >= 4 && y >= 2 ? 200 : 0) << x << "," << y;

    ASSERT_TRUE(bare.InvertAlphaMask());
    EXPECT_EQ(MaskOf(bare).Buffer()[0], 255);
    ASSERT_TRUE(bare.InvertAlphaMask());
    EXPECT_TRUE(Same(MaskOf(bare), filled));

    KSPIP deep = Pattern(6, 4, 32);
    KSPIP grey;
    ASSERT_TRUE(deep.GetAlphaMask(grey));
    EXPECT_EQ(grey.BPP(), 8);
    EXPECT_TRUE(grey.IsGray());

    KSPIP keyed;
    keyed.Create(4, 1, 24, 0);
    const uint8_t keys[] = {0, 0, 255, 0, 20, 240, 0, 0, 239, 10, 10, 250}; // B,G,R
    KSBlob samples;
    samples.Create(sizeof keys, keys);
    ASSERT_TRUE(keyed.SetImage16(samples, 4, 1, 24));
    keyed.FillAlphaMaskFromColor(RGB(250, 10, 10), 10);
    const KSBlob key = MaskOf(keyed);
    ASSERT_EQ(key.Size(), 4u);
    EXPECT_EQ(key.Buffer()[0], 0);
    EXPECT_EQ(key.Buffer()[1], 0);
    EXPECT_EQ(key.Buffer()[2], 255);
    EXPECT_EQ(key.Buffer()[3], 0);

    KSPIP shape;
    shape.Create(400, 300, 24, RGB(10, 20, 30));
    KSPIP shadow;
    ASSERT_TRUE(shape.CreateAlphaSoftShadow(shadow, RGB(0, 0, 0), -1));
    EXPECT_EQ(shadow.Width(), 430);
    EXPECT_EQ(shadow.Height(), 330);
    EXPECT_TRUE(shadow.ImageInfo().preMultipliedAlpha);
    EXPECT_GT(MaskOf(shadow).Buffer()[165 * 430 + 215], 200); // under the shape
    EXPECT_LT(MaskOf(shadow).Buffer()[0], 50);                // far outside it

    KSBlob wrong;
    wrong.Create(10, nullptr);
    EXPECT_FALSE(image.SetImage16(wrong, 2, 2, 32));
}

TEST(KSPIPMask, HistogramLeavesOutTransparentPixels) {
    KSPIP image;
    image.Create(4, 1, 24, RGB(10, 20, 30));
    KSBlob red, green, blue, lum;
    ASSERT_TRUE(image.GetImageHistogram(red, green, blue, &lum));
    auto count = [](const KSBlob& b, int v) {
        return reinterpret_cast<const uint32_t*>(b.Buffer())[v];
    };
    EXPECT_EQ(count(red, 10), 4u);
    ASSERT_TRUE(image.FillAlphaMask(CRect{0, 0, 1, 1}, 0));
    ASSERT_TRUE(image.GetImageHistogram(red, green, blue, &lum));
    EXPECT_EQ(count(red, 10), 3u);
    EXPECT_EQ(count(blue, 30), 3u);
}

TEST(KSPIPDraw, PixelColourAndDrawing) {
    KSPIP image;
    image.Create(2, 2, 24, RGB(200, 100, 50));
    EXPECT_EQ(PixelOf(image, 0, 0), RGB(200, 100, 50));
    for (int bpp : {32, 48}) {
        KSPIP deep = image;
        ASSERT_TRUE(deep.IncreaseBPP(uint8_t(bpp)));
        EXPECT_EQ(PixelOf(deep, 1, 1), RGB(200, 100, 50)) << bpp;
    }

    QImage canvas(4, 4, QImage::Format_RGB32);
    for (int opacity : {300, -5}) {
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        ASSERT_TRUE(image.AlphaBlend(&painter, 0, 0, opacity, true));
        painter.end();
        EXPECT_EQ(canvas.pixel(1, 1), opacity > 0 ? qRgb(200, 100, 50) : qRgb(0, 0, 0)) << opacity;
    }
    KSPIP grey = image;
    grey.GrayScale();
    ASSERT_EQ(grey.BPP(), 8);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    ASSERT_TRUE(grey.AlphaBlend(&painter, 0, 0, 0, true)); // below 24 bits: opaque
    painter.end();
    EXPECT_NE(canvas.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(KSPIPColour, HsvConversions) {
    double h, s, v;
    KSColor::RGBtoHSV(1, 1, 1, h, s, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 1);
    KSColor::RGBtoHSV(0, 0, 1, h, s, v);
    EXPECT_EQ(h, 240);
    KSColor::RGBtoHSV(1, 0, 0.5, h, s, v);
    EXPECT_EQ(h, 330);
    double r, g, b;
    KSColor::HSVtoRGB(360, 1, 1, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 1);
}

namespace {

// Stops at a chosen row and records what it saw.
class CStopAt : public KSPIPPixelIterator {
public:
    CStopAt(KSPIP* image, int stop) : KSPIPPixelIterator(image), m_stop(stop) {}
    bool ProcessRow(int row, int, int, RGBTRIPLE*) override { return ++m_rows, row != m_stop; }
    void EndIter(bool failed) override { m_ended = failed ? 1 : 0; }
    int m_stop;
    int m_rows = 0;
    int m_ended = -1;
};

} // namespace

TEST(KSPIPIterator, TintStrengthsRectangleAndStops) {
    const struct {
        int16_t strength;
        int16_t like;
    } strengths[] = {{150, 100}, {-20, 0}};
    for (const auto& c : strengths) {
        KSPIP a = Pattern(6, 4), b = Pattern(6, 4);
        ASSERT_TRUE(a.Tint(RGB(200, 50, 50), c.strength));
        ASSERT_TRUE(b.Tint(RGB(200, 50, 50), c.like));
        EXPECT_TRUE(Same(Samples(a), Samples(b))) << c.strength;
    }
    KSPIP grey = Pattern(6, 4);
    ASSERT_TRUE(grey.Tint(RGB(200, 50, 50), 0));
    const KSBlob samples = Samples(grey);
    for (uint32_t i = 0; i < samples.Size(); i += 3)
        EXPECT_TRUE(samples.Buffer()[i] == samples.Buffer()[i + 1] &&
                    samples.Buffer()[i] == samples.Buffer()[i + 2]);

    for (int bpp : {24, 48}) {
        KSPIP image = Pattern(10, 8, bpp);
        const KSBlob before = Samples(image);
        ASSERT_TRUE(image.SetOpRect(CRect{2, 3, 5, 6}, 0));
        ASSERT_TRUE(image.Tint(RGB(0, 0, 255), 100));
        const KSBlob after = Samples(image);
        const int bytes = bpp / 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                if (!(x >= 2 && x < 5 && y >= 3 && y < 6)) {
                    EXPECT_TRUE(std::equal(after.Buffer() + (y * 10 + x) * bytes,
                                           after.Buffer() + (y * 10 + x + 1) * bytes,
                                           before.Buffer() + (y * 10 + x) * bytes))
                        << x << "," << y;
                }
    }

    KSPIP image = Pattern(4, 10);
    CStopAt stop(&image, 5);
    EXPECT_FALSE(stop.ProcessPixels());
    EXPECT_EQ(stop.m_rows, 6);
    EXPECT_EQ(stop.m_ended, 1);

    KSPIP eight = Pattern(4, 4);
    eight.GrayScale();
    ASSERT_EQ(eight.BPP(), 8);
    CStopAt walk(&eight, -1);
    EXPECT_TRUE(walk.ProcessPixels());
    EXPECT_EQ(eight.BPP(), 24);
    EXPECT_EQ(walk.m_ended, 0);
}

TEST(KSPIPGeometry, RegionCopiesCutHardOrSoftEdgesAndCrop) {
    KSPIP source;
    source.Create(20, 10, 24, RGB(200, 200, 200));
    const QRegion region(QRect(5, 2, 6, 4));

    source.SetBackgroundColor(RGB(0, 0, 255)); // a copy takes the source's background colour
    KSPIP hard;
    ASSERT_TRUE(hard.Copy(source, &region, false, false, 0));
    EXPECT_EQ(hard.Width(), 20);
    EXPECT_EQ(PixelOf(hard, 6, 3), RGB(200, 200, 200));
    EXPECT_EQ(PixelOf(hard, 0, 0), RGB(0, 0, 255));

    KSPIP soft;
    ASSERT_TRUE(soft.Copy(source, &region, true, true, 2));
    EXPECT_EQ(soft.Width(), 6);
    EXPECT_EQ(soft.Height(), 4);
    const KSBlob mask = MaskOf(soft);
    ASSERT_EQ(mask.Size(), 24u);
    EXPECT_LT(mask.Buffer()[0], mask.Buffer()[2 * 6 + 3]); // graded toward the edge

    // Odd-even filling leaves the inner square of a doubly wound outline out.
    const QPoint outline[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                              {3, 3}, {7, 3},  {7, 7},   {3, 7},  {3, 3}};
    KSPIP holed;
    ASSERT_TRUE(holed.Copy(source, outline, int(std::size(outline)), false, true, 0));
    const KSBlob holes = MaskOf(holed);
    EXPECT_EQ(holes.Buffer()[1 * 20 + 1], 255);
    EXPECT_EQ(holes.Buffer()[5 * 20 + 5], 0);
    EXPECT_FALSE(holed.Copy(source, outline, 0, false, true, 0));
    EXPECT_FALSE(holed.Copy(source, static_cast<const QRegion*>(nullptr), false, true, 0));
}

TEST(KSPIPGeometry, MergeAndFillKeepTheMask) {
    KSPIP image;
    image.Create(4, 4, 24, RGB(0, 0, 0));
    ASSERT_TRUE(image.FillAlphaMask(CRect{0, 0, 1, 1}, 9));
    ASSERT_TRUE(image.Fill(RGB(10, 200, 30)));
    EXPECT_EQ(PixelOf(image, 3, 3), RGB(10, 200, 30));
    EXPECT_EQ(MaskOf(image).Buffer()[0], 9);

    KSPIP patch;
    patch.Create(2, 2, 24, RGB(255, 255, 255));
    QPoint at(1, 1);
    ASSERT_TRUE(image.Merge(patch, CRect{0, 0, 2, 2}, at, 255, 0));
    EXPECT_EQ(PixelOf(image, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(image, 3, 3), RGB(10, 200, 30));

    // A merge larger than the image first puts it on a 32-bit black canvas.
    KSPIP wide;
    wide.Create(6, 2, 24, RGB(255, 255, 255));
    ASSERT_TRUE(image.Merge(wide, CRect{0, 0, 6, 2}, 255, 0));
    EXPECT_EQ(image.Width(), 6);
    EXPECT_EQ(image.BPP(), 32);
}

TEST(KSPIPIterator, ThirtyTwoBitRowsKeepTheirAlpha) {
    KSPIP image = Pattern(5, 3, 32);
    ASSERT_TRUE(image.FillAlphaMask(CRect{0, 0, 5, 3}, 123));
    ASSERT_TRUE(image.Tint(RGB(0, 255, 0), 100));
    EXPECT_EQ(image.BPP(), 32);
    const KSBlob mask = MaskOf(image);
    ASSERT_EQ(mask.Size(), 15u);
    EXPECT_TRUE(std::all_of(mask.Buffer(), mask.Buffer() + 15, [](uint8_t v) { return v == 123; }));
}
