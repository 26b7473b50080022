/*
 * Checks drawing on an image through KSPIPDC, which paints on a surface of its own and brings the
 * result back on request. Flush(false), Update and PIP(true) bring the drawing into the image,
 * while Flush(true) and plain destruction drop it. After a flush the painter is gone, so tests
 * draw first and flush last. Images are read back as ARGB copies, which lets one check serve
 * several depths.
 */
#include "KSPIPTestSupport.h"

#include "KSPIPDC.h"
#include "PolyImagePro.h"

#include <QGuiApplication>

namespace {

// Text needs the fonts of a GUI application.
class KSPIPDCTest : public KSPIPGuiTestBase {};

// Reads the image itself through its session, not the drawing surface, so drawing that has not
// been flushed does not appear.
QImage PixelsOf(KSPIP& pip) {
    QImage argb;
    EXPECT_EQ(cGetBitmap(pip.Session(), &argb), 1);
    return argb;
}


} // namespace

TEST_F(KSPIPDCTest, AFlushedRectangleLandsInA24BitImage) {
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Load(QImage(20, 10, QImage::Format_RGB888)));
    ASSERT_TRUE(pip.Create(20, 10, 24, 0x00FFFFFF));
    {
        KSPIPDC dc(&pip, true);
        ASSERT_NE(dc.Painter(), nullptr);
        dc.Painter()->fillRect(QRect(2, 3, 4, 5), QColor(200, 10, 20));
        // Nothing reaches the image before the flush.
        EXPECT_EQ(PixelsOf(pip).pixel(3, 4), qRgb(255, 255, 255));
        dc.Flush(false);
        EXPECT_EQ(dc.Painter(), nullptr);
    }
    EXPECT_EQ(pip.BPP(), 24);
    const QImage after = PixelsOf(pip);
    EXPECT_EQ(after.pixel(3, 4), qRgb(200, 10, 20));
    // The rectangle covers x from 2 to 5 and y from 3 to 7, so x = 6 and y = 8 are the first
    // positions outside it.
    EXPECT_EQ(after.pixel(6, 4), qRgb(255, 255, 255));
    EXPECT_EQ(after.pixel(3, 8), qRgb(255, 255, 255));
}

TEST_F(KSPIPDCTest, DestructionWithoutFlushLeavesTheImage) {
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Create(8, 8, 8, 0x00808080));
    // Taken after Create, so the comparison covers whatever rounding the 8-bit image brings.
    const QImage before = PixelsOf(pip);
    {
        KSPIPDC dc(&pip, false);
        dc.Painter()->fillRect(QRect(0, 0, 8, 8), Qt::black);
        dc.TextOut(0, 0, u"x"_qs);
    }
    EXPECT_EQ(PixelsOf(pip), before);
    KSPIPDC dc(&pip, false);
    dc.Painter()->fillRect(QRect(0, 0, 8, 8), Qt::black);
    // True discards the drawing, so the pixels and the depth stay as they were.
    dc.Flush(true);
    EXPECT_EQ(PixelsOf(pip), before);
    EXPECT_EQ(pip.BPP(), 8);
}

TEST_F(KSPIPDCTest, KeepAlphaPreservesTheMaskAtEveryDepth) {
    for (int depth : {24, 32}) {
        KSPIP pip(&m_log);
        ASSERT_TRUE(pip.Create(4, 2, depth, 0));
        const QByteArray values("\x00\x40\x80\xC0\xFF\x01\x02\x03", 8);
        KSBlob mask;
        ASSERT_TRUE(mask.Create(8, reinterpret_cast<const uint8_t*>(values.constData())));
        ASSERT_TRUE(pip.SetAlphaMask(mask));
        KSPIPDC dc(&pip, true);
        // Source mode replaces alpha instead of blending, so the surface becomes opaque throughout
        // and the old mask survives only if the image keeps it.
        dc.Painter()->setCompositionMode(QPainter::CompositionMode_Source);
        dc.Painter()->fillRect(QRect(0, 0, 4, 2), QColor(1, 2, 3, 255));
        EXPECT_EQ(dc.PIP(true), &pip);
        EXPECT_EQ(MaskOf(pip), values) << depth;
        EXPECT_EQ(pip.BPP(), depth);
        // The mask value of this pixel is 0x01. Its red of 1 shows that the drawing arrived and
        // that the colour survives an almost transparent pixel.
        EXPECT_EQ(qRed(PixelsOf(pip).pixel(1, 1)), 1);
    }
}

TEST_F(KSPIPDCTest, UpdateKeepsWhatTheImageKnowsOfItsFile) {
    KSPIP pip(&m_log);
    const QString path = m_folder.Path(u"kept.png");
    ASSERT_TRUE(pip.Create(6, 6, 24, 0));
    ASSERT_TRUE(pip.Save(path, KSPIP::ePNG24));
    ASSERT_TRUE(pip.Load(path));
    KSPIPDC dc(&pip, false);
    dc.Painter()->fillRect(QRect(0, 0, 2, 2), Qt::red);
    // Update replaces the pixels, but the file name and format from loading must remain.
    dc.Update();
    EXPECT_EQ(pip.ImageInfo().fileName, path);
    EXPECT_EQ(pip.ImageInfo().format, 11);
}

TEST_F(KSPIPDCTest, DetachedOrImageLessSurfacesDrawNothing) {
    KSPIPDC detached;
    EXPECT_EQ(detached.Painter(), nullptr);
    EXPECT_FALSE(detached.TextOut(0, 0, u"a"_qs));
    EXPECT_FALSE(detached.PtVisible(0, 0));
    EXPECT_EQ(detached.PIP(true), nullptr);
    KSPIP empty(&m_log);
    // An image object without pixels cannot be attached, and the failed call must leave the
    // surface detached.
    EXPECT_FALSE(detached.Attach(&empty, true));
    EXPECT_EQ(detached.PIP(false), nullptr);
    EXPECT_FALSE(detached.Attach(nullptr, true));
}

TEST_F(KSPIPDCTest, DeviceContextCalls) {
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Create(200, 60, 24, 0x00FFFFFF));
    KSPIPDC dc(&pip, true);
    // The image is 200 x 60, so 199, 59 is its last pixel and x = 200 is already outside.
    EXPECT_TRUE(dc.PtVisible(199, 59));
    EXPECT_FALSE(dc.PtVisible(200, 0));
    // Some overlap is enough, here x from 190 to 199. A rectangle that begins at the edge or has
    // no width is not visible.
    EXPECT_TRUE(dc.RectVisible(CRect{190, 50, 400, 400}));
    EXPECT_FALSE(dc.RectVisible(CRect{200, 0, 300, 10}));
    EXPECT_FALSE(dc.RectVisible(CRect{5, 5, 5, 9}));

    CRect measured{0, 0, 10, 10};
    // DT_CALCRECT measures the text and resizes the rectangle to fit it. Its top is 0, so its
    // bottom must equal the returned height.
    const int height = dc.DrawText(u"Tavora"_qs, measured, KSPIPDC::DT_CALCRECT | KSPIPDC::DT_SINGLELINE);
    EXPECT_GT(height, 0);
    EXPECT_GT(measured.right, 10);
    EXPECT_EQ(measured.bottom, height);

    // An opaque, clipped text fills its rectangle with the background colour only.
    dc.SetBkColor(0x000000FF);
    // Right and bottom are exclusive: 29, 19 is the last pixel filled and 30, 19 keeps the white.
    // The background value 0x000000FF is red, because red is the lowest byte.
    const CRect box{10, 10, 30, 20};
    EXPECT_TRUE(dc.ExtTextOut(10, 10, KSPIPDC::ETO_OPAQUE | KSPIPDC::ETO_CLIPPED, &box, u"W"_qs));
    const CSize extent = dc.TabbedTextOut(40, 30, u"a\tb"_qs, {}, 40);
    // With no tab stops given, a tab reaches to a multiple of eight average character widths, so
    // the text is at least that wide.
    EXPECT_GE(extent.cx, 8 * QFontMetrics(dc.Painter()->font()).averageCharWidth());
    EXPECT_TRUE(dc.GrayString(0, 40, u"off"_qs));
    CRect area{100, 0, 200, 60};
    EXPECT_GT(dc.DrawTextEx(u"two words"_qs, area, KSPIPDC::DT_WORDBREAK | KSPIPDC::DT_CENTER, 4), 0);
    EXPECT_EQ(dc.Escape(1, {}), 0);
    dc.Flush(false);
    const QImage after = PixelsOf(pip);
    EXPECT_EQ(after.pixel(29, 19), qRgb(255, 0, 0));
    EXPECT_EQ(after.pixel(30, 19), qRgb(255, 255, 255));
}
