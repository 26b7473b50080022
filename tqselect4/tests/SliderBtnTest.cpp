/*
 * Drives a CSliderBtn with hand-made mouse events and checks three things: the position it
 * reports, the calls it makes to PositionChanged, and the pixels it paints. The callback appends
 * each id and value to m_told, so the tests can count notifications as well as read them. Painting
 * is checked on a grabbed image against the bar's own palette. The expected numbers depend on the
 * fixed Width of 200, so changing it means working out the tables again.
 */
#include "TQWnd.h"
#include "controls/SliderBtn.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

// The value bar on its own: clicks and drags over ranges, text values, and what it paints.
class SliderBtnTest : public testing::Test {
protected:
    static constexpr int Width = 200;
    static constexpr int Height = 10;

    void SetUp() override {
        m_host.resize(Width + 20, 40);
        m_bar.setParent(&m_host);
        m_bar.setGeometry(10, 10, Width, Height);
        CTQWnd::SetDlgCtrlID(&m_bar, 14010);
        m_bar.PositionChanged = [this](int id, int value) { m_told.push_back({id, value}); };
        m_host.show();
        QApplication::processEvents();
    }
    // Sent straight to the bar without any hit test, so x may lie outside the widget, as the drag
    // test needs.
    void Mouse(QEvent::Type type, int x) {
        const QPointF at(x, Height / 2);
        // Qt reports the buttons still down after the event, so a release no longer counts the
        // left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, m_bar.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&m_bar, &event);
    }
    // RGB32 pixels are opaque, as are the values of QColor::rgb(), so the two can be compared
    // directly.
    QImage Pixels() { return m_bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // QWidget::palette() follows the widget's present state, so after setEnabled(false) this gives
    // the disabled colours. Ask for it after the state has changed.
    QRgb Colour(QPalette::ColorRole role) const { return m_bar.palette().color(role).rgb(); }
    // The pixels of the middle row inside the frame that show the bar colour.
    int HighlightedInRow(const QImage& image) const {
        int count = 0;
        // The first and last columns belong to the frame and are left out.
        for (int x = 1; x < image.width() - 1; ++x)
            count += image.pixel(x, Height / 2) == Colour(QPalette::Highlight);
        return count;
    }

    QWidget m_host;
    CSliderBtn m_bar;
    std::vector<std::pair<int, int>> m_told;
};

TEST_F(SliderBtnTest, ClicksSetTheValueWithoutTheMinimumsOffset) {
    struct Case {
        int32_t minimum;
        int32_t maximum;
        int32_t left;
        int32_t middle;
        int32_t right;
    };
    // The right edge of 1..32000 lands just below 31999: the minimum is not added.
    const Case cases[] = {
        {1, 32000, 1, 15999, 31839},
        {1, 100, 1, 49, 98},
        {0, 10000, 0, 5000, 9950},
        {5, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum);
        m_bar.SetRange(c.minimum, c.maximum);
        // The value is x * (maximum - minimum) / Width, cut to a whole number and then held in the
        // range. For 1..100 the middle gives 100 * 99 / 200 = 49.5, so 49, and the last pixel
        // gives 199 * 99 / 200 = 98.505, so 98. At x = 0 the result 0 is raised to the minimum.
        const std::pair<int, int32_t> clicks[] = {{0, c.left}, {Width / 2, c.middle}, {Width - 1, c.right}};
        for (const auto& [x, value] : clicks) {
            m_told.clear();
            Mouse(QEvent::MouseButtonPress, x);
            EXPECT_TRUE(m_bar.IsTracking());
            // A press starts the tracking but tells nothing; the single notification of a click
            // comes with the release.
            EXPECT_TRUE(m_told.empty());
            Mouse(QEvent::MouseButtonRelease, x);
            EXPECT_FALSE(m_bar.IsTracking());
            EXPECT_EQ(m_bar.GetPos(), value) << x;
            ASSERT_EQ(m_told.size(), 1u);
            EXPECT_EQ(m_told[0], std::make_pair(14010, int(value)));
        }
    }
}

TEST_F(SliderBtnTest, ADragBeyondBothEndsStaysInRangeAndTellsEveryMove) {
    m_bar.SetRange(1, 100);
    Mouse(QEvent::MouseButtonPress, Width / 2);
    // The last x times the span of 99 is beyond a 32-bit int, so the position has to be worked out
    // in a wider type for it to end at 100.
    const int moves[] = {-500, -1, Width * 3, Width + 1, std::numeric_limits<int>::max() / 2};
    for (const int x : moves)
        Mouse(QEvent::MouseMove, x);
    // One entry for each move and none for the press. Repeated values are told again: the first
    // two moves both give 1.
    ASSERT_EQ(m_told.size(), std::size(moves));
    // Just past the right edge is still short of the maximum: 201 / 200 of 99 is 99.
    const int expected[] = {1, 1, 100, 99, 100};
    for (size_t i = 0; i < m_told.size(); ++i)
        EXPECT_EQ(m_told[i].second, expected[i]) << i;
    Mouse(QEvent::MouseButtonRelease, -3);
    // The release adds a notification of its own.
    EXPECT_EQ(m_told.size(), std::size(moves) + 1);
    // A move after the drag has ended tells nothing.
    Mouse(QEvent::MouseMove, 10);
    EXPECT_EQ(m_told.size(), std::size(moves) + 1);
}

TEST_F(SliderBtnTest, TextsSetTheirLeadingNumberHeldAtThe32BitLimitsThenTheRange) {
    // Blanks before the number and a sign are accepted, and reading stops at the first other
    // character. The 24-digit text shows that leading zeros do not count towards an overflow: it
    // is 12, not the limit.
    const std::pair<const char16_t*, int32_t> numbers[] = {
        {u"", 0}, {u"abc", 0}, {u"50000", 50000}, {u"99999999999", std::numeric_limits<int32_t>::max()},
        {u"-99999999999", std::numeric_limits<int32_t>::min()}, {u"  42abc", 42}, {u"+7", 7}, {u"-", 0},
        {u"000000000000000000000012", 12}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(CSliderBtn::LeadingNumber(QString::fromUtf16(text)), value) << QString::fromUtf16(text).toStdString();

    m_bar.SetRange(1, 32000);
    // Two limits apply in turn: 99999999999 is first held at 2147483647 and then at the range's
    // 32000. A text without a number reads as 0 and is raised to the minimum 1.
    const std::pair<const char16_t*, int32_t> positions[] = {
        {u"", 1}, {u"abc", 1}, {u"50000", 32000}, {u"99999999999", 32000}, {u"-99999999999", 1}, {u"120", 120}};
    for (const auto& [text, value] : positions) {
        m_bar.SetPosFromText(QString::fromUtf16(text));
        EXPECT_EQ(m_bar.GetPos(), value) << QString::fromUtf16(text).toStdString();
    }
    // Setting a position from text does not call PositionChanged, in contrast to the mouse.
    EXPECT_TRUE(m_told.empty());
}

TEST_F(SliderBtnTest, AnUnsetBarStandsAtItsMinimumAndAReversedRangeGivesTheMaximum) {
    EXPECT_EQ(m_bar.GetPos(), 0);
    m_bar.SetRange(10, 20);
    EXPECT_EQ(m_bar.GetPos(), 10);
    m_bar.SetRange(20, 10);
    m_bar.SetPos(15);
    // With 20 as minimum and 10 as maximum, 15 is raised to 20 and then cut to 10, so the upper
    // limit must be applied last.
    EXPECT_EQ(m_bar.GetPos(), 10);
    EXPECT_EQ(m_bar.FilledWidth(), 0);
}

TEST_F(SliderBtnTest, ADisabledBarShowsItsSunkenFrameAroundAnEmptyBar) {
    m_bar.SetRange(1, 100);
    m_bar.SetPos(100);
    QImage image = Pixels();
    // The frame takes two of the 200 columns and the raised edge of the filled part another two,
    // which leaves 196.
    EXPECT_EQ(HighlightedInRow(image), Width - 4);
    m_bar.setEnabled(false);
    // The earlier image is a snapshot, so the bar has to be grabbed again.
    image = Pixels();
    EXPECT_EQ(HighlightedInRow(image), 0);
    for (int x = 1; x < Width - 1; ++x)
        ASSERT_EQ(image.pixel(x, Height / 2), Colour(QPalette::Button)) << x;
    // Shadow at the top and left, highlight at the bottom and right.
    EXPECT_EQ(image.pixel(Width / 2, 0), Colour(QPalette::Dark));
    EXPECT_EQ(image.pixel(0, Height / 2), Colour(QPalette::Dark));
    EXPECT_EQ(image.pixel(Width / 2, Height - 1), Colour(QPalette::Light));
    EXPECT_EQ(image.pixel(Width - 1, Height / 2), Colour(QPalette::Light));
}

TEST_F(SliderBtnTest, EveryValueOfAPercentRangePaintsItsShareOfTheBar) {
    // In whole numbers the share of a range under 100 would divide by zero.
    m_bar.SetRange(1, 100);
    const int inner = Width - 2;
    int previous = -1;
    for (int32_t value = 1; value <= 100; ++value) {
        m_bar.SetPos(value);
        // The span is 99, so 50 gives 50.5, cut to 50, and 99 of the 198 inner columns. The value
        // 99 already gives 100 percent, and 100 gives 101, which the next line holds at 100.
        const int percent = int(value * 100.0 / 99.0);
        const int filled = int(std::lround(inner * std::min(percent, 100) / 100.0));
        ASSERT_EQ(m_bar.FilledWidth(), filled) << value;
        ASSERT_GE(filled, previous);
        previous = filled;
        const QImage image = Pixels();
        // The filled part's raised edge takes its first and last column.
        ASSERT_EQ(HighlightedInRow(image), std::max(0, filled - 2)) << value;
        // Looks at the first column after the filled part, which shows the button colour as long
        // as the bar is not full. When it is full, 1 + 198 = 199 is the frame's right column,
        // still inside the image.
        ASSERT_EQ(image.pixel(1 + filled, Height / 2) == Colour(QPalette::Button), filled < inner) << value;
    }
    EXPECT_EQ(previous, inner);
    // A range of a single value has a span of 0 and must paint no filled part instead of dividing
    // by it.
    m_bar.SetRange(5, 5);
    m_bar.SetPos(5);
    EXPECT_EQ(HighlightedInRow(Pixels()), 0);
}
