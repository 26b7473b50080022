/*
 * Checks what a KSPIPWnd view renders: when its cache is rebuilt, what lies behind transparent
 * pixels, how sharpening follows the zoom, and what the clipboard and the histogram return. Each
 * test builds its own ViewFixture, shows a generated image in it and reads back counters, pixels
 * or pipeline operations. Operations are reached through a RenderPipelineAccessor, and the scope
 * of that object matters, because the rebuild is checked after it has been destroyed.
 */
#include "KSRPOpRotate.h"
#include "KSRPOpUSM.h"
#include "KSRenderPipeline.h"
#include "ViewTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(KSPIPWndRender, ATouchedGeometryOperationRebuildsTheCacheOnce) {
    ViewFixture f;
    f.Show(300, 200);
    const uint64_t before = f.view.CacheBuilds();
    {
        KSPIPWnd::RenderPipelineAccessor access(&f.view, true);
        KSRenderPipelineOperation* rotate = access.GetOperation(KSRPOpRotate::kID, true);
        ASSERT_NE(rotate, nullptr);
        rotate->Enabled() = true;
    }
    // The accessor's destructor has run at the closing brace, so the fetch and the change of
    // Enabled() together count as a single rebuild.
    EXPECT_EQ(f.view.CacheBuilds(), before + 1);
    f.view.UpdateRenderPipeline(false);
    EXPECT_EQ(f.view.CacheBuilds(), before + 1) << "nothing changed";
    {
        KSPIPWnd::RenderPipelineAccessor access(&f.view, true);
        // Nothing is altered here; fetching with true as the second argument is enough to count as
        // a touch, hence the second rebuild.
        access.GetOperation(KSRPOpRotate::kID, true);
    }
    EXPECT_EQ(f.view.CacheBuilds(), before + 2);
    f.view.UpdateRenderPipeline(true);
    EXPECT_EQ(f.view.CacheBuilds(), before + 3) << "reset asked for";
    KSPIPWnd::RenderPipelineAccessor none(nullptr, true);
    EXPECT_EQ(none.GetOperation(KSRPOpRotate::kID, true), nullptr);
}

TEST(KSPIPWndRender, TheCheckerboardLiesOnlyUnderTransparentImages) {
    QImage clear(40, 20, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QImage opaque(40, 20, QImage::Format_RGB32);
    opaque.fill(qRgb(0, 0, 0));
    struct SCase {
        const QImage* pixels;
        bool showTransparency;
        bool checkerboard;
    };
    // Columns 0 and 10 of the top row fall in neighbouring squares, white and then grey 204. Where
    // no checkerboard is expected the two colours need only be equal, so the test does not fix the
    // background colour.
    const SCase cases[] = {{&clear, true, true}, {&clear, false, false}, {&opaque, true, false}};
    for (const SCase& c : cases) {
        ViewFixture f;
        KSPIPWnd::SConfig config = f.view.Config();
        config.ShowTransparency = c.showTransparency;
        f.view.SetConfig(config);
        f.Show(*c.pixels);
        COLORREF first = 0, second = 0;
        f.view.PIP()->GetPixelColor(QPoint(0, 0), first);
        f.view.PIP()->GetPixelColor(QPoint(10, 0), second);
        if (c.checkerboard) {
            EXPECT_EQ(first, RGB(255, 255, 255));
            EXPECT_EQ(second, RGB(204, 204, 204));
        } else {
            EXPECT_EQ(first, second) << c.showTransparency;
        }
    }
}

TEST(KSPIPWndRender, DisplaySharpeningFollowsTheZoom) {
    struct SCase {
        double zoom;
        double radius;
        int amount;
        int threshold;
    };
    // The radii fit twice the zoom held between 0.5 and 5: zoom 0.1 would give 0.2 and is raised
    // to 0.5, 1.5 gives 3, and 5.0 would give 10 and is cut to 5.
    const SCase cases[] = {{0.1, 0.5, 50, 2}, {0.5, 1.0, 100, 2}, {1.5, 3.0, 255, 10},
                           {2.0, 4.0, 255, 10}, {5.0, 5.0, 255, 10}};
    for (const SCase& c : cases) {
        ViewFixture f;
        KSPIPWnd::SConfig config = f.view.Config();
        config.DisplaySharpening = true;
        f.view.SetConfig(config);
        f.Show(400, 300);
        f.view.SetScale(c.zoom, false, false);
        f.view.UpdateRenderPipeline(false);
        KSPIPWnd::RenderPipelineAccessor access(&f.view, false);
        const auto* usm = static_cast<const KSRPOpUSM*>(access.GetOperation(KSRPOpUSM::kID, false));
        ASSERT_NE(usm, nullptr);
        EXPECT_TRUE(usm->Enabled());
        EXPECT_EQ(usm->m_radius, c.radius) << c.zoom;
        EXPECT_EQ(usm->m_amount, c.amount) << c.zoom;
        EXPECT_EQ(usm->m_threshold, c.threshold) << c.zoom;
    }
}

TEST(KSPIPWndRender, CopyToClipboardTakesTheSourcesPixels) {
    ViewFixture f;
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(f.view.CopyToClipboard(true));
    f.Show(30, 20, RGB(40, 50, 60));
    ASSERT_TRUE(f.view.CopyToClipboard(true));
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(30, 20));
    EXPECT_EQ(copied.pixel(7, 7), qRgb(40, 50, 60));
    KSPIP pasted;
    ASSERT_TRUE(pasted.PasteFromClipboard(false, false));
    EXPECT_EQ(pasted.Width(), 30);
}

TEST(KSPIPWndRender, HistogramIsCountedOnceForTheShownImage) {
    ViewFixture f;
    f.Show(30, 20, RGB(40, 50, 60));
    const KSBlob *r = nullptr, *g = nullptr, *b = nullptr, *l = nullptr;
    ASSERT_TRUE(f.view.GetHistogram(r, g, b, l));
    ASSERT_EQ(r->Size(), 256u * 4);
    uint32_t count = 0;
    // The bins are 4-byte counts, so the bin of red value 40 starts at byte 160. All 30 x 20
    // pixels share that value, so it holds 600; counting the image twice would give 1200.
    std::memcpy(&count, r->Buffer() + 40 * 4, 4);
    EXPECT_EQ(count, 600u);
}
