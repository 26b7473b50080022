/*
 * Checks the view's mouse and keyboard tools: hand, zoom and picker, the loupe, the colour matrix,
 * the cursors and the key names. Events made by hand go straight to the view, and the tests then
 * read its tool, scale, origin and cursor, or the codes its host received. The fixture's view is
 * 800 x 600, so a smaller image shown 1:1 is centred and its place can be worked out. The zoom
 * band is the one part that needs real time, because a timer updates it, so drags must let the
 * event loop run before the release.
 */
#include "KSPIPWndCursors.h"
#include "ViewTestSupport.h"

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

void SendKey(KSPIPWnd& view, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    // sendEvent delivers before it returns, so the event can live on the stack and its effect can
    // be checked on the next line.
    QCoreApplication::sendEvent(&view, &event);
}

// Lets the zoom tool's 100 ms timer follow the mouse.
void LetTheBandFollow() {
    // Renders that wait go first, so that the band's timer gets its turns.
    QCoreApplication::processEvents();
    // 250 ms leave room for two turns of the 100 ms timer. Each pass handles events for at most
    // about 20 ms, so that the deadline is looked at often.
    QDeadlineTimer deadline(250);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A zoom-tool drag with the timer running between the move and the release.
void ZoomDrag(KSPIPWnd& view, QPoint from, QPoint to) {
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, from, Qt::LeftButton);
    // A move changes no button, so it names none as its cause and lists the left one as held. The
    // release is the reverse: it names the left button and lists none as held.
    SendMouse(view, QEvent::MouseMove, Qt::NoButton, to, Qt::LeftButton);
    LetTheBandFollow();
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, to, Qt::NoButton);
}

TEST(KSPIPWndTools, SpaceHoldsTheHandForTheToolItSaved) {
    ViewFixture f;
    f.Show(300, 200);
    f.view.SetTool(KSPIPWnd::ToolZoom);
    SendKey(f.view, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(f.view.GetTool(), KSPIPWnd::ToolHand);
    // Neither a repeated press nor a second real one may save the tool again. The current tool is
    // the hand by now, so saving it would lose the zoom tool and the release would leave the hand
    // in place.
    SendKey(f.view, QEvent::KeyPress, Qt::Key_Space, true);
    SendKey(f.view, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(f.view.GetTool(), KSPIPWnd::ToolHand);
    SendKey(f.view, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(f.view.GetTool(), KSPIPWnd::ToolZoom) << "the first saved tool returns";
    SendKey(f.view, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(f.view.GetTool(), KSPIPWnd::ToolZoom) << "no saved tool: nothing";
}

TEST(KSPIPWndTools, EscapeAndClicksBesideTheImageEndThePicker) {
    ViewFixture f;
    f.Show(200, 100);  // shown 1:1 at (300, 250)-(500, 350)
    f.view.SetTool(KSPIPWnd::ToolZoom);
    f.host.received.clear();
    SendKey(f.view, QEvent::KeyPress, Qt::Key_Escape);
    // With a tool other than the picker, Escape is only passed on to the host and the tool stays.
    EXPECT_EQ(f.host.Codes(), std::vector<uint32_t>{KSPIPWnd::MsgEscape});
    EXPECT_EQ(f.view.GetTool(), KSPIPWnd::ToolZoom);

    struct SCase {
        bool escape;
        QPoint click;
    };
    // The two ways to end the picker: the Escape key, and a press at (10, 10), which lies outside
    // the image's rectangle.
    const SCase cases[] = {{true, {}}, {false, {10, 10}}};
    for (const SCase& c : cases) {
        // Choosing the zoom tool first gives the picker a previous tool to go back to when it
        // ends.
        f.view.SetTool(KSPIPWnd::ToolZoom);
        f.view.SetTool(KSPIPWnd::ToolPicker);
        EXPECT_EQ(f.view.viewport()->cursor().shape(), Qt::CrossCursor);
        f.host.received.clear();
        if (c.escape)
            SendKey(f.view, QEvent::KeyPress, Qt::Key_Escape);
        else
            SendMouse(f.view, QEvent::MouseButtonPress, Qt::LeftButton, c.click, Qt::LeftButton);
        EXPECT_EQ(f.host.Codes().front(), uint32_t(KSPIPWnd::MsgPickerEnded)) << c.escape;
        EXPECT_EQ(f.view.GetTool(), KSPIPWnd::ToolZoom) << c.escape;
    }

    f.view.SetTool(KSPIPWnd::ToolPicker);
    f.host.received.clear();
    // This point is inside the image, so the colour is reported to the host and the picker stays
    // active for another pick.
    SendMouse(f.view, QEvent::MouseButtonPress, Qt::LeftButton, {400, 300}, Qt::LeftButton);
    ASSERT_FALSE(f.host.received.empty());
    EXPECT_EQ(f.host.received.front().code, uint32_t(KSPIPWnd::MsgColorPicked));
    EXPECT_EQ(f.host.received.front().params.X, 1);
    EXPECT_EQ(COLORREF(f.host.received.front().params.Data), RGB(10, 200, 30));
    EXPECT_EQ(f.view.GetTool(), KSPIPWnd::ToolPicker);
    // The previous tool can be taken back once. The second call finds none, returns false and
    // leaves the hand as the tool.
    EXPECT_TRUE(f.view.SetLastTool());
    EXPECT_EQ(f.view.GetTool(), KSPIPWnd::ToolZoom);
    EXPECT_FALSE(f.view.SetLastTool()) << "the previous tool was cleared";
    EXPECT_EQ(f.view.GetTool(), KSPIPWnd::ToolHand);
}

TEST(KSPIPWndTools, TheZoomToolZoomsToTheBand) {
    struct SCase {
        QPoint to;
        bool alt;
        double zoom;
        CPoint origin;
    };
    // A band from (100, 100) to (200, 150) is 100 x 50, so the width allows a zoom of 8 and the
    // height 12; the smaller one is used so that the whole band fits. With Alt held the same band
    // zooms out. An origin of -1 means that the origin is not checked.
    const SCase cases[] = {
        {{110, 105}, false, 1.0, {0, 0}},       // 10 pixels: a click
        {{200, 150}, false, 8.0, {100, 100}},   // min(800 / 100, 600 / 50)
        {{200, 150}, true, 8.0 / 9.0, {-1, -1}},
    };
    for (const SCase& c : cases) {
        ViewFixture f;
        f.Show(1600, 1200);
        // At scale 1 with the origin at 0, view points and image points are the same, so the
        // band's corner (100, 100) can be expected as the new origin.
        f.view.SetScale(1.0, false, false);
        f.view.ScrollPos(0, 0, false, false);
        f.view.SetTool(KSPIPWnd::ToolZoom);
        f.host.received.clear();
        {
            // The keys must stay held until the release has been handled, so this object's scope
            // encloses the whole drag.
            HeldKeys keys(c.alt ? Qt::AltModifier : Qt::NoModifier);
            ZoomDrag(f.view, {100, 100}, c.to);
        }
        EXPECT_NEAR(f.view.GetScale(), c.zoom, 1e-9) << c.to.x() << c.alt;
        if (c.origin.x >= 0) {
            EXPECT_EQ(f.view.RenderOrigin().x, c.origin.x);
            EXPECT_EQ(f.view.RenderOrigin().y, c.origin.y);
        }
        const std::vector<uint32_t> codes = f.host.Codes();
        const bool zoomed = std::find(codes.begin(), codes.end(), uint32_t(KSPIPWnd::MsgZoomChanged)) != codes.end();
        EXPECT_EQ(zoomed, c.alt) << "only zooming out reports the zoom";
    }
}

TEST(KSPIPWndTools, ABandLargerThanTheViewKeepsTheZoom) {
    ViewFixture f;
    f.Show(1600, 1200);
    f.view.SetScale(1.0, false, false);
    f.view.ScrollPos(0, 0, false, false);
    f.view.SetTool(KSPIPWnd::ToolZoom);
    SendMouse(f.view, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10}, Qt::LeftButton);
    // The wheel scrolls the image under the band: it grows past the view's height.
    QWheelEvent notch(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::LeftButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    for (int i = 0; i < 7; ++i)
        QCoreApplication::sendEvent(f.view.viewport(), &notch);
    // On the screen the drag is only 580 pixels high, less than the view's 600. The distance
    // scrolled by the seven notches takes the band past that height, and fitting it would need a
    // zoom below 1. The zoom stays at 1 and the view moves to the corner where the band began.
    SendMouse(f.view, QEvent::MouseMove, Qt::NoButton, {790, 590}, Qt::LeftButton);
    LetTheBandFollow();
    SendMouse(f.view, QEvent::MouseButtonRelease, Qt::LeftButton, {790, 590}, Qt::NoButton);
    EXPECT_DOUBLE_EQ(f.view.GetScale(), 1.0);
    EXPECT_EQ(f.view.RenderOrigin().x, 10);
    EXPECT_EQ(f.view.RenderOrigin().y, 10);
}

TEST(KSPIPWndTools, MouseCodesCarryTheirPoints) {
    ViewFixture f;
    f.Show(300, 200);
    f.host.received.clear();
    SendMouse(f.view, QEvent::MouseButtonPress, Qt::LeftButton, {50, 60}, Qt::LeftButton);
    SendMouse(f.view, QEvent::MouseButtonRelease, Qt::LeftButton, {51, 61}, Qt::NoButton);
    SendMouse(f.view, QEvent::MouseButtonPress, Qt::RightButton, {52, 62}, Qt::RightButton);
    SendMouse(f.view, QEvent::MouseButtonRelease, Qt::RightButton, {53, 63}, Qt::NoButton);
    SendMouse(f.view, QEvent::MouseMove, Qt::NoButton, {54, 64}, Qt::NoButton);
    std::vector<uint32_t> codes;
    for (const auto& r : f.host.received) {
        // Other notifications have higher codes and are skipped. Since codes grows by one for each
        // mouse message, its size tells which point to expect: the third message must carry (52,
        // 62).
        if (r.code > KSPIPWnd::MsgMouseMove)
            continue;
        EXPECT_EQ(r.params.X, 50 + int(codes.size()));
        EXPECT_EQ(r.params.Y, 60 + int(codes.size()));
        codes.push_back(r.code);
    }
    EXPECT_EQ(codes, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST(KSPIPWndTools, TheLoupeMagnifiesOnlyImagesLargerThanItself) {
    struct SCase {
        int width, height;
        int side;
    };
    // A loupe of 300 at scale 2 takes 150 image pixels on each side. An image of just 300 in
    // either direction is not larger than the loupe, so the source rectangle stays empty, however
    // long the other side is.
    const SCase cases[] = {{1000, 800, 150}, {300, 1000, 0}, {1000, 300, 0}};
    for (const SCase& c : cases) {
        ViewFixture f;
        f.Show(c.width, c.height);
        f.view.SetScale(1.0, false, false);
        f.view.ShowLoupe(true);
        f.view.SetLoupeSize(300);
        f.view.SetLoupeScale(2);
        HeldKeys left(Qt::NoModifier, Qt::LeftButton);
        SendMouse(f.view, QEvent::MouseButtonPress, Qt::LeftButton, {400, 300}, Qt::LeftButton);
        // The loupe stands in for the pointer, so the cursor is blank even in the cases where
        // nothing is magnified.
        EXPECT_EQ(f.view.viewport()->cursor().shape(), Qt::BlankCursor);
        f.host.received.clear();
        SendMouse(f.view, QEvent::MouseMove, Qt::NoButton, {401, 300}, Qt::LeftButton);
        EXPECT_TRUE(f.host.received.empty()) << "no code 4 while the loupe shows";
        const QImage shown = f.Grab();
        EXPECT_EQ(RectWidth(f.view.LoupeSource()), c.side) << c.width << 'x' << c.height;
        EXPECT_EQ(RectHeight(f.view.LoupeSource()), c.side);
        if (c.side == 0)
            continue;
        // The ring's left end, 150 pixels left of the mouse.
        bool ring = false;
        // The mouse is at x = 401 and the radius is 150, so the ring is expected near 251; the few
        // columns searched around it allow for the pen's width and rounding.
        for (int x = 246; x <= 254; ++x)
            ring = ring || shown.pixel(x, 300) == qRgb(128, 0, 0);
        EXPECT_TRUE(ring);
    }
}

TEST(KSPIPWndTools, TheColourMatrixMarksPointsOutsideTheImage) {
    ViewFixture f;
    f.Show(200, 100);  // shown at (300, 250)-(500, 350)
    KSPIPWnd::SColorMatrixItem items[25];
    struct SCase {
        CPoint at;
        int item;
        bool valid;
    };
    // The expected values fit rows of five items with the asked point at item 6. At the image's
    // first pixel item 0 is one step up and left, outside. From x = 498, item 7 is at 499, the
    // image's last column, and item 8 is at 500, just past it.
    const SCase cases[] = {{{300, 250}, 0, false}, {{300, 250}, 6, true}, {{300, 250}, 24, true},
                           {{498, 348}, 6, true},  {{498, 348}, 7, true},  {{498, 348}, 8, false},
                           {{498, 348}, 24, false}};
    for (const SCase& c : cases) {
        EXPECT_TRUE(f.view.GetPixelColorMatrix(c.at, items));
        EXPECT_EQ(items[c.item].Valid, c.valid) << c.at.x << ' ' << c.item;
        // An item outside the image also has its colour set to 0, so nothing is left over from the
        // previous case in the shared array.
        EXPECT_EQ(items[c.item].Color, c.valid ? RGB(10, 200, 30) : 0) << c.at.x << ' ' << c.item;
    }
}

TEST(KSPIPWndTools, CursorsFollowTheTool) {
    ViewFixture f;
    f.Show(300, 200);
    // The cursor depends on where the mouse is, so the mouse is first put over the view.
    SendMouse(f.view, QEvent::MouseMove, Qt::NoButton, {400, 300}, Qt::NoButton);
    struct SCase {
        KSPIPWnd::ETool tool;
        Qt::KeyboardModifiers keys;
        // Points at the object that Get() returns, so Get() must hand out a reference to a cursor
        // that lasts, not to a temporary.
        const QCursor* cursor;
        Qt::CursorShape shape;
    };
    const SCase cases[] = {
        {KSPIPWnd::ToolHand, Qt::NoModifier, &KSPIPWndCursors::Get(KSPIPWndCursors::Hand), Qt::BitmapCursor},
        {KSPIPWnd::ToolZoom, Qt::NoModifier, &KSPIPWndCursors::Get(KSPIPWndCursors::ZoomIn), Qt::BitmapCursor},
        {KSPIPWnd::ToolZoom, Qt::AltModifier, &KSPIPWndCursors::Get(KSPIPWndCursors::ZoomOut), Qt::BitmapCursor},
        {KSPIPWnd::ToolPicker, Qt::NoModifier, nullptr, Qt::CrossCursor},
    };
    for (const SCase& c : cases) {
        // The modifier is held before the tool is set, because the zoom tool picks between its two
        // cursors by the Alt key.
        HeldKeys keys(c.keys);
        f.view.SetTool(c.tool);
        const QCursor shown = f.view.viewport()->cursor();
        EXPECT_EQ(shown.shape(), c.shape) << c.tool;
        if (c.cursor) {
            // Every cursor made from a pixmap has the same shape value, so the shape cannot tell
            // hand from zoom. Copies of one pixmap share a cache key, which can.
            EXPECT_EQ(shown.pixmap().cacheKey(), c.cursor->pixmap().cacheKey()) << c.tool;
            EXPECT_EQ(shown.pixmap().size(), QSize(32, 32));
            EXPECT_EQ(shown.hotSpot(), c.cursor->hotSpot());
        }
    }
    EXPECT_EQ(KSPIPWndCursors::Get(KSPIPWndCursors::Hand).hotSpot(), QPoint(15, 15));
    f.view.SetTool(KSPIPWnd::ToolHand);
    SendMouse(f.view, QEvent::MouseMove, Qt::NoButton, {-5, 300}, Qt::NoButton);
    EXPECT_EQ(f.view.viewport()->cursor().shape(), Qt::ArrowCursor) << "outside the view";
}

// A gadget with a cursor of its own.
class PointingGadget : public RecordingGadget {
public:
    using RecordingGadget::RecordingGadget;
    // The pointer leads to the gadget's own member and is good only as long as the gadget lives.
    const QCursor* GetCursor() const override { return &pointing; }
    QCursor pointing{Qt::PointingHandCursor};
};

TEST(KSPIPWndTools, AVisibleGadgetUnderTheMouseGivesItsCursorFirst) {
    ViewFixture f;
    f.Show(300, 200);
    auto gadget = std::make_unique<PointingGadget>(&f.view, 500);
    gadget->rect = {0, 0, 100, 100};
    gadget->Show(true);
    // AddGadget takes over the ownership, so a plain pointer is kept to hide the gadget later; it
    // must not be used after the view is gone.
    PointingGadget* shown = gadget.get();
    f.view.AddGadget(std::move(gadget));
    SendMouse(f.view, QEvent::MouseMove, Qt::NoButton, {50, 50}, Qt::NoButton);
    EXPECT_EQ(f.view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    SendMouse(f.view, QEvent::MouseMove, Qt::NoButton, {400, 300}, Qt::NoButton);
    EXPECT_EQ(f.view.viewport()->cursor().shape(), Qt::BitmapCursor) << "the hand";
    shown->Show(false);
    // Another move makes the view choose its cursor again now that the gadget is hidden; the point
    // is still inside the gadget's rectangle.
    SendMouse(f.view, QEvent::MouseMove, Qt::NoButton, {50, 50}, Qt::NoButton);
    EXPECT_EQ(f.view.viewport()->cursor().shape(), Qt::BitmapCursor) << "hidden gadgets give none";
}

TEST(KSPIPWndTools, KeyNamesKeepOnlyTheirFirstCapital) {
    struct SCase {
        unsigned key;
        const char16_t* name;
    };
    // The letters after the first become small, as in "Pgdown", while a name of one letter keeps
    // its capital. The function keys have consecutive codes, so VK_F1 + 4 is F5. Code 7 has no
    // name and gives an empty string.
    const SCase cases[] = {{34, u"Pgdown"}, {65, u"A"}, {VK_F1 + 4, u"F5"}, {VK_ESCAPE, u"Esc"}, {7, u""}};
    for (const SCase& c : cases)
        EXPECT_EQ(KSGUIKeyboard::GetKeyName(c.key, false), QString::fromUtf16(c.name)) << c.key;
}

} // namespace

// Draws a zoom band over a picture of one colour and checks every pixel of the view. The picture
// is larger than the view and fills it, so no background can show, and each pixel must be either
// the picture's colour or its inverse.
TEST(KSPIPWndTools, TheZoomBandInvertsThePictureUnderItsOutline) {
    ViewFixture f;
    f.Show(1600, 1200, RGB(10, 200, 30));
    f.view.SetScale(1.0, false, false);
    f.view.ScrollPos(0, 0, false, false);
    f.view.SetTool(KSPIPWnd::ToolZoom);
    SendMouse(f.view, QEvent::MouseButtonPress, Qt::LeftButton, {100, 100}, Qt::LeftButton);
    SendMouse(f.view, QEvent::MouseMove, Qt::NoButton, {300, 250}, Qt::LeftButton);
    LetTheBandFollow();
    // The frame is taken while the button is still down, because the release ends the band and
    // changes the zoom.
    const QImage frame = f.Grab();
    SendMouse(f.view, QEvent::MouseButtonRelease, Qt::LeftButton, {300, 250}, Qt::NoButton);
    // Inverting takes each channel from 255: 10, 200 and 30 become 245, 55 and 225.
    const QRgb picture = qRgb(10, 200, 30), inverted = qRgb(245, 55, 225);
    int outline = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb c = frame.pixel(x, y);
            ASSERT_TRUE(c == picture || c == inverted) << x << "," << y << ": " << std::hex << c;
            outline += c == inverted;
        }
    // The band is 200 x 150, so its outline is about 700 pixels long; a limit of 100 leaves ample
    // room for the gaps between the dashes.
    EXPECT_GT(outline, 100) << "a dashed outline";
}
