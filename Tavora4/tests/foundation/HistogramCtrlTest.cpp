#include "foundation/HistogramCtrl.h"
#include "GuiTestApplication.h"
#include "TQGUIWinDefs.h"
#include "WidgetImage.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QRgb kBar = qRgb(0, 128, 255);
const QRgb kNavy = qRgb(0, 0, 64);
const QRgb kHatch = qRgb(0, 0, 128);

class HistogramCtrlTest : public ::testing::Test {
protected:
    // The widgets of the fixture need the application before they are made.
    static void SetUpTestSuite() { GuiTestApplication(); }
    void SetUp() override {
        m_parent.resize(300, 100);
        ASSERT_TRUE(m_histogram.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 200, 50}, &m_parent, 1001));
    }
    QImage Grab() { return WidgetImage(m_histogram); }
    // How many pixels of column x have the colour.
    static int ColumnPixels(const QImage& image, int x, QRgb colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += image.pixel(x, y) == colour ? 1 : 0;
        return count;
    }
    static int BarPixels(const QImage& image, int x) { return ColumnPixels(image, x, kBar); }
    static int AllBarPixels(const QImage& image) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += BarPixels(image, x);
        return count;
    }

    QWidget m_parent;
    CHistogramCtrl m_histogram;
};

TEST_F(HistogramCtrlTest, TheFirstBarScrollsOutAfterTheFiftyFirstValue) {
    m_histogram.SetRange(0, 100);
    m_histogram.SetPos(100);
    for (int i = 1; i < 50; ++i)
        m_histogram.SetPos(0);
    QImage image = Grab();
    EXPECT_EQ(BarPixels(image, 0), 50);
    EXPECT_EQ(BarPixels(image, 1), 50);
    EXPECT_EQ(AllBarPixels(image), 100);
    m_histogram.SetPos(0);
    EXPECT_EQ(AllBarPixels(Grab()), 0);
}

TEST_F(HistogramCtrlTest, ValuesAreClampedToTheBounds) {
    struct Case {
        uint32_t value;
        int height;
    };
    m_histogram.SetRange(10, 20);
    for (const Case& c : {Case{25, 50}, Case{5, 0}, Case{15, 25}, Case{20, 50}, Case{0xFFFFFFFF, 50}}) {
        m_histogram.SetPos(c.value);
        const QImage image = Grab();
        EXPECT_EQ(BarPixels(image, 196), c.height) << c.value;
        EXPECT_EQ(BarPixels(image, 197), c.height) << c.value;
        EXPECT_EQ(BarPixels(image, 198), 0) << c.value;
        EXPECT_EQ(image.pixel(196, 0) == kBar, c.height == 50) << c.value;
    }
    EXPECT_EQ(m_histogram.SetPos(12), 20u);
}

TEST_F(HistogramCtrlTest, NothingIsDrawnBeforeTheRange) {
    m_histogram.SetPos(50);
    const QImage image = Grab();
    EXPECT_EQ(AllBarPixels(image), 0);
    EXPECT_EQ(ColumnPixels(image, 100, kNavy), 0);
    m_histogram.SetRange(0, 100);
    const QImage background = Grab();
    EXPECT_GT(ColumnPixels(background, 100, kNavy), 0);
    EXPECT_GT(ColumnPixels(background, 100, kHatch), 0);
    EXPECT_EQ(ColumnPixels(background, 100, kNavy) + ColumnPixels(background, 100, kHatch), 50);
}

TEST_F(HistogramCtrlTest, AnEmptyRangeDrawsNoBar) {
    m_histogram.SetRange(5, 5);
    for (uint32_t value : {0u, 5u, 9u})
        m_histogram.SetPos(value);
    const QImage image = Grab();
    EXPECT_EQ(AllBarPixels(image), 0);
    EXPECT_EQ(ColumnPixels(image, 197, kNavy) + ColumnPixels(image, 197, kHatch), 50);
}

} // namespace
