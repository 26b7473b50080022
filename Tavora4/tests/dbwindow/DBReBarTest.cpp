/*
 * Lays out two bands with children 16 and 40 high in a shown bar and plays mouse drags and
 * double-clicks on their grippers. The fixture registers its height callback after both bands are
 * in, so m_reports holds just what changes later. The tests then compare the bar's own geometry,
 * the children's visibility and those reports.
 */
#include "GuiTestApplication.h"
#include "dbwindow/DBReBar.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A band's child of a fixed size.
class SizedChild : public QWidget {
public:
    explicit SizedChild(QSize size) : m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

class DBReBarTest : public testing::Test {
protected:
    DBReBarTest() {
        GuiTestApplication();
        m_bar.resize(600, 60);
        m_bar.AddBand(&m_low, QString(), true, 200);
        m_bar.AddBand(&m_tall, u"Sort:"_qs, true, 300);
        m_bar.SetHeightChanged([this](int height) { m_reports.push_back(height); });
        m_bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_bar));
    }
    // Asked anew before each press, as a drag or a minimised band moves the grippers.
    QPoint Gripper(int band) const { return m_bar.GetGripperRect(band).ToQRect().center(); }

    // Declared before the children, so it is destroyed after them: each child leaves its parent in
    // its own destructor, and the bar never deletes a member.
    CDBReBar m_bar;
    SizedChild m_low{QSize(80, 16)};
    SizedChild m_tall{QSize(120, 40)};
    std::vector<int> m_reports;
};

TEST_F(DBReBarTest, TheBarIsAsHighAsItsTallestBand) {
    EXPECT_EQ(m_bar.GetBarHeight(), 40 + 2 * CDBReBar::Margin);
    EXPECT_EQ(m_bar.GetBandLeft(1), 200 + CDBReBar::BandGap);
    EXPECT_EQ(m_tall.parentWidget(), &m_bar);
    EXPECT_GT(m_tall.x(), m_bar.GetBandLeft(1) + CDBReBar::GripperWidth);
    EXPECT_TRUE(m_tall.isVisible());
}

TEST_F(DBReBarTest, DraggingAGripperMovesTheBoundaryAndKeepsTheBandsRightEdge) {
    const int right = m_bar.GetBandLeft(1) + m_bar.GetBandWidth(1);
    const struct {
        int dx;
        int width0;
    } cases[] = {{30, 230}, {-50, 180}, {-1000, CDBReBar::GripperWidth + CDBReBar::MinChildWidth}};
    // The drags add up: 200 + 30 gives 230, 230 - 50 gives 180, and -1000 stops at the gripper
    // plus the smallest child width. The right edge was read once before the loop, so it may not
    // creep over the three.
    for (const auto& c : cases) {
        const QPoint from = Gripper(1);
        QTest::mousePress(&m_bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(&m_bar, from + QPoint(c.dx, 0));
        QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, from + QPoint(c.dx, 0));
        EXPECT_EQ(m_bar.GetBandWidth(0), c.width0) << c.dx;
        EXPECT_EQ(m_bar.GetBandLeft(1) + m_bar.GetBandWidth(1), right) << c.dx;
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(DBReBarTest, ADoubleClickMinimisesAndRestoresABandReportingOnlyRealHeightChanges) {
    // The first band is not the tallest: the height stays, and nothing is reported.
    QTest::mouseDClick(&m_bar, Qt::LeftButton, {}, Gripper(0));
    EXPECT_TRUE(m_bar.IsBandMinimized(0));
    EXPECT_FALSE(m_low.isVisible());
    QTest::mouseDClick(&m_bar, Qt::LeftButton, {}, Gripper(0));
    EXPECT_FALSE(m_bar.IsBandMinimized(0));
    EXPECT_TRUE(m_reports.empty());
    const int width = m_bar.GetBandWidth(1);
    QTest::mouseDClick(&m_bar, Qt::LeftButton, {}, Gripper(1));
    EXPECT_TRUE(m_bar.IsBandMinimized(1));
    EXPECT_FALSE(m_tall.isVisible());
    EXPECT_LT(m_bar.GetBandWidth(1), width);
    const int lowered = m_bar.GetBarHeight();
    EXPECT_LT(lowered, 40 + 2 * CDBReBar::Margin);
    // One entry for the tall band going, a second one at its return: each change of height is
    // reported once.
    EXPECT_EQ(m_reports, std::vector<int>{lowered});
    QTest::mouseDClick(&m_bar, Qt::LeftButton, {}, Gripper(1));
    EXPECT_FALSE(m_bar.IsBandMinimized(1));
    EXPECT_TRUE(m_tall.isVisible());
    EXPECT_EQ(m_bar.GetBandWidth(1), width);
    EXPECT_EQ(m_reports, (std::vector<int>{lowered, 40 + 2 * CDBReBar::Margin}));
}

} // namespace
