/*
 * Tests an image window as the child of an owner that records its notifications. Each test sets an
 * image directly or loads it through the engine, then checks the window's state and the exact
 * notifications that arrived. Since setting an image, zooming and scrolling notify too, tests
 * clear the owner's list just before the step they count.
 */
#include "PaneTestSupport.h"
#include "TQImgBaseWindow.h"
#include "TQImgEngine.h"
#include "TempFolder.h"

#include <QClipboard>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class TQImgBaseWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.resize(300, 300);
        owner.show();
        ASSERT_TRUE(window.CreateAndSubclass(&owner, &engine, 129, QRect(0, 0, 200, 200),
                                             CTQImgBaseWindow::StyleVisible));
        QApplication::processEvents();
    }
    // The order matters: members are destroyed in reverse, so the window goes before the engine it
    // uses and before its parent. A parent destroyed first would delete its child, which is a
    // member here and not a heap object.
    CNotifyOwner owner;
    CTQImgEngine engine;
    CTQImgBaseWindow window;
};

} // namespace

TEST_F(TQImgBaseWindowTest, CreateMakesAChildWithItsId) {
    EXPECT_EQ(window.parentWidget(), &owner);
    EXPECT_EQ(window.property("TQCtrlId").toUInt(), 129u);
    EXPECT_EQ(window.geometry(), QRect(0, 0, 200, 200));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Engine(), &engine);
    CTQImgBaseWindow orphan;
    // Without a parent creation reports failure.
    EXPECT_FALSE(orphan.CreateAndSubclass(nullptr, &engine, 1, QRect(), 0));
}

TEST_F(TQImgBaseWindowTest, WithTheCallbackEveryPaintNotifiesWithItsPainter) {
    window.EnableOnDrawCallback(true);
    ASSERT_TRUE(window.SetHandle(SolidImage(400, 300, qRgb(9, 9, 9))));
    window.SetZoom(100);
    owner.seen.clear();
    // repaint() paints at once, whereas update() may merge several requests, so three calls give
    // exactly three notifications.
    for (int i = 0; i < 3; ++i)
        window.viewport()->repaint();
    ASSERT_EQ(owner.seen.size(), 3u);
    for (const SSeenNotify& n : owner.seen) {
        EXPECT_EQ(n.code, CTQImgBaseWindow::NotifyDraw);
        EXPECT_TRUE(n.painter);
        EXPECT_FALSE(n.scrolled);
    }
    owner.seen.clear();
    // With the callback on, the scroll sends nothing by itself: the next paint carries the
    // scrolled flag, and the one after it no longer does.
    window.SetScrollPosition({40, 0});
    window.viewport()->repaint();
    window.viewport()->repaint();
    ASSERT_EQ(owner.seen.size(), 2u);
    EXPECT_TRUE(owner.seen[0].scrolled);
    EXPECT_FALSE(owner.seen[1].scrolled);
}

TEST_F(TQImgBaseWindowTest, WithoutTheCallbackOnlyScrollsNotify) {
    ASSERT_TRUE(window.SetHandle(SolidImage(400, 300, qRgb(9, 9, 9))));
    window.SetZoom(100);
    // Runs the paints still pending from the image and the zoom, so that they cannot add to the
    // list after it is cleared.
    QApplication::processEvents();
    owner.seen.clear();
    window.viewport()->repaint();
    EXPECT_TRUE(owner.seen.empty());
    window.SetScrollPosition({30, 20});
    ASSERT_EQ(owner.seen.size(), 2u); // one for each scroll bar that moved
    for (const SSeenNotify& n : owner.seen) {
        EXPECT_EQ(n.code, CTQImgBaseWindow::NotifyDraw);
        EXPECT_FALSE(n.painter);
        EXPECT_TRUE(n.scrolled);
    }
}

TEST_F(TQImgBaseWindowTest, LoadsThroughTheEngineAndKeepsTheImageOnFailure) {
    TempFolder folder;
    const QString path = folder.Path(u"big.png");
    ASSERT_TRUE(SolidImage(800, 600, qRgb(0, 255, 0)).save(path));
    EXPECT_FALSE(window.HasImage());
    ASSERT_TRUE(window.Load(path, 0, 32, 4));
    EXPECT_EQ(window.LastLoadResult(), 10001u);
    EXPECT_EQ(window.Bitmap().GetBitsPerPixel(), 32);
    EXPECT_EQ(window.Bitmap().GetWidth(), 800);
    const QString damaged = folder.Path(u"damaged.png");
    WriteFile(damaged, "\x89PNG\r\n\x1a\n broken");
    // A failed load changes the result code but leaves the 800 pixel wide image in place.
    EXPECT_FALSE(window.Load(damaged, 0, 32, 4));
    EXPECT_NE(window.LastLoadResult(), 10001u);
    EXPECT_EQ(window.Bitmap().GetWidth(), 800);
    window.Clear();
    EXPECT_FALSE(window.HasImage());
    EXPECT_FALSE(window.CopyToClipboard());
}

TEST_F(TQImgBaseWindowTest, ZoomFitAndClipboard) {
    ASSERT_TRUE(window.SetHandle(SolidImage(400, 300, qRgb(1, 2, 3))));
    EXPECT_TRUE(window.IsFitToWindow());
    window.SetZoom(50);
    EXPECT_EQ(window.GetZoom(), 50);
    EXPECT_FALSE(window.IsFitToWindow());
    window.FitToWindow(true);
    EXPECT_TRUE(window.IsFitToWindow());
    // 400 x 300 fits into 200 x 200 at 50 %, as 200 x 150, which leaves (200 - 150) / 2 = 25 above
    // and below.
    EXPECT_EQ(window.GetBitmapVisibleRect(), QRect(0, 25, 200, 150));
    window.SetBKColor(0x00FF0000);
    // The colour passed in has blue in its high byte and red in its low one, so 0x00FF0000 is
    // shown as blue. (5, 5) lies above the image, which starts at y = 25.
    EXPECT_EQ(Shown(window).pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
    ASSERT_TRUE(window.CopyToClipboard(15));
    // The copy has the bitmap's full size, not the fitted 200 x 150.
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(400, 300));
}

// From fit the fitted percent counts: 400 x 300 fitted into 200 x 200 shows at 50.
TEST_F(TQImgBaseWindowTest, ZoomInAndOutStepThroughTheTableFromWhatIsShown) {
    ASSERT_TRUE(window.SetHandle(SolidImage(400, 300, qRgb(1, 2, 3))));
    ASSERT_TRUE(window.IsFitToWindow());
    EXPECT_EQ(window.ShownPercent(), 50);
    // A step goes to the nearest table entry beyond the current percent, so 60 gives 75 or 50.
    // Setting 0 means fit, which counts as 50 here. At the ends, 10 and 4000, a step changes
    // nothing; values outside come back to the nearer end, 5 to 10 and 9000 to 4000.
    struct SStep {
        int from;
        bool in;
        int to;
    } steps[] = {
        {0, true, 75}, {0, false, 25}, {100, true, 150}, {100, false, 75}, {60, true, 75},
        {60, false, 50}, {4000, true, 4000}, {10, false, 10}, {5, true, 10}, {9000, false, 4000},
    };
    for (const SStep& s : steps) {
        window.SetZoom(s.from);
        // Cleared after SetZoom, so only the step itself is counted. It notifies once if the
        // percent changed and not at all otherwise.
        owner.seen.clear();
        s.in ? window.ZoomIn() : window.ZoomOut();
        EXPECT_EQ(window.GetZoom(), s.to) << s.from << (s.in ? " in" : " out");
        const bool changed = s.to != s.from;
        ASSERT_EQ(owner.seen.size(), changed ? 1u : 0u) << s.from;
        if (changed) {
            EXPECT_EQ(owner.seen[0].code, CTQImgBaseWindow::NotifyZoom);
            EXPECT_EQ(owner.seen[0].percent, s.to);
        }
    }
}

TEST_F(TQImgBaseWindowTest, ANewBitmapIsReportedToTheOwner) {
    owner.seen.clear();
    ASSERT_TRUE(window.SetHandle(SolidImage(40, 30, qRgb(1, 2, 3))));
    ASSERT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(owner.seen[0].code, CTQImgBaseWindow::NotifyBitmapChanged);
}

TEST_F(TQImgBaseWindowTest, LoadsARecordsPathReportingProgress) {
    TempFolder folder;
    CTQImgEngine::SLoadFileInfo info;
    info.Path = folder.Path(u"page.png");
    ASSERT_TRUE(SolidImage(1200, 900, qRgb(0, 0, 255)).save(info.Path));
    owner.seen.clear();
    ASSERT_TRUE(window.Load(info, 24, 1));
    EXPECT_EQ(window.LastLoadResult(), 10001u);
    EXPECT_EQ(window.Bitmap().GetWidth(), 1200);
    EXPECT_EQ(window.Bitmap().GetBitsPerPixel(), 24);
    int progress = 0;
    for (const SSeenNotify& n : owner.seen)
        progress += n.code == CTQImgBaseWindow::NotifyProgress;
    EXPECT_GT(progress, 0);
    // The change of bitmap is reported last, after the progress reports.
    EXPECT_EQ(owner.seen.back().code, CTQImgBaseWindow::NotifyBitmapChanged);
    info.Path = folder.Path(u"missing.png");
    EXPECT_FALSE(window.Load(info, 24, 1));
    EXPECT_EQ(window.Bitmap().GetWidth(), 1200);
}

// The owner's answer 0 to the first progress report stops a large load; the pane keeps
// the image it showed.
TEST_F(TQImgBaseWindowTest, AProgressAnswerOfZeroStopsTheLoad) {
    ASSERT_TRUE(window.SetHandle(SolidImage(40, 30, qRgb(1, 2, 3))));
    TempFolder folder;
    CTQImgEngine::SLoadFileInfo info;
    info.Path = folder.Path(u"large.png");
    ASSERT_TRUE(SolidImage(2400, 1800, qRgb(0, 255, 0)).save(info.Path));
    owner.progressReply = 0;
    owner.seen.clear();
    EXPECT_FALSE(window.Load(info, 24, 1));
    EXPECT_EQ(window.LastLoadResult(), 10010u);
    ASSERT_FALSE(owner.seen.empty());
    EXPECT_EQ(owner.seen[0].code, CTQImgBaseWindow::NotifyProgress);
    // One report in all: after the answer 0 neither further progress nor a changed bitmap is
    // reported.
    EXPECT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(window.Bitmap().GetWidth(), 40);
    owner.progressReply = 1;
    // The same file loads once the owner answers 1, so it was the answer that stopped the first
    // attempt, and the stop does not affect later loads.
    EXPECT_TRUE(window.Load(info, 24, 1));
    EXPECT_EQ(window.Bitmap().GetWidth(), 2400);
}
