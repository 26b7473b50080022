/*
 * Tests MulDiv, GetSysColor and the paint manager's colours, fonts, text, gradients and window
 * animation. The drawing tests paint into off-screen images and read the pixels back, so they
 * check results rather than calls. They all work on the one shared CTQPaintManager instance, so
 * whatever a test changes there stays for the next. The font tests need DejaVu Sans to be
 * installed.
 */
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace {

// Opens the protected services to the tests.
class TestablePaintManager : public CTQPaintManager {
public:
    using CTQPaintManager::FontExists;
};

CTQPaintManager& PM() {
    return CTQPaintManager::Instance();
}

// Pixels of Format_RGB32 read back with full alpha, so they can be compared directly with qRgb
// values.
QImage Canvas(int w, int h, Qt::GlobalColor fill = Qt::white) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Compares channel by channel because QRgb and COLORREF store red and blue in opposite order, so
// the raw numbers cannot be subtracted.
bool Near(QRgb pixel, COLORREF colour, int tolerance) {
    return std::abs(qRed(pixel) - GetRValue(colour)) <= tolerance &&
           std::abs(qGreen(pixel) - GetGValue(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - GetBValue(colour)) <= tolerance;
}

TEST(MulDiv, RoundsToNearestAndGivesMinusOneForZeroOrOverflow) {
    struct Case {
        int32_t a, b, c, expected;
    };
    // Halves round away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. The product needs 64
    // bits, since INT32_MAX * 2 / 2 must come back intact. INT32_MIN / -1 is one more than
    // INT32_MAX and so counts as overflow. A result of -1 is therefore ambiguous to a caller.
    const Case cases[] = {
        {200, 155, 255, 122}, {5, 1, 2, 3},     {-5, 1, 2, -3},  {5, -1, 2, -3},
        {-5, -1, 2, 3},       {7, 1, 0, -1},    {0, 5, 7, 0},    {INT32_MAX, 2, 1, -1},
        {INT32_MAX, 2, 2, INT32_MAX},           {INT32_MIN, 1, 1, INT32_MIN},
        {INT32_MIN, 1, -1, -1},                 {1 << 30, 1 << 30, 1 << 30, 1 << 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(PaintManagerColours, ArithmeticAsTheWindowsUseIt) {
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF some = RGB(12, 200, 77);
    // Darkening scales a channel by (255 - amount) / 255: 200 * 155 / 255 is 121.6, rounded to
    // 122. Lightening moves it towards 255 by amount / 255 of what is left: 100 + 155 * 50 / 255
    // gives 130.
    EXPECT_EQ(CTQPaintManager::DarkenColor(RGB(200, 200, 200), 100), RGB(122, 122, 122));
    EXPECT_EQ(CTQPaintManager::LightenColor(RGB(100, 100, 100), 50), RGB(130, 130, 130));
    EXPECT_EQ(CTQPaintManager::DarkenColor(some, 0), some);
    EXPECT_EQ(CTQPaintManager::LightenColor(some, 0), some);
    EXPECT_EQ(CTQPaintManager::DarkenColor(some, 255), black);
    EXPECT_EQ(CTQPaintManager::LightenColor(some, 255), white);
    EXPECT_EQ(CTQPaintManager::LightenColor(black, 25), RGB(25, 25, 25));
    EXPECT_EQ(CTQPaintManager::DarkenColor(white, 100), RGB(155, 155, 155));
    // The brightness difference is signed, second colour minus first, while the colour difference
    // adds up the three channels: 3 * 255 = 765.
    EXPECT_EQ(CTQPaintManager::BrightnessDifference(black, white), 255);
    EXPECT_EQ(CTQPaintManager::BrightnessDifference(white, black), -255);
    EXPECT_EQ(CTQPaintManager::ColorDifference(black, white), 765);
    EXPECT_EQ(CTQPaintManager::ColorDifference(some, some), 0);
}

TEST(PaintManagerFonts, ThreeKindsPresentAgainAfterRefresh) {
    // The second round runs on what RefreshMetrics left behind. Fonts and metrics are fetched anew
    // each time instead of keeping pointers across the refresh.
    for (int round = 0; round < 2; ++round) {
        for (const auto kind : {CTQPaintManager::FontNormal, CTQPaintManager::FontBold,
                                CTQPaintManager::FontLargeBold}) {
            ASSERT_NE(PM().GetFont(kind), nullptr);
            ASSERT_NE(PM().GetFontMetrics(kind), nullptr);
        }
        PM().RefreshMetrics();
    }
    const QFont* large = PM().GetFont(CTQPaintManager::FontLargeBold);
    EXPECT_EQ(large->family(), u"Arial");
    EXPECT_EQ(large->pointSize(), 12);
    EXPECT_TRUE(large->bold());
    EXPECT_TRUE(PM().GetFont(CTQPaintManager::FontBold)->bold());
    EXPECT_FALSE(PM().GetFont(CTQPaintManager::FontNormal)->bold());
    // A value outside the three kinds gives null, not a default font.
    EXPECT_EQ(PM().GetFont(CTQPaintManager::EFontType(7)), nullptr);
}

TEST(PaintManagerFonts, FontExistsIgnoresCase) {
    const TestablePaintManager& pm = static_cast<const TestablePaintManager&>(PM());
    EXPECT_TRUE(pm.FontExists(u"dejavu sans"_qs));
    EXPECT_TRUE(pm.FontExists(u"DEJAVU SANS"_qs));
    EXPECT_FALSE(pm.FontExists(u"No Such Face 4711"_qs));
}

TEST(PaintManagerText, WidthOfOneLineIsThatOfQtAndTheCallersFontStays) {
    const QFontMetrics& metrics = *PM().GetFontMetrics(CTQPaintManager::FontBold);
    const QString text = u"Image 0042.jpg"_qs;
    // Without a painter the text is measured for the screen; the width is that of Qt's bounding
    // rectangle and the height that of a full line, whatever the letters are.
    const CSize onScreen = PM().GetTextWidth(text, CTQPaintManager::FontBold, DT_SINGLELINE, nullptr);
    EXPECT_EQ(onScreen.cx, metrics.boundingRect(QRect(), Qt::TextSingleLine, text).width());
    EXPECT_EQ(onScreen.cy, metrics.height());

    QImage image = Canvas(50, 50);
    QPainter painter(&image);
    // A font far larger than the measured one: if the painter's own font were used for measuring,
    // the two sizes would differ.
    QFont own(u"DejaVu Serif"_qs, 30);
    painter.setFont(own);
    const CSize onImage =
        PM().GetTextWidth(text, CTQPaintManager::FontBold, DT_SINGLELINE, &painter);
    EXPECT_EQ(onImage, onScreen);
    EXPECT_EQ(painter.font(), own);
    // The ampersand marks the shortcut letter and must add no width.
    EXPECT_EQ(PM().GetTextWidth(u"&File"_qs, CTQPaintManager::FontBold, 0, nullptr).cx,
              PM().GetTextWidth(u"File"_qs, CTQPaintManager::FontBold, 0, nullptr).cx);
}

TEST(PaintManagerText, DrawTextInksOnlyItsRectangleAndRestoresThePainter) {
    QImage image = Canvas(200, 60);
    QPainter painter(&image);
    const QFont own(u"DejaVu Serif"_qs, 9);
    const QPen pen(Qt::green, 3);
    painter.setFont(own);
    painter.setPen(pen);
    // Font, pen and background mode are all set to unusual values, so that any of them left
    // changed by DrawText shows up below.
    painter.setBackgroundMode(Qt::OpaqueMode);
    // Thirty wide letters cannot fit into 50 pixels, so the text has to be clipped at the right
    // edge.
    const CRect rect{10, 10, 60, 40};
    PM().DrawText(&painter, CTQPaintManager::FontLargeBold, rect,
                  u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_qs, RGB(255, 0, 0), DT_SINGLELINE);
    EXPECT_EQ(painter.font(), own);
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.backgroundMode(), Qt::OpaqueMode);
    // Ends painting before the pixels are read.
    painter.end();
    int inkInside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = rect.ToQRect().contains(x, y);
            // Anything not pure white counts as ink, including the pale edge pixels of smoothed
            // letters.
            const bool ink = image.pixel(x, y) != qRgb(255, 255, 255);
            ASSERT_FALSE(ink && !inside) << x << "," << y;
            inkInside += ink;
        }
    }
    // Without this the test would also pass if nothing were drawn at all.
    EXPECT_GT(inkInside, 0);
}

TEST(PaintManagerText, EllipsisFlagsShortenTheDrawnText) {
    const QString text = u"/a/long/folder/name/image.jpg"_qs;
    const auto draw = [&](uint32_t format) {
        QImage image = Canvas(60, 20);
        QPainter painter(&image);
        PM().DrawText(&painter, CTQPaintManager::FontNormal, CRect{0, 0, 60, 20}, text,
                      RGB(0, 0, 0), format);
        return image;
    };
    // The pictures need only differ from one another, as their exact pixels depend on the font.
    // The text is much wider than 60 pixels, so each flag has something to shorten.
    const QImage cut = draw(DT_SINGLELINE);
    EXPECT_NE(draw(DT_SINGLELINE | DT_END_ELLIPSIS), cut);
    EXPECT_NE(draw(DT_SINGLELINE | DT_PATH_ELLIPSIS), draw(DT_SINGLELINE | DT_END_ELLIPSIS));
}

TEST(PaintManagerGradient, EndsCarryTheirColoursAlongTheAxis) {
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    QImage vertical = Canvas(10, 100);
    {
        QPainter painter(&vertical);
        PM().GradientFill(&painter, CRect{0, 0, 10, 100}, red, blue, false);
    }
    for (int x = 0; x < 10; ++x) {
        // Over 100 rows the colour changes by about 2.55 a row, so a row sampled at its centre is
        // about 1.3 away from the end colour; hence the tolerance of 2.
        EXPECT_TRUE(Near(vertical.pixel(x, 0), red, 2));
        EXPECT_TRUE(Near(vertical.pixel(x, 99), blue, 2));
    }
    QImage horizontal = Canvas(100, 10);
    {
        QPainter painter(&horizontal);
        PM().GradientFill(&painter, CRect{0, 0, 100, 10}, red, blue, true);
    }
    for (int y = 0; y < 10; ++y) {
        EXPECT_TRUE(Near(horizontal.pixel(0, y), red, 2));
        EXPECT_TRUE(Near(horizontal.pixel(99, y), blue, 2));
    }
}

TEST(PaintManagerGradient, EqualColoursFillSolidlyAndANullPainterIsHarmless) {
    QImage image = Canvas(20, 20);
    {
        QPainter painter(&image);
        PM().GradientFill(&painter, CRect{0, 0, 20, 20}, RGB(1, 2, 3), RGB(1, 2, 3), false);
    }
    QImage solid(20, 20, QImage::Format_RGB32);
    solid.fill(qRgb(1, 2, 3));
    // Equal ends leave nothing to blend, so the match must be exact over the whole image, with no
    // tolerance.
    EXPECT_EQ(image, solid);
    // These calls have nothing to check afterwards; they only have to return.
    PM().GradientFill(nullptr, CRect{0, 0, 20, 20}, RGB(1, 2, 3), RGB(4, 5, 6), true);
    PM().GradientFill(nullptr, CRect{0, 0, 20, 20}, RGB(100, 100, 100), 40, true);
}

TEST(PaintManagerAnimate, ShowsOrHidesAfterTheAnimation) {
    QWidget window;
    window.resize(40, 30);
    // The 0 stands for a call that names no effect, which must still show and hide the window.
    for (const uint32_t effect : {AW_BLEND, AW_CENTER, AW_SLIDE | AW_HOR_POSITIVE,
                                  AW_VER_NEGATIVE, 0u}) {
        EXPECT_TRUE(PM().AnimateWindow(&window, 30, effect));
        EXPECT_TRUE(window.isVisible());
        // A mask left over from an animation would keep part of the window cut off.
        EXPECT_TRUE(window.mask().isEmpty());
        // Hiding comes after showing in each round, so the window is visible when the hiding
        // animation starts.
        EXPECT_TRUE(PM().AnimateWindow(&window, 30, effect | AW_HIDE));
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_FALSE(PM().AnimateWindow(nullptr, 30, AW_BLEND));
}

TEST(SysColors, ComeFromTheApplicationPalette) {
    const QPalette palette = QGuiApplication::palette();
    // The expected colours are read from the palette at run time because they vary with the
    // platform and style.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), ColorRefOf(palette.color(QPalette::Button)));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), ColorRefOf(palette.color(QPalette::ToolTipBase)));
    EXPECT_EQ(GetSysColor(COLOR_INFOTEXT), ColorRefOf(palette.color(QPalette::ToolTipText)));
    // An unknown index gives black.
    EXPECT_EQ(GetSysColor(999), RGB(0, 0, 0));
}

} // namespace
