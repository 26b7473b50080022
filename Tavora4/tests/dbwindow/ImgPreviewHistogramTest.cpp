/*
 * Checks the histogram strip of the preview pane: its place below the image, which picture it
 * counts, the channel option, the toggle command and the mark that follows the pointer. A test
 * shows a file through the fixture and then reads the counts, the grabbed pixels or the mark's
 * position from the histogram window. Changed options are written to the settings first and then
 * announced through OnDocumentUpdate.
 */
#include "ImgPreviewFixture.h"

#include <QMouseEvent>
#include <QTest>
#include <numeric>

namespace {

using ImgPreviewHistogramTest = ImgPreviewFixture;

// Pure red, which sets the drawn curve apart from the fixture's Red of (220, 30, 30).
constexpr QRgb CurveRed = qRgb(255, 0, 0);
constexpr QRgb Grey = qRgb(128, 128, 128);

// Compares exactly, without the margin of Near, because the histogram is painted and has not been
// through JPEG.
int CountOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

// The level with the highest count. Of equal peaks the lowest level wins, and a histogram of zeros
// gives 0.
size_t PeakOf(const LBitmap::Histogram& counts) {
    return size_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

TEST_F(ImgPreviewHistogramTest, TheHistogramUnderTheImageCountsTheShownImage) {
    CHistoWnd& histogram = m_preview.Histogram();
    ASSERT_TRUE(histogram.isVisible());
    EXPECT_EQ(histogram.geometry(), QRect(0, m_preview.height() - CImgPreview::HistogramHeight, m_preview.width(),
                                          CImgPreview::HistogramHeight));
    // QRect::bottom() is the last row inside the rectangle, so one more is the row where the
    // histogram has to begin.
    EXPECT_EQ(m_preview.ImageWindow().geometry().bottom() + 1, histogram.y());
    EXPECT_EQ(histogram.GetMode(), CHistoWnd::ModeMaster | CHistoWnd::ModeColours);
    EXPECT_FALSE(histogram.HasHistogram());
    EXPECT_EQ(CountOf(histogram.grab().toImage(), CurveRed), 0);

    Show(AddJpeg(u"red.jpg"_qs, QSize(80, 60), Red));
    ASSERT_TRUE(histogram.HasHistogram());
    const LBitmap::Histograms& counts = histogram.GetCounts();
    const auto& red = counts[LBitmap::ChannelRed];
    // Each pixel counts once in the channel, 4800 in all, so the counts come from the image and
    // not from its scaled view.
    EXPECT_EQ(std::accumulate(red.begin(), red.end(), 0u), 80u * 60u);
    EXPECT_NEAR(double(PeakOf(red)), qRed(Red), 8);
    EXPECT_NEAR(double(PeakOf(counts[LBitmap::ChannelBlue])), qBlue(Red), 8);
    const QImage drawn = histogram.grab().toImage();
    // Two pixels below the top edge at half width, away from the peaks of a red image near levels
    // 30 and 220, so this pixel is background.
    EXPECT_EQ(drawn.pixel(drawn.width() / 2, CHistoWnd::Inset + 2), Grey);
    EXPECT_GT(CountOf(drawn, CurveRed), 0);
}

// Each case follows a red file, so that a histogram left from it shows.
TEST_F(ImgPreviewHistogramTest, TheHistogramCountsTheCacheImageShownAndNothingWhenNoneIs) {
    const struct {
        const char* what;
        bool online;
        bool cacheImage;
        bool counted;
    } cases[] = {
        {"on line from the cache image", true, true, true},
        {"away with a cache image", false, true, true},
        {"away without one", false, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Switched off again for the red file, which has no cache image and has to be shown from
        // its own decode.
        Settings().Data.CacheAlwaysUse = false;
        Show(AddJpeg(u"before%1.jpg"_qs.arg(n), QSize(80, 60), Red));
        // The three sources differ in the blue channel: 30 in the red file before, 60 in this file
        // and 220 in its cache image. The peak checked below therefore tells which picture was
        // counted.
        const uint32_t file = AddJpeg(u"cached%1.jpg"_qs.arg(n++), QSize(120, 90), Green);
        if (c.cacheImage)
            WriteCacheImage(file, Blue);
        if (!c.online)
            Remove(file);
        // A file on disk shows its cache image only with this setting on. A file that is away has
        // to fall back to it with the setting off.
        Settings().Data.CacheAlwaysUse = c.online;
        Show(file);
        const CHistoWnd& histogram = m_preview.Histogram();
        ASSERT_EQ(histogram.HasHistogram(), c.counted) << c.what;
        if (c.counted) {
            EXPECT_NEAR(double(PeakOf(histogram.GetCounts()[LBitmap::ChannelBlue])), qBlue(Blue), 8)
                << c.what;
        }
    }
}

// Alone on white the area is drawn mid-grey; back with the channels it is light grey again.
TEST_F(ImgPreviewHistogramTest, WithoutTheChannelOptionTheOptionsChangeLeavesTheGreyAreaOnWhite) {
    Show(AddJpeg(u"plain.jpg"_qs, QSize(80, 60), Red));
    Settings().Data.HistogramChannels = false;
    m_preview.OnDocumentUpdate(nullptr, 4, nullptr);
    CHistoWnd& histogram = m_preview.Histogram();
    EXPECT_EQ(histogram.GetMode(), CHistoWnd::ModeMaster);
    const QImage drawn = histogram.grab().toImage();
    EXPECT_EQ(drawn.pixel(drawn.width() / 2, CHistoWnd::Inset + 2), qRgb(255, 255, 255));
    EXPECT_EQ(CountOf(drawn, CurveRed), 0);
    EXPECT_GT(CountOf(drawn, Grey), 0);
    EXPECT_EQ(CountOf(drawn, qRgb(192, 192, 192)), 0);

    Settings().Data.HistogramChannels = true;
    // Another hint than the one used above; either has to make the histogram take up the changed
    // option.
    m_preview.OnDocumentUpdate(nullptr, 19, nullptr);
    EXPECT_EQ(histogram.GetMode(), CHistoWnd::ModeMaster | CHistoWnd::ModeColours);
    EXPECT_EQ(histogram.GetMasterColor(), CHistoWnd::DefaultMasterColor);
    EXPECT_GT(CountOf(histogram.grab().toImage(), CurveRed), 0);
}

TEST_F(ImgPreviewHistogramTest, TheHistogramCommandGivesItsPlaceToTheImageAndTheChoiceIsKept) {
    // Larger than the window, so that "Fit" fills it.
    Show(AddJpeg(u"fills.jpg"_qs, QSize(800, 600), Red));
    // A point 20 pixels above the pane's lower edge lies in the histogram while that is shown and
    // in the image once it is hidden.
    const QPoint bottom(m_preview.width() / 2, m_preview.height() - 20);
    EXPECT_EQ(CommandState(m_preview, CImgPreview::ToggleHistogramCommand).Check(), 1);
    EXPECT_FALSE(Near(m_preview.grab().toImage().pixel(bottom), Red));

    RunCommand(m_preview, CImgPreview::ToggleHistogramCommand);
    EXPECT_EQ(CommandState(m_preview, CImgPreview::ToggleHistogramCommand).Check(), 0);
    EXPECT_FALSE(m_preview.Histogram().isVisible());
    EXPECT_EQ(m_preview.ImageWindow().geometry().bottom(), m_preview.height() - 1);
    EXPECT_TRUE(Near(m_preview.grab().toImage().pixel(bottom), Red));

    CTQWorkspace saved = m_document->m_Workspace;
    m_preview.SaveState(saved);
    // The default of 1 makes a missing entry fail, so this proves that SaveState wrote the 0.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\Preview"_qs, u"ShowHisto"_qs, 1), 0);
    WatchedPreview reopened;
    ASSERT_TRUE(reopened.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 330), &m_host, 1203));
    reopened.LoadState(saved, m_document);
    EXPECT_FALSE(reopened.Histogram().isVisible());
    RunCommand(reopened, CImgPreview::ToggleHistogramCommand);
    EXPECT_TRUE(reopened.Histogram().isVisible());
    // A preview switched off shows no histogram either.
    RunCommand(reopened, CImgPreview::TogglePreviewCommand);
    EXPECT_FALSE(reopened.Histogram().isVisible());
}

TEST_F(ImgPreviewHistogramTest, TheMarkFollowsTheColourUnderThePointerWhileTheHistogramIsShown) {
    QImage image(QSize(80, 60), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Columns 0 to 39 stay black and 40 to 79 turn white, the two ends of the histogram's scale.
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    Show(AddFile(u"halves.jpg"_qs, fixtures::MakeJpeg(image)));
    // The mark is drawn straight onto the window, which needs it on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    CTQPVovaWnd& window = m_preview.ImageWindow();
    const int middle = window.viewport()->height() / 2;
    // Viewport points over the black and over the white half.
    QPoint dark(-1, middle);
    QPoint light(-1, middle);
    // Walks along one row of the viewport and maps each point to an image pixel, skipping points
    // beside the image. The first point over columns 0 to 9 becomes the dark one and the last over
    // columns 71 to 79 the light one, both well away from the edge at 40, where JPEG blurs the
    // colours. A coordinate left at -1 means that none was found.
    for (int x = 0; x < window.viewport()->width(); ++x) {
        QPoint pixel;
        if (!window.ViewportToBitmap(QPoint(x, middle), pixel))
            continue;
        if (pixel.x() < 10 && dark.x() < 0)
            dark.setX(x);
        if (pixel.x() > 70)
            light.setX(x);
    }
    ASSERT_GE(dark.x(), 0);
    ASSERT_GE(light.x(), 0);
    const auto moveTo = [&](const QPoint& at) {
        // Sent straight to the viewport, so the test needs neither a real pointer nor a pressed
        // button.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), window.viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.viewport(), &move);
        return m_preview.Histogram().GetMarkerPosition();
    };
    const CRect area = m_preview.Histogram().GetDrawingArea();
    const int left = moveTo(dark);
    const int right = moveTo(light);
    // Black has to mark 5 to 10 pixels inside the left edge, and white at most 10 from the right
    // one but still inside the area.
    EXPECT_LE(left, area.left + 10);
    EXPECT_GE(left, area.left + 5);
    EXPECT_GE(right, area.right - 10);
    EXPECT_LT(right, area.right);
    // Going back gives the same position, so the mark depends on the colour alone and not on where
    // it was.
    EXPECT_EQ(moveTo(dark), left);

    RunCommand(m_preview, CImgPreview::ToggleHistogramCommand);
    // Hidden, the histogram keeps the mark where it was.
    EXPECT_EQ(moveTo(light), left);
}

// The mark shows the colour as the window shows it, after the monitor's gamma, not the
// stored pixel.
TEST_F(ImgPreviewHistogramTest, TheMarkTakesTheColourTheWindowShows) {
    Settings().Data.MonitorGamma = 200;
    Show(AddJpeg(u"grey.jpg"_qs, QSize(80, 60), qRgb(100, 100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    CTQPVovaWnd& window = m_preview.ImageWindow();
    const QPoint middle = window.viewport()->rect().center();
    // The grab holds the colour after the gamma, while the bitmap read below holds the pixel
    // before it.
    const QRgb shown = window.viewport()->grab().toImage().pixel(middle);
    QPoint pixel;
    ASSERT_TRUE(window.ViewportToBitmap(middle, pixel));
    const QRgb stored = window.Bitmap().Image().pixel(pixel);
    // With a smaller difference the two marks could fall on the same place and the test would
    // prove nothing.
    ASSERT_GT(std::abs(qGray(shown) - qGray(stored)), 20);

    CHistoWnd& histogram = m_preview.Histogram();
    // ShowValue is called with both colours only to learn where each puts the mark.
    histogram.ShowValue(RGB(qRed(stored), qGreen(stored), qBlue(stored)));
    const int atStored = histogram.GetMarkerPosition();
    histogram.ShowValue(RGB(qRed(shown), qGreen(shown), qBlue(shown)));
    const int atShown = histogram.GetMarkerPosition();
    ASSERT_NE(atStored, atShown);
    // Puts the mark back at the stored colour, so that MarkColour has to move it. Left at the
    // shown colour, the last check would pass without any work.
    histogram.ShowValue(RGB(qRed(stored), qGreen(stored), qBlue(stored)));
    m_preview.MarkColour(middle);
    EXPECT_EQ(histogram.GetMarkerPosition(), atShown);
}

} // namespace
