/*
 * Checks the status bar that a KSPIPWnd view makes for itself: its place, panes, progress,
 * blinking, texts, tool tips and the codes its clicks send to the host. Most expectations compare
 * pixels of one painting of the bar with another, so no reference images are needed and the result
 * does not hang on the installed font. Pane rectangles come from the bar and are known once it has
 * been painted, which is why the fixture paints in its constructor. Time is driven by calling
 * OnTick() directly, with no timer to wait for.
 */
#include "KSCharConvert.h"
#include "KSPIPWndStatusBar.h"
#include "KSRPOpCrop.h"
#include "KSRenderPipeline.h"
#include "TQGUIHTMLWnd.h"
#include "TQPaintManager.h"
#include "ViewTestSupport.h"

#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A view 800 x 600 with its bar painted once, so that the panes are known.
struct BarFixture : ViewFixture {
    BarFixture() : ViewFixture(800, 600, false) { Paint(); }
    KSPIPWndStatusBar& bar() { return *view.StatusBar(); }
    // grab() renders the widget at once, so each call shows the state of that moment. The fixed
    // format lets whole images and single pixels be compared, with alpha always 255.
    QImage Paint() { return bar().grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The user's locale for as long as the object lives.
class PinnedLocale {
public:
    // The initialiser list reads the old locale before the body replaces it. The locale is shared
    // by the whole program, so the destructor must put it back, which also happens when an ASSERT
    // leaves the test early.
    explicit PinnedLocale(const QLocale& locale) : m_before(KSCharConvert::UserLocale()) {
        KSCharConvert::SetUserLocale(locale);
    }
    ~PinnedLocale() { KSCharConvert::SetUserLocale(m_before); }

private:
    QLocale m_before;
};

QImage Part(const QImage& image, const CRect& r) {
    return image.copy(r.ToQRect());
}

// The slice as the bar draws it: the strip's pixels at the opacity over the bar.
QRect StarRect(const KSPIPWndStatusBar& bar, int i) {
    const int w = 16;
    // Star i starts 16 * i pixels into the rating pane and is centred in the height: in a bar 22
    // pixels high, star 2 starts 32 pixels in and 3 pixels down.
    return {bar.RatingRect().left + i * w, (bar.height() - w) / 2, w, w};
}

} // namespace

TEST(KSPIPWndStatusBar, TheViewMakesItsBarAtTheBottom) {
    BarFixture f;
    KSPIPWndStatusBar& bar = f.bar();
    EXPECT_EQ(bar.GetDlgCtrlID(), 200u);
    EXPECT_TRUE(bar.isVisible());
    const QFontMetrics* metrics =
        CTQPaintManager::Instance().GetFontMetrics(CTQPaintManager::FontNormal);
    // The bar follows the font but is never lower than 22 pixels: a font height of 15 gives 22,
    // one of 20 gives 24. The image rectangle loses exactly this height while the bar is shown and
    // gets it back when the bar is hidden.
    const int height = std::max(22, metrics->height() + 4);
    EXPECT_EQ(bar.geometry(), QRect(0, 600 - height, 800, height));
    CRect image;
    f.view.GetImageRect(image);
    EXPECT_EQ(image, (CRect{0, 0, 800, 600 - height}));
    f.view.SetShowStatusBar(false);
    EXPECT_FALSE(bar.isVisible());
    f.view.GetImageRect(image);
    EXPECT_EQ(image, (CRect{0, 0, 800, 600}));
    f.view.SetShowStatusBar(true);
    EXPECT_TRUE(bar.isVisible());
}

TEST(KSPIPWndStatusBar, TheProgressIsHeldToItsRange) {
    struct SCase {
        int given, shown;
    };
    // Values beyond 0 to 100 are moved to the nearer end instead of being refused, and the bar's
    // own value and the progress widget's must agree.
    const SCase cases[] = {{150, 100}, {-5, 0}, {40, 40}};
    BarFixture f;
    // A new bar shows its progress bar at 50.
    EXPECT_EQ(f.bar().ProgressBar()->value(), 50);
    EXPECT_EQ(f.bar().ProgressBar()->property("TQCtrlId").toUInt(), 100u);
    for (const SCase& c : cases) {
        f.bar().SetProgress(c.given);
        EXPECT_EQ(f.bar().Progress(), c.shown) << c.given;
        EXPECT_EQ(f.bar().ProgressBar()->value(), c.shown) << c.given;
    }
    // Hiding the progress also resets the widget to 0, so a later showing does not start from the
    // old value of 40.
    f.bar().ShowProgress(false);
    EXPECT_TRUE(f.bar().ProgressBar()->isHidden());
    EXPECT_EQ(f.bar().ProgressBar()->value(), 0);
}

TEST(KSPIPWndStatusBar, TheRankShowsBrightAndDimStars) {
    BarFixture f;
    f.view.SetRank(5);
    const QImage bright = f.Paint();
    f.view.SetRank(0);
    const QImage dim = f.Paint();
    f.view.SetRank(3);
    const QImage three = f.Paint();
    for (int i = 0; i < 5; ++i) {
        const QRect star = StarRect(f.bar(), i);
        // At rank 3 the stars 0 to 2 must look as they do at rank 5, and the stars 3 and 4 as they
        // do at rank 0.
        EXPECT_EQ(three.copy(star), (i < 3 ? bright : dim).copy(star)) << i;
    }
    // Without this check the loop above would also pass if bright and dim stars were drawn alike.
    EXPECT_NE(bright.copy(StarRect(f.bar(), 0)), dim.copy(StarRect(f.bar(), 0)));
    // A bright star is slice 0 itself where the slice is opaque.
    KSPIP icons(f.bar().RatingIcons());
    const QImage strip = icons.GetDisplayView().convertToFormat(QImage::Format_ARGB32);
    const QRect star = StarRect(f.bar(), 0);
    // The painted image has no transparency and reports alpha 255, so the same alpha is forced
    // onto the strip's pixel before comparing.
    EXPECT_EQ(bright.pixel(star.left() + 8, star.top() + 8), strip.pixel(8, 8) | 0xFF000000u);
}

TEST(KSPIPWndStatusBar, AFileOperationBlinksEverySixthTick) {
    BarFixture f;
    KSPIPWndStatusBar& bar = f.bar();
    bar.SetFileOperation(true);
    std::vector<int> blink;
    for (int tick = 1; tick <= 13; ++tick) {
        bar.OnTick();
        blink.push_back(bar.BlinkState());
    }
    // The state flips on ticks 6 and 12, so after 13 ticks it is 0 again. Five more ticks pass the
    // 18th, where it turns to 1, and the bright picture can be taken.
    EXPECT_EQ(blink, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0}));
    const QImage dim = f.Paint();
    for (int tick = 0; tick < 5; ++tick)
        bar.OnTick();
    ASSERT_EQ(bar.BlinkState(), 1);
    const QImage bright = f.Paint();
    EXPECT_NE(Part(dim, bar.StatePaneRect(3)), Part(bright, bar.StatePaneRect(3)));
    // The text is that of a file operation whatever the status text is.
    f.view.SetStatusBarText(u"Something else"_qs, 0);
    const QImage busy = f.Paint();
    bar.SetFileOperation(false);
    f.view.SetStatusBarText(u"File operation in progress..."_qs, 0);
    const QImage plain = f.Paint();
    // Only the strip between the bookmark and the progress bar is compared, since the file
    // operation's own pane may differ between the two pictures.
    const CRect text{bar.BookmarkRect().right, 0, bar.ProgressBar()->geometry().left(), bar.height()};
    EXPECT_EQ(Part(busy, text), Part(plain, text));
}

TEST(KSPIPWndStatusBar, TwoBarsTickingInTurnBothBlink) {
    BarFixture a, b;
    a.bar().SetFileOperation(true);
    b.bar().SetFileOperation(true);
    // Each bar must count its own ticks. A counter shared by both would reach 6 and 12 in b's
    // turns only: b would flip twice and end at 0, and a would never flip.
    for (int tick = 0; tick < 6; ++tick) {
        a.bar().OnTick();
        b.bar().OnTick();
    }
    EXPECT_EQ(a.bar().BlinkState(), 1);
    EXPECT_EQ(b.bar().BlinkState(), 1);
}

TEST(KSPIPWndStatusBar, WorkingAdvancesTheFrameAndWraps) {
    BarFixture f;
    f.bar().OnTick();
    EXPECT_EQ(f.bar().WorkingFrame(), 0) << "idle";
    f.bar().SetWorking(true);
    // The idle tick before this must not count. Nine working ticks end at frame 1, which fits a
    // cycle of eight frames.
    for (int tick = 0; tick < 9; ++tick)
        f.bar().OnTick();
    EXPECT_EQ(f.bar().WorkingFrame(), 1);
}

TEST(KSPIPWndStatusBar, ClicksReachTheHostWithTheirPanesCode) {
    BarFixture f;
    f.Show(400, 300);
    // The cases below take their points from the pane rectangles, so the bar is painted again now
    // that there is an image to describe.
    f.Paint();
    KSPIPWndStatusBar& bar = f.bar();
    struct SCase {
        QPoint at;
        uint32_t code;
    };
    const int mid = bar.height() / 2;
    // The rating, bookmark and information panes have codes of their own. A state pane and the
    // empty strip beside the bookmark report a plain left button press.
    const SCase cases[] = {
        {{bar.StatePaneRect(1).left + 5, mid}, KSPIPWnd::MsgLButtonDown},
        {{bar.InfoRect().left + 20, mid}, KSPIPWnd::MsgStatusText},
        {{bar.RatingRect().left + 20, mid}, KSPIPWnd::MsgStatusRating},
        {{bar.BookmarkRect().left + 5, mid}, KSPIPWnd::MsgStatusBookmark},
        {{bar.BookmarkRect().right + 30, mid}, KSPIPWnd::MsgLButtonDown},
    };
    for (const SCase& c : cases) {
        f.host.received.clear();
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, c.at);
        ASSERT_FALSE(f.host.received.empty()) << c.code;
        EXPECT_EQ(f.host.received.front().code, c.code);
        // The host gets the point in the view's coordinates, not the bar's: with a bar 22 pixels
        // high in the 600 pixel view, y = 11 in the bar arrives as 589.
        const QPoint inView = bar.mapTo(&f.view, c.at);
        EXPECT_EQ(f.host.received.front().params.X, inView.x());
        EXPECT_EQ(f.host.received.front().params.Y, inView.y());
    }
}

TEST(KSPIPWndStatusBar, WithoutAnImageTheInformationPaneIsTwoSeparators) {
    BarFixture f;
    const QImage bar = f.Paint();
    // Here x0 is 84. Each separator is a light column followed by a dark one, at 84 and 85 and
    // again at 94 and 95, with eight columns of plain background between them; the pane therefore
    // ends at 96.
    const int x0 = 4 * 16 + 20, y = bar.height() / 2;
    const QRgb light = RgbOf(CTQPaintManager::LightenColor(RGB(68, 75, 83), 32));
    const QRgb dark = RgbOf(CTQPaintManager::DarkenColor(RGB(68, 75, 83), 64));
    for (int x : {x0, x0 + 10}) {
        EXPECT_EQ(bar.pixel(x, y), light) << x;
        EXPECT_EQ(bar.pixel(x + 1, y), dark) << x;
    }
    for (int x = x0 + 2; x < x0 + 10; ++x)
        EXPECT_EQ(bar.pixel(x, y), RgbOf(RGB(39, 43, 48))) << x;
    EXPECT_EQ(f.bar().InfoRect().left, x0);
    EXPECT_EQ(f.bar().InfoRect().right, x0 + 12);
}

TEST(KSPIPWndStatusBar, TheInformationNamesSizeCropAndZoom) {
    // The thousands separator and the decimal point follow the user's locale, so it is pinned
    // before any text is built.
    PinnedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    BarFixture f;
    f.Show(4000, 3000);
    EXPECT_EQ(f.bar().InfoText(), u"4,000 x 3,000 | Fit"_qs);
    auto* crop = static_cast<KSRPOpCrop*>(f.view.Pipeline()->GetOperation(KSRPOpCrop::kID));
    ASSERT_NE(crop, nullptr);
    // The crop's size is taken from its corners: 110 - 10 = 100 wide and 60 - 10 = 50 high.
    crop->m_corners = {QPoint(10, 10), QPoint(110, 10), QPoint(110, 60), QPoint(10, 60)};
    crop->Enabled() = true;
    // While the image is fitted the text says "Fit" in place of a number, so fitting is switched
    // off before the scale is set.
    f.view.SetFitToWindow(false);
    f.view.SetScale(0.25, false, false);
    EXPECT_EQ(f.bar().InfoText(), u"4,000 x 3,000 | (Crop: 100 x 50) | 25.0%"_qs);
    crop->Enabled() = false;
}

TEST(KSPIPWndStatusBar, EveryAreaButTheInformationHasItsTip) {
    BarFixture f;
    f.Show(400, 300);
    f.Paint();
    KSPIPWndStatusBar& bar = f.bar();
    const int mid = bar.height() / 2;
    struct SCase {
        QPoint at;
        uintptr_t flag;
        QString text;
    };
    const SCase cases[] = {
        {{bar.RatingRect().left + 3, mid}, 0, u"Rating and Label of the image. Click to modify."_qs},
        {{bar.BookmarkRect().left + 3, mid}, 0, u"Click to toggle the Bookmark"_qs},
        {{bar.StatePaneRect(0).left + 3, mid}, 0, u"Active while the window is processing"_qs},
        {{bar.StatePaneRect(1).left + 3, mid}, 0, u"Highlighted if a cached image is used"_qs},
        {{bar.StatePaneRect(2).left + 3, mid}, 0,
         u"Active if low-res or preview image data has been loaded"_qs},
        {{bar.StatePaneRect(3).left + 3, mid}, 0, u"Active if a file operation is in progress"_qs},
        {{bar.InfoRect().left + 20, mid}, 0, QString()},
        {{bar.RatingRect().left + 3, mid}, 1, QString()},
        {{bar.BookmarkRect().right + 30, mid}, 0, QString()},
    };
    for (const SCase& c : cases) {
        CTQGUIHTMLWnd::SMsg msg;
        // The old text shows that the bar writes the message even when it has no tip: it must come
        // back empty, with 0 returned. A flag of 1 gives no tip even over the rating pane.
        msg.Text = u"stale"_qs;
        msg.Point = CPoint::FromQPoint(bar.mapToGlobal(c.at));
        EXPECT_EQ(bar.OnTQToolTipMsg(c.flag, reinterpret_cast<intptr_t>(&msg)), c.text.isEmpty() ? 0 : 1);
        EXPECT_EQ(msg.Text, c.text);
    }
    EXPECT_EQ(bar.ToolTip().MaxWidth(), 300);
}

TEST(KSPIPWndStatusBar, APathIsShortenedInItsMiddle) {
    BarFixture f;
    const QString path = u"/home/someone/pictures/2026/holidays/by the sea/evening/IMG_0001.jpg"_qs;
    f.view.SetStatusBarText(path, DT_PATH_ELLIPSIS);
    // The view keeps the whole path; shortening happens only when the bar draws it.
    EXPECT_EQ(f.view.GetStatusBarText(), path);
    EXPECT_EQ(f.bar().TextFlags(), DT_PATH_ELLIPSIS);
    // The narrower view leaves too little room for the path. Events are processed so that the bar
    // and its progress widget have moved before they are measured.
    f.view.resize(520, 400);
    QCoreApplication::processEvents();
    const QImage elided = f.Paint();
    const int left = f.bar().BookmarkRect().right + 4;
    const int right = f.bar().ProgressBar()->geometry().left() - 8;
    const QFontMetrics* metrics =
        CTQPaintManager::Instance().GetFontMetrics(CTQPaintManager::FontNormal);
    const QString expected = metrics->elidedText(path, Qt::ElideMiddle, right - left);
    ASSERT_TRUE(expected.startsWith(u"/home"_qs));
    ASSERT_TRUE(expected.endsWith(u".jpg"_qs));
    // The text shortened beforehand is drawn with no flags and must give the same pixels as the
    // path that the bar shortened itself, between margins of 4 and 8 pixels.
    f.view.SetStatusBarText(expected, 0);
    const QImage plain = f.Paint();
    const CRect text{left, 0, right, f.bar().height()};
    EXPECT_EQ(Part(elided, text), Part(plain, text));
}
