/*
 * Checks the histogram window by drawing it with known bitmaps and comparing single pixels and
 * counts. A test calls Make to create the window inside its owner, hands a bitmap to Update and
 * then reads the picture. Shown has the window paint itself into an image, while OnScreen copies
 * what is already on the screen; the marker tests need the latter, because a new paint removes the
 * marker. The expected places come from LevelX and hold for the one window size used here, so a
 * change of that size or of the drawing's margins has to be made in both.
 */
#include "GuiTestApplication.h"
#include "imageeditor/HistoWnd.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// The window at 276 x 120: drawing area 4, 4, 272, 116; level j sits at
// x = trunc(258 / 256 * j) + 9, the axis bottom at y = 112, the base of the curves at 111.
constexpr QSize WindowSize(276, 120);

// The cast cuts off the fraction and does not round: level 255 gives 256.98, so 256 + 9 = 265, and
// level 128 gives 129 + 9 = 138.
int LevelX(int level) { return int(258.0 / 256.0 * level) + 9; }

// Builds a bitmap from a function of the coordinates, so that the number of pixels at each level
// is known in advance.
LBitmap Image(QSize size, const std::function<QRgb(int, int)>& colour) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, colour(x, y));
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

LBitmap Plain(QRgb colour) {
    return Image({320, 240}, [colour](int, int) { return colour; });
}

// Left half (40, 120, 200), right half black.
LBitmap TwoLevels() {
    return Image({320, 240}, [](int x, int) { return x < 160 ? qRgb(40, 120, 200) : qRgb(0, 0, 0); });
}

// True as soon as one pixel of the area has exactly this colour, alpha included. The images passed
// in are RGB32, whose pixels read back with alpha 0xFF. The edges of the area are inclusive, and
// it must lie within the image.
bool Shows(const QImage& image, const QRect& area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// The columns of a level's peak above the base line.
QRect Peak(int level) { return QRect(LevelX(level) - 1, 80, 3, 28); }

class HistoWndTest : public ::testing::Test {
protected:
    HistoWndTest() {
        GuiTestApplication();
        // Leaves a margin of 10 on each side, since Make places the window at (10, 10).
        owner.resize(WindowSize + QSize(20, 20));
    }
    // Sets the mode, creates the window as a child of the owner and runs the events, so the first
    // paint is over before the test goes on.
    void Make(uint32_t mode, bool visible = true) {
        histogram.SetMode(mode);
        const uint32_t style = WS_CHILD | (visible ? WS_VISIBLE : 0);
        ASSERT_TRUE(histogram.Create(style, CRect{10, 10, 10 + WindowSize.width(), 10 + WindowSize.height()},
                                     &owner, 1003));
        // Qt shows child widgets together with their parent unless they were hidden explicitly, so
        // leaving out the visible style is not enough.
        if (!visible)
            histogram.hide();
        owner.show();
        QApplication::processEvents();
    }
    QImage Shown() { return histogram.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // What the window holds on the screen now, without painting it again.
    QImage OnScreen() {
        // The capture is taken from the owner's native window, so the position has to be given
        // relative to the owner.
        const QPoint at = histogram.mapTo(&owner, QPoint(0, 0));
        return owner.screen()
            ->grabWindow(owner.winId(), at.x(), at.y(), histogram.width(), histogram.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Declared before the histogram so that it is destroyed after it. The other way round, the
    // owner would try to delete its child, which is a member and not on the heap.
    QWidget owner;
    CHistoWnd histogram;
};

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Grey = 0xFFC0C0C0;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;

} // namespace

// The master curve counts the three channels of each pixel together, so a plain 320 x 240 image
// puts 3 * 76800 = 230400 at one level, and that is also the maximum.
TEST_F(HistoWndTest, APlainImageIsOneSpikeAtItsLevel) {
    const struct {
        QRgb colour;
        int level;
    } rows[] = {{qRgb(0, 0, 0), 0}, {qRgb(255, 255, 255), 255}};
    Make(CHistoWnd::ModeMaster);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        const LBitmap bitmap = Plain(row.colour);
        histogram.Update(&bitmap);
        EXPECT_EQ(histogram.GetCounts()[0][size_t(row.level)], 3u * 320u * 240u);
        EXPECT_DOUBLE_EQ(histogram.GetMaximum(), 3.0 * 320 * 240);
        const QImage shown = Shown();
        // The spike reaches the top of the curves' room; beside it the area is empty.
        EXPECT_EQ(shown.pixel(LevelX(row.level), 9), Grey);
        EXPECT_EQ(shown.pixel(LevelX(row.level), 60), Grey);
        EXPECT_EQ(shown.pixel(LevelX(128), 60), White);
        EXPECT_EQ(shown.pixel(7, 60), 0xFF000000) << "the axis";
        EXPECT_EQ(shown.pixel(LevelX(128), 112), 0xFF000000) << "the axis";
    }
}

TEST_F(HistoWndTest, TheModeChoosesTheCurves) {
    // The two mode bits can be combined. With neither set the window still draws a curve, the red
    // one.
    const struct {
        uint32_t mode;
        bool grey, red, green, blue;
    } rows[] = {
        {CHistoWnd::ModeMaster, true, false, false, false},
        {CHistoWnd::ModeColours, false, true, true, true},
        {CHistoWnd::ModeMaster | CHistoWnd::ModeColours, true, true, true, true},
        {0, false, true, false, false},
    };
    Make(CHistoWnd::ModeMaster);
    // The black half puts 38400 pixels * 3 channels = 115200 at level 0 of the master curve,
    // against 38400 at each of the levels 40, 120 and 200.
    const LBitmap bitmap = TwoLevels();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        histogram.SetMode(row.mode);
        histogram.Update(&bitmap);
        const QImage shown = Shown();
        // The master's highest level is black: its spike rises above the colour lines.
        EXPECT_EQ(Shows(shown, QRect(LevelX(0) - 1, 12, 3, 50), Grey), row.grey);
        EXPECT_EQ(Shows(shown, Peak(40), Red), row.red);
        EXPECT_EQ(Shows(shown, Peak(120), Green), row.green);
        EXPECT_EQ(Shows(shown, Peak(200), Blue), row.blue);
        EXPECT_EQ(Shows(shown, shown.rect(), Grey), row.grey) << "no grey anywhere without the master";
    }
}

TEST_F(HistoWndTest, TheStripModeLeavesTheBottomEmpty) {
    Make(CHistoWnd::ModeStrip | CHistoWnd::ModeMaster);
    const LBitmap bitmap = Plain(qRgb(0, 0, 0));
    histogram.Update(&bitmap);
    // The bottom edge moves from 116 to 100, and the axis moves up by the same 16, from 112 to 96.
    EXPECT_EQ(histogram.GetDrawingArea(), (CRect{4, 4, 272, 100}));
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixel(LevelX(128), 96), 0xFF000000) << "the axis moved up";
    EXPECT_FALSE(Shows(shown, QRect(5, 100, 266, 15), 0xFF000000));
    EXPECT_FALSE(Shows(shown, QRect(5, 100, 266, 15), Grey));
}

TEST_F(HistoWndTest, WithoutABitmapItSaysSoInTheButtonTextColour) {
    Make(CHistoWnd::ModeMaster);
    const LBitmap bitmap = Plain(qRgb(0, 0, 0));
    // A real bitmap comes first, so the checks show that passing null drops an existing histogram
    // and not merely that none was ever made.
    histogram.Update(&bitmap);
    histogram.Update(nullptr);
    EXPECT_FALSE(histogram.HasHistogram());
    const QImage shown = Shown();
    // The system colour is a COLORREF and has to be converted before it can be compared with
    // pixels of the image.
    const QRgb text = QColorOf(GetSysColor(COLOR_BTNTEXT)).rgb();
    EXPECT_TRUE(Shows(shown, QRect(4, 50, 268, 20), text));
    EXPECT_FALSE(Shows(shown, QRect(4, 4, 268, 30), text));
    EXPECT_FALSE(Shows(shown, QRect(4, 4, 268, 30), Grey)) << "no curve";
}

TEST_F(HistoWndTest, ARegionCountsItsBoundingRectangle) {
    Make(CHistoWnd::ModeMaster);
    // Grey inside the rectangle 40, 30, 200 x 100, black outside.
    LBitmap bitmap = Image({320, 240}, [](int x, int y) {
        return QRect(40, 30, 200, 100).contains(x, y) ? qRgb(90, 90, 90) : qRgb(0, 0, 0);
    });
    LBitmapRgn ellipse;
    ASSERT_EQ(ellipse.SetEllipse({320, 240}, QRect(40, 30, 200, 100)), LBase::Success);
    ASSERT_EQ(bitmap.SetRgn(ellipse), LBase::Success);
    histogram.Update(&bitmap);
    // The full 200 x 100 rectangle is counted, 20000 pixels, where the ellipse alone would hold
    // about 15700. No black is counted, so nothing outside the rectangle gets in.
    EXPECT_EQ(histogram.GetCounts()[LBitmap::ChannelRed][90], 200u * 100u);
    EXPECT_EQ(histogram.GetCounts()[LBitmap::ChannelRed][0], 0u);
}

TEST_F(HistoWndTest, TheMarkerShowsTheBrightnessOfAColour) {
    Make(CHistoWnd::ModeMaster);
    const LBitmap bitmap = Plain(qRgb(0, 0, 0));
    histogram.Update(&bitmap);
    // Not-xor works per channel. Over white, red gives red. Over the grey spike 0xC0, the red
    // channel gives 0xC0 = 192 and the others 0x3F = 63. The black row comes twice because drawing
    // the same marker again would erase it, and it has to stay visible.
    const struct {
        COLORREF colour;
        int x;
        QRgb drawn; // not-xor of red over the picture there
    } rows[] = {{RGB(255, 255, 255), LevelX(255), Red},
                {RGB(0, 0, 0), LevelX(0), qRgb(192, 63, 63)},
                {RGB(0, 0, 0), LevelX(0), qRgb(192, 63, 63)}};
    int previous = -1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        histogram.ShowValue(row.colour);
        EXPECT_EQ(histogram.GetMarkerPosition(), row.x);
        const QImage screen = OnScreen();
        EXPECT_EQ(screen.pixel(row.x, 60), row.drawn);
        // The old place is looked at only once the marker has moved away. The one move goes from
        // level 255, where the picture beneath is white.
        if (previous >= 0 && previous != row.x) {
            EXPECT_EQ(screen.pixel(previous, 60), White) << "the old marker is gone";
        }
        previous = row.x;
    }
    // A full paint draws the curves without the marker, so its position goes back to -1 and the
    // spike shows its plain grey again.
    histogram.repaint();
    EXPECT_EQ(histogram.GetMarkerPosition(), -1);
    EXPECT_EQ(OnScreen().pixel(LevelX(0), 60), Grey);
}

TEST_F(HistoWndTest, AHiddenWindowCountsButPaintsOnlyWhenShown) {
    Make(CHistoWnd::ModeMaster, false);
    int paints = 0;
    // Sees the window's events before the window does and counts the paints. Returning false lets
    // each event go on to the window, so the drawing itself is not disturbed.
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            *count += event->type() == QEvent::Paint;
            return false;
        }
    } counter(&paints);
    histogram.installEventFilter(&counter);
    const LBitmap bitmap = Plain(qRgb(255, 255, 255));
    histogram.Update(&bitmap);
    histogram.ShowValue(RGB(0, 0, 0));
    // Gives a wrongly requested paint time to arrive, as it would come through the event loop and
    // not within the calls above.
    QTest::qWait(30);
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(histogram.GetMarkerPosition(), -1);
    histogram.show();
    // The window system asks for the paint a few milliseconds later.
    for (int i = 0; i < 50 && paints == 0; ++i)
        QTest::qWait(10);
    EXPECT_GT(paints, 0);
    // The spike at level 255 comes from the Update made while the window was hidden, so the counts
    // were kept for the first paint.
    EXPECT_EQ(OnScreen().pixel(LevelX(255), 60), Grey);
    // The counter is a local and goes before the window does, so it is taken off here.
    histogram.removeEventFilter(&counter);
}
