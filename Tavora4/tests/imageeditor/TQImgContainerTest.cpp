/*
 * Drives the picture window with menu command ids and simulated mouse, key and wheel input, and
 * checks tool, selection, cursor, zoom and status text. Commands go through the container, pointer
 * input goes to the port and keys go to the window; what the view is asked to do is recorded as
 * short texts in host.calls. Coordinates depend on the zoom set by ShowAt: an image pixel is the
 * window point less the centring offset, times 100, divided by the zoom. Selections, tools and
 * recorded calls outlive a loop pass, so several loops clear them before the next case.
 */
#include "GeneratedJpegs.h"
#include "ImageContainerFixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

using TQImgContainerTest = ImageContainerFixture;

} // namespace

// The items behave as one group: choosing a tool checks its own item and clears the others, which
// is why the whole table is asked again after each command.
TEST_F(TQImgContainerTest, EachToolCommandSetsItsToolChecksItsItemAndShowsItsCursors) {
    struct SCase {
        uint32_t command;
        int tool;
        // Cursor ids over the image: with nothing held, with the button down, and with Ctrl held.
        int64_t inside;
        int64_t down;
        int64_t ctrl;
    };
    const SCase cases[] = {
        {33034, 0, 6443, 170, 6443},
        {33035, 2, 10004, 10004, 10004},
        {33061, 8, 10004, 10004, 10004},
        {33062, 16, 10004, 10004, 10004},
        {33063, 32, 10004, 10004, 10004},
        {34265, 64, 6443, 170, 6443},
        {34304, 128, 10005, 10005, 10006},
    };
    ShowAt(50); // 400 x 300 centred at (100, 50)
    for (const SCase& c : cases) {
        Command(c.command);
        EXPECT_EQ(Vova().GetTool(), c.tool) << c.command;
        for (const SCase& other : cases)
            EXPECT_EQ(Update(other.command).Check(), other.command == c.command ? 1 : 0)
                << c.command << " checks " << other.command;
        EXPECT_TRUE(Update(c.command).IsEnabled());
        // Window point (300, 200) is ((300 - 100) * 2, (200 - 50) * 2) = (400, 300), the centre of
        // the image. The two points further down lie beside the image and outside the window,
        // where the arrow shows for all tools, button down or not.
        EXPECT_EQ(Vova().CursorFor({300, 200}, false, false), c.inside) << c.command;
        EXPECT_EQ(Vova().CursorFor({300, 200}, true, false), c.down) << c.command;
        EXPECT_EQ(Vova().CursorFor({300, 200}, false, true), c.ctrl) << c.command;
        EXPECT_EQ(Vova().CursorFor({20, 20}, false, false), CTQImgVovaWnd::CursorArrow) << c.command;
        EXPECT_EQ(Vova().CursorFor({-5, 20}, true, false), CTQImgVovaWnd::CursorArrow) << c.command;
    }
}

TEST_F(TQImgContainerTest, TheCursorShownComesFromTheProgramsResources) {
    ShowAt(50);
    Command(34304);
    QTest::mouseMove(Port(), QPoint(300, 200));
    EXPECT_EQ(Vova().CursorId(), 10005u);
    // Qt reports BitmapCursor for a cursor made from an image, so this tells a loaded resource
    // from one of the system's shapes.
    EXPECT_EQ(Port()->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(Port(), QPoint(20, 20));
    EXPECT_EQ(Vova().CursorId(), CTQImgVovaWnd::CursorArrow);
    EXPECT_EQ(Port()->cursor().shape(), Qt::ArrowCursor);
}

// At 50 % the offset (100, 50) comes off first: (110, 60) is pixel (20, 20) and (160, 110) is
// pixel (120, 120). Both ends count, hence 101 pixels. At 200 % the image fills the window, so
// (40, 40) to (120, 80) is simply halved to 20..60 by 20..40.
TEST_F(TQImgContainerTest, ARectangleDragSelectsTheDraggedPixelsAtZoom50And200) {
    struct SCase {
        int zoom;
        QPoint from;
        QPoint to;
        QRect bounds;
    };
    const SCase cases[] = {
        {50, {110, 60}, {160, 110}, {20, 20, 101, 101}},
        {200, {40, 40}, {120, 80}, {20, 20, 41, 21}},
    };
    Command(33035);
    for (const SCase& c : cases) {
        // Needed between the cases: the second drag starts at pixel (20, 20), inside the first
        // selection, and a press there would only remove that selection.
        Command(33072);
        ShowAt(c.zoom);
        Drag(c.from, c.to);
        ASSERT_TRUE(Vova().HasRgn()) << c.zoom;
        EXPECT_EQ(Vova().GetRgn().GetRgnBounds(), c.bounds) << c.zoom;
    }
}

TEST_F(TQImgContainerTest, ACircleLeavesTheCornersOutAndAPolygonClosesOnDoubleClick) {
    ShowAt(100);
    Command(33061);
    // At 100 % window points and image pixels agree, so this is a circle 100 pixels across around
    // (149.5, 149.5). A point such as (101, 101) is about 69 pixels from the centre and falls
    // outside.
    Drag({100, 100}, {199, 199});
    ASSERT_TRUE(Vova().HasRgn());
    EXPECT_TRUE(Vova().GetRgn().IsPtInRgn(150, 150));
    EXPECT_FALSE(Vova().GetRgn().IsPtInRgn(101, 101));
    EXPECT_FALSE(Vova().GetRgn().IsPtInRgn(198, 198));

    Command(33072);
    Command(33062);
    // Single clicks only place corners. No region exists until the double click closes the
    // outline.
    for (QPoint corner : {QPoint(300, 50), QPoint(400, 50), QPoint(400, 150)}) {
        QTest::mousePress(Port(), Qt::LeftButton, {}, corner);
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, corner);
    }
    EXPECT_FALSE(Vova().HasRgn());
    QTest::mouseDClick(Port(), Qt::LeftButton, {}, QPoint(400, 150));
    ASSERT_TRUE(Vova().HasRgn());
    // The triangle keeps the points where x - 300 exceeds y - 50: (390, 60) gives 90 against 10
    // and is inside, (310, 140) gives 10 against 90 and is not.
    EXPECT_TRUE(Vova().GetRgn().IsPtInRgn(390, 60));
    EXPECT_FALSE(Vova().GetRgn().IsPtInRgn(310, 140));
    EXPECT_EQ(Vova().GetTool(), CTQImgVovaWnd::ToolPolygon);
}

// With nothing selected, invert takes the whole image; with a selection it takes the rest.
TEST_F(TQImgContainerTest, InvertSelectsTheWholeImageOrTheComplement) {
    Command(33071);
    ASSERT_TRUE(Vova().HasRgn());
    EXPECT_EQ(Vova().GetRgn().GetRgnBounds(), QRect(0, 0, 800, 600));

    // The whole image is selected at this point and is freed before the small rectangle is set.
    Command(33072);
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetRect({800, 600}, QRect(100, 100, 50, 50)), LBase::Success);
    ASSERT_EQ(Vova().SetRgn(rgn), LBase::Success);
    Command(33071);
    ASSERT_TRUE(Vova().HasRgn());
    EXPECT_FALSE(Vova().GetRgn().IsPtInRgn(120, 120));
    // The pixel just left of the rectangle and the last pixel of the image: the complement reaches
    // both the old edge and the far corner.
    EXPECT_TRUE(Vova().GetRgn().IsPtInRgn(99, 120));
    EXPECT_TRUE(Vova().GetRgn().IsPtInRgn(799, 599));
}

TEST_F(TQImgContainerTest, CancelAndEscapeFreeTheSelectionAndKeepTheTool) {
    ShowAt(100);
    Command(33035);
    // The same selection is freed once by the menu command and once by the Escape key.
    for (bool escape : {false, true}) {
        Drag({10, 10}, {60, 60});
        ASSERT_TRUE(Vova().HasRgn()) << escape;
        if (escape)
            QTest::keyClick(&Vova(), Qt::Key_Escape);
        else
            Command(33072);
        EXPECT_FALSE(Vova().HasRgn()) << escape;
        EXPECT_EQ(Vova().GetTool(), CTQImgVovaWnd::ToolRectangle) << escape;
    }
}

TEST_F(TQImgContainerTest, AClickInsideTheSelectionRemovesItAndStartsNothing) {
    ShowAt(100);
    Command(33035);
    Drag({10, 10}, {60, 60});
    ASSERT_TRUE(Vova().HasRgn());
    // The press at (30, 30) lies in the selection and uses up the click. The movement that follows
    // must not open a new rectangle, although the tool is still the rectangle.
    Drag({30, 30}, {200, 200});
    EXPECT_FALSE(Vova().HasRgn());
    EXPECT_FALSE(Vova().IsToolDragging());
}

TEST_F(TQImgContainerTest, CopySelectionPutsTheBoundsWithTheOutsideOfAnEllipseTransparent) {
    LBitmapRgn rgn;
    ASSERT_EQ(rgn.SetEllipse({800, 600}, QRect(80, 80, 90, 90)), LBase::Success);
    ASSERT_EQ(Vova().SetRgn(rgn), LBase::Success);
    EXPECT_TRUE(Update(33074).IsEnabled());
    Command(33074);
    const QImage copied = QGuiApplication::clipboard()->image();
    // Only the ellipse's bounding box is copied, not the 800 x 600 picture.
    ASSERT_EQ(copied.size(), QSize(90, 90));
    EXPECT_EQ(qAlpha(copied.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(copied.pixel(89, 89)), 0);
    // Pixel (45, 45) of the copy is (125, 125) in the image, within the red square. qRgb has full
    // alpha, so this also checks that the inside is opaque.
    EXPECT_EQ(copied.pixel(45, 45), qRgb(255, 0, 0));
}

TEST_F(TQImgContainerTest, WithoutASelectionOnlyInvertIsEnabled) {
    struct SCase {
        uint32_t command;
        bool enabled;
    };
    const SCase cases[] = {{33071, true}, {33072, false}, {33074, false}};
    for (const SCase& c : cases)
        EXPECT_EQ(Update(c.command).IsEnabled(), c.enabled) << c.command;
}

// Pressing Space drops the selection, remembers the tool and switches to the pointer; releasing it
// brings the tool back. Key repeat must not disturb this.
TEST_F(TQImgContainerTest, TheSpaceBarPansAndGivesTheToolBack) {
    ShowAt(200);
    Command(33035);
    Drag({10, 10}, {60, 60});
    ASSERT_TRUE(Vova().HasRgn());
    QTest::keyPress(&Vova(), Qt::Key_Space);
    EXPECT_FALSE(Vova().HasRgn());
    EXPECT_EQ(Vova().GetTool(), CTQImgVovaWnd::ToolPointer);
    // Held down, the key repeats as releases and presses; the tool to give back stays.
    for (int repeat = 0; repeat < 3; ++repeat) {
        // Built by hand because the last argument marks the event as a repeat, which the QTest key
        // calls do not offer.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(&Vova(), &up);
        QApplication::sendEvent(&Vova(), &down);
    }
    // Had a repeated press saved the current tool again, the pointer would stand here and the
    // rectangle would be lost.
    EXPECT_EQ(Vova().GetSavedTool(), CTQImgVovaWnd::ToolRectangle);
    EXPECT_EQ(Vova().GetTool(), CTQImgVovaWnd::ToolPointer);
    Vova().SetScrollPosition({100, 100});
    Drag({300, 200}, {250, 170});
    // The image follows the hand: moving 50 left and 30 up raises the scroll position from (100,
    // 100) to (150, 130).
    EXPECT_EQ(Vova().GetScrollPosition(), QPoint(150, 130));
    EXPECT_FALSE(Vova().HasRgn());
    QTest::keyRelease(&Vova(), Qt::Key_Space);
    EXPECT_EQ(Vova().GetTool(), CTQImgVovaWnd::ToolRectangle);
    EXPECT_EQ(Vova().GetSavedTool(), CTQImgVovaWnd::NoSavedTool);
    EXPECT_FALSE(Vova().IsSpacePan());
}

// Feeds reports straight to the container, without the window, and checks which call reaches the
// host. The reply is 1 throughout, also for a code it does not know.
TEST_F(TQImgContainerTest, TheDisplayWindowsReportsReachTheViewAndTheProgress) {
    struct SCase {
        const char* name;
        uintptr_t code;
        STQImgLWndData data;
        std::vector<std::string> calls;
    };
    STQImgLWndData wheelIn;
    wheelIn.WheelDelta = 120;
    STQImgLWndData wheelOut;
    wheelOut.WheelDelta = -120;
    STQImgLWndData zoom;
    zoom.KeyFlags = 1;
    zoom.Zoom = 300;
    // Keeps the zoom of 300, yet the expected call is a plain "out": with Ctrl held the percentage
    // is ignored.
    STQImgLWndData zoomOut = zoom;
    zoomOut.Ctrl = 1;
    const SCase cases[] = {
        {"wheel +120", LWndWheel, wheelIn, {"in"}},
        {"wheel 0", LWndWheel, {}, {"in"}},
        {"wheel -120", LWndWheel, wheelOut, {"out"}},
        {"status", LWndStatus, {}, {}},
        {"bitmap status", LWndBitmapStatus, {}, {"status"}},
        {"zoom", LWndZoom, zoom, {"show 300"}},
        {"zoom with Ctrl", LWndZoom, zoomOut, {"out"}},
        {"unknown code", 77, wheelIn, {}},
    };
    for (const SCase& c : cases) {
        // Each case is compared with the full list of calls, so those of the case before have to
        // go.
        host.calls.clear();
        EXPECT_EQ(Report(c.code, c.data), 1) << c.name;
        EXPECT_EQ(host.calls, c.calls) << c.name;
    }
}

// The three cases are one progress run and depend on their order: 0 begins it, 40 moves it, 100
// ends it.
TEST_F(TQImgContainerTest, ProgressReportsBeginSetAndEndTheProgressBar) {
    struct SCase {
        int percent;
        int shown;
    };
    // A begun progress has no position yet; an ended one is back at 0.
    const SCase cases[] = {{0, -1}, {40, 40}, {100, 0}};
    frame->SetStatusText(QStringLiteral("busy"));
    for (const SCase& c : cases) {
        STQImgLWndData data;
        data.Progress = c.percent;
        EXPECT_EQ(Report(LWndProgress, data), 1);
        EXPECT_EQ(frame->GetProgressBar().value(), c.shown) << c.percent;
        EXPECT_EQ(frame->GetProgressBar().maximum(), 100) << c.percent;
    }
    // Ending the progress also replaces the "busy" text set above with the idle text.
    EXPECT_EQ(frame->GetStatusText(), IdleText());
}

TEST_F(TQImgContainerTest, AZoomReportArrivingWhileOneIsAnsweredIsDropped) {
    STQImgLWndData zoom;
    zoom.Zoom = 150;
    int nestedReply = 0;
    // Runs while the host is still handling the outer report, which is when a display window could
    // send another one.
    host.nested = [&] {
        STQImgLWndData inner;
        inner.Zoom = 400;
        nestedReply = int(Report(LWndZoom, inner));
    };
    EXPECT_EQ(Report(LWndZoom, zoom), 1);
    // The dropped report is answered like a handled one; only the missing "show 400" gives it
    // away.
    EXPECT_EQ(nestedReply, 1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"show 150"});
}

TEST_F(TQImgContainerTest, TheDisplayWindowSendsWheelProgressAndZoomToTheView) {
    ShowAt(100);
    QTest::mouseMove(Port(), QPoint(300, 200));
    const auto wheel = [&](int delta) {
        // The delta goes into the angle, in which 120 is one notch of a common wheel; the pixel
        // delta stays empty.
        QWheelEvent event(QPointF(300, 200), Port()->mapToGlobal(QPointF(300, 200)), {}, QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Port(), &event);
    };
    wheel(120);
    wheel(-120);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"in", "out"}));

    // The zoom rectangle: the percent shown and applied without Ctrl, one step out with it.
    host.calls.clear();
    Command(34304);
    Drag({100, 100}, {199, 199});
    ASSERT_EQ(host.calls.size(), 1u);
    // Zero from rfind with start 0 means that the text begins with "show ". The number after it
    // depends on the window's size, so it is compared with the window's own zoom.
    EXPECT_EQ(host.calls[0].rfind("show ", 0), 0u);
    EXPECT_EQ("show " + std::to_string(Vova().GetZoom()), host.calls[0]);
    EXPECT_GT(Vova().GetZoom(), 100);
    host.calls.clear();
    const int before = Vova().GetZoom();
    // Start and end are the same point, so this is a Ctrl click.
    Drag({300, 200}, {300, 200}, Qt::ControlModifier);
    EXPECT_EQ(host.calls, std::vector<std::string>{"out"});
    // The window only reports the wish to zoom out; changing the zoom is up to the view, which
    // here merely records the call.
    EXPECT_EQ(Vova().GetZoom(), before);
}

TEST_F(TQImgContainerTest, TheStatusBarShowsThePixelUnderThePointerAndTheDraggedRectangle) {
    ShowAt(200);
    // Pixel (10, 20) at 200 % covers window pixels 20..21, 40..41.
    QTest::mouseMove(Port(), QPoint(21, 41));
    EXPECT_EQ(frame->GetStatusText(), QStringLiteral("(10,20)"));
    ShowAt(50); // 400 x 300 centred at (100, 50)
    QTest::mouseMove(Port(), QPoint(20, 20));
    EXPECT_EQ(frame->GetStatusText(), IdleText());

    Command(33035);
    QTest::mousePress(Port(), Qt::LeftButton, {}, QPoint(110, 60));
    QTest::mouseMove(Port(), QPoint(160, 110));
    // While dragging, the text gives both corners in image pixels and the size with both ends
    // counted: 120 - 20 + 1 = 101. After the release it goes back to the single pixel under the
    // pointer.
    EXPECT_EQ(frame->GetStatusText(), QStringLiteral("(20,20 -> 120,120) = (101 x 101)"));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, QPoint(160, 110));
    EXPECT_EQ(frame->GetStatusText(), QStringLiteral("(120,120)"));
}

TEST_F(TQImgContainerTest, TheZoomedImageSizeFollowsTheZoomUnlessTheImageIsFitted) {
    QSize size;
    ShowAt(50);
    ASSERT_TRUE(container.GetZoomedImageSize(size));
    EXPECT_EQ(size, QSize(400, 300));
    // In a fitted picture the window decides the size, so the container has none to give.
    Vova().FitToWindow(false);
    EXPECT_FALSE(container.GetZoomedImageSize(size));
}

// Sends each command, then a drag, a double click and both special keys to an empty window. No
// selection may appear and no message may be shown.
TEST_F(TQImgContainerTest, WithoutAnImageEveryCommandIsHarmless) {
    Vova().Clear();
    const uint32_t commands[] = {33034, 33035, 33061, 33062, 33063, 34265, 34304, 33071, 33072, 33074};
    for (uint32_t command : commands) {
        Command(command);
        Update(command);
        Drag({10, 10}, {300, 300}, Qt::ControlModifier);
        QTest::mouseDClick(Port(), Qt::LeftButton, {}, QPoint(50, 50));
        QTest::keyClick(&Vova(), Qt::Key_Space);
        QTest::keyClick(&Vova(), Qt::Key_Escape);
        EXPECT_FALSE(Vova().HasRgn()) << command;
    }
    QSize size;
    EXPECT_FALSE(container.GetZoomedImageSize(size));
    EXPECT_TRUE(m_env.Boxes().empty());
}

// The background alternates white and light grey, with the grey starting 8 pixels in. At half size
// and with the offset, the red square starts at (150, 100) and the green one at (400, 250); the
// points tested lie 10 pixels inside.
TEST_F(TQImgContainerTest, ThePixelsShowAtTheirPlacesOnThePatternedBackground) {
    ShowAt(50); // 400 x 300 centred at (100, 50)
    const QImage shown = top.grab().toImage();
    struct SCase {
        QPoint at;
        QRgb colour;
    };
    const SCase cases[] = {
        {{0, 0}, qRgb(255, 255, 255)},
        {{8, 0}, qRgb(192, 192, 192)},
        // The red square (100, 100) and the green one (600, 400) at half size.
        {{160, 110}, qRgb(255, 0, 0)},
        {{410, 260}, qRgb(0, 255, 0)},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(shown.pixel(c.at) & 0xFFFFFF, c.colour & 0xFFFFFF) << c.at.x() << "," << c.at.y();
}

TEST_F(TQImgContainerTest, LoadingAFileTellsWhetherItLoadedAndFitsTheImage) {
    TempFolder folder;
    ASSERT_TRUE(WriteGeneratedJpegs(folder.Path(u"pictures"), 2, 1));
    struct SCase {
        const char* name;
        QString path;
        bool loaded;
    };
    const SCase cases[] = {
        {"a picture", folder.Path(u"pictures/img001.jpg"), true},
        {"a damaged picture", folder.Path(u"pictures/img000.jpg"), false},
        {"no file", folder.Path(u"pictures/none.jpg"), false},
    };
    for (const SCase& c : cases) {
        // Leaves the fitted state before each case, so that the fit found afterwards comes from
        // this load, also when the load failed.
        ShowAt(200);
        EXPECT_EQ(Vova().LoadFile(c.path), c.loaded) << c.name;
        EXPECT_TRUE(Vova().IsFitToWindow()) << c.name;
    }
    // This is the picture of the first case: the two failed loads left it in place.
    EXPECT_EQ(Vova().Bitmap().GetWidth(), 41);
}
