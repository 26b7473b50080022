/*
 * Drives the crop tool with synthetic mouse events and reads the frame back as four corners in
 * image pixels, with 0 at the top left and 2 at the bottom right. CropFixture puts an image at a
 * known place, so a drag's result can be worked out by hand. Other tests follow an applied frame
 * into the pipeline's crop operation and the rendered size, and check how the dimming overlay is
 * drawn and reused.
 */
#include "KSPIPWndCrop.h"
#include "KSRPOpCrop.h"
#include "KSRenderPipeline.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A 300 x 200 image shown 1:1 at (250, 200)-(550, 400) under the crop tool: image point
// (x, y) is view point (250 + x, 200 + y).
struct CropFixture : ViewFixture {
    // An 800 x 600 view centres the image: (800 - 300) / 2 = 250 and (600 - 200) / 2 = 200. With
    // the tool set after Show, the frame starts out on the whole image.
    CropFixture() {
        Show(300, 200);
        view.SetTool(KSPIPWnd::ToolCrop);
    }
    KSPIPWndCrop& Crop() { return *view.CropWnd(); }
    KSRPOpCrop& Operation() {
        return *static_cast<KSRPOpCrop*>(view.Pipeline()->GetOperation(KSRPOpCrop::kID));
    }
    void DoubleClick(QPoint at) {
        SendMouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, at, Qt::LeftButton);
    }
};

CPoint Corner(KSPIPWndCrop& crop, int i) {
    return crop.GetCorners()[size_t(i)];
}

TEST(KSPIPWndCrop, OnlyADoubleClickInsideAppliesTheFrame) {
    struct SCase {
        QPoint at;
        bool applied;
    };
    // Outside the image, on the frame's corner handle, and in the middle. The corner lies on the
    // frame, yet a double-click there must not apply it.
    const SCase cases[] = {{{100, 100}, false}, {{250, 200}, false}, {{400, 300}, true}};
    for (const SCase& c : cases) {
        CropFixture f;
        // Drops what the setup sent, so that the codes come from the double-click alone.
        f.host.received.clear();
        f.DoubleClick(c.at);
        const std::vector<uint32_t> codes = f.host.Codes();
        const bool sent = std::find(codes.begin(), codes.end(), uint32_t(KSPIPWnd::MsgCropApplied)) != codes.end();
        EXPECT_EQ(sent, c.applied) << c.at.x();
        EXPECT_EQ(f.view.GetTool(), c.applied ? KSPIPWnd::ToolHand : KSPIPWnd::ToolCrop);
        EXPECT_EQ(f.Operation().Enabled(), c.applied);
        if (c.applied) {
            EXPECT_EQ(f.Operation().m_corners[2], QPoint(300, 200));
            CRect rect;
            EXPECT_TRUE(f.view.GetCropRect(rect));
        }
    }
}

TEST(KSPIPWndCrop, HandlesResizeMoveAndTurnTheFrame) {
    struct SCase {
        const char* what;
        bool aspectLock;
        std::vector<std::pair<QPoint, QPoint>> drags;
        CPoint topLeft, bottomRight;
    };
    // Locked corner: 50 up takes the height from 200 to 150, and 300:200 then gives a width of
    // 225. Move: the first drag leaves a 225 x 150 frame at (75, 50); shifting it by (-100, -100)
    // would reach (-25, -50), so it stops at (0, 0) with its size kept.
    const SCase cases[] = {
        // The bottom-right corner under aspect lock follows the vertical movement only.
        {"locked corner", true, {{{550, 400}, {550, 350}}}, {0, 0}, {225, 150}},
        {"free corner", false, {{{550, 400}, {550, 350}}}, {0, 0}, {300, 150}},
        // Shrunk from the top left, then moved up and left past the image's edge.
        {"move", false, {{{250, 200}, {325, 250}}, {{400, 320}, {300, 220}}}, {0, 0}, {225, 150}},
        {"edge", false, {{{550, 300}, {475, 300}}}, {0, 0}, {225, 200}},
    };
    for (const SCase& c : cases) {
        CropFixture f;
        f.Operation().m_aspectConstraint = c.aspectLock ? 1 : 0;
        for (const auto& [from, to] : c.drags)
            LeftDrag(f.view, from, to);
        EXPECT_EQ(Corner(f.Crop(), 0).x, c.topLeft.x) << c.what;
        EXPECT_EQ(Corner(f.Crop(), 0).y, c.topLeft.y) << c.what;
        EXPECT_EQ(Corner(f.Crop(), 2).x, c.bottomRight.x) << c.what;
        EXPECT_EQ(Corner(f.Crop(), 2).y, c.bottomRight.y) << c.what;
        EXPECT_FALSE(f.Crop().Dragging());
    }
}

TEST(KSPIPWndCrop, TheOrientationHandleTurnsTheFrame) {
    CropFixture f;
    // Corner 2 moved by (-32, -32): image (268, 168).
    SendMouse(f.view, QEvent::MouseButtonPress, Qt::LeftButton, {518, 368}, Qt::LeftButton);
    // Released where it was pressed: a click is enough. Width and height change places, 300 x 200
    // to 200 x 300, with corner 0 at the origin.
    SendMouse(f.view, QEvent::MouseButtonRelease, Qt::LeftButton, {518, 368}, Qt::NoButton);
    EXPECT_EQ(Corner(f.Crop(), 0).x, 0);
    EXPECT_EQ(Corner(f.Crop(), 0).y, 0);
    EXPECT_EQ(Corner(f.Crop(), 2).x, 200);
    EXPECT_EQ(Corner(f.Crop(), 2).y, 300);
}

TEST(KSPIPWndCrop, TheOverlayDimsOutsideTheFrameAndIsBuiltOnce) {
    CropFixture f;
    LeftDrag(f.view, {250, 200}, {325, 250});  // frame (75, 50)-(300, 200)
    // Two grabs raise the count by one: the first paint builds the overlay, the second reuses it.
    const uint64_t before = f.Crop().OverlayBuilds();
    const QImage first = f.Grab();
    const QImage second = f.Grab();
    EXPECT_EQ(f.Crop().OverlayBuilds(), before + 1);
    EXPECT_EQ(first, second);
    // Red laid over the image at 128 of 255 outside, the image inside.
    const QRgb outside = first.pixel(260, 210);
    // Image colour (10, 200, 30) at image point (10, 10): red 10 + 122 = 132, green 99, blue 14.
    // The tolerance of 2 absorbs rounding.
    EXPECT_NEAR(qRed(outside), 10 + (255 - 10) * 128 / 255, 2);
    EXPECT_NEAR(qGreen(outside), 200 * 127 / 255, 2);
    EXPECT_NEAR(qBlue(outside), 30 * 127 / 255, 2);
    EXPECT_EQ(first.pixel(520, 320), qRgb(10, 200, 30));
    f.view.SetScale(2.0, false, false);
    f.Grab();
    EXPECT_EQ(f.Crop().OverlayBuilds(), before + 2) << "a new zoom draws it again";
}

TEST(KSPIPWndCrop, ApplyingAndReopeningTheFrameRenderEvenOverACachedGeometry) {
    CropFixture f;
    KSPIPWnd::SConfig config = f.view.Config();
    config.ColorManagement = true;  // a geometry operation whose result is cached
    f.view.SetConfig(config);
    f.view.UpdateRenderPipeline(false);
    LeftDrag(f.view, {250, 200}, {325, 250});
    f.DoubleClick({400, 320});
    EXPECT_EQ(f.view.PIP()->Width(), 225);
    EXPECT_EQ(f.view.PIP()->Height(), 150);
    // The width has to go from the applied 225 back to 300, which a result kept from the cropped
    // render would not show.
    f.view.SetTool(KSPIPWnd::ToolCrop);
    EXPECT_FALSE(f.Operation().Enabled());
    EXPECT_EQ(f.view.PIP()->Width(), 300) << "the whole image while the frame is edited";
}

TEST(KSPIPWndCrop, FlatAndEmptyFramesStayFinite) {
    {
        CropFixture f;
        // The right edge onto the left one, then dragged again.
        LeftDrag(f.view, {550, 300}, {250, 300});
        EXPECT_EQ(Corner(f.Crop(), 1).x, 0);
        // The frame now has no width. Which handle this press finds is left open; the corners' x
        // only has to stay between 0 and 300.
        LeftDrag(f.view, {250, 300}, {290, 330});
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(Corner(f.Crop(), i).x, 0);
            EXPECT_LE(Corner(f.Crop(), i).x, 300);
        }
    }
    {
        // A view without image: a 0 x 0 frame at the view's corner.
        ViewFixture f;
        // A plain ViewFixture, as CropFixture would show an image. The drag must leave all four
        // corners at 0.
        f.view.SetTool(KSPIPWnd::ToolCrop);
        LeftDrag(f.view, {0, 0}, {40, 30});
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.view.CropWnd()->GetCorners()[size_t(i)].x, 0);
            EXPECT_EQ(f.view.CropWnd()->GetCorners()[size_t(i)].y, 0);
        }
    }
}

} // namespace
