#include "ThumbGridFixture.h"

#include <QImage>

namespace {

// A pixel of a cell away from its index text and its frame.
QRgb CellColour(const QImage& image, const CRect& cell) {
    return image.pixel(cell.left + 10, cell.top + 10);
}

TEST_F(ThumbGridTest, ShowsAShiftClickedRangeSelectedWithTheFocusFrameOnTheClickedItem) {
    Fill(20);
    Click(5);
    Click(9, Qt::ShiftModifier);
    const QImage image = m_grid.viewport()->grab().toImage();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const CRect cell = m_grid.GetItemRect(i);
        const bool selected = i >= 5 && i <= 9;
        EXPECT_EQ(CellColour(image, cell), selected ? CPlainItem::kSelected : CPlainItem::Normal(i));
        EXPECT_EQ(image.pixel(cell.left + 1, cell.top + 40) == CPlainItem::kFocusFrame, i == 9);
    }
    EXPECT_EQ(image.pixel(2, 2), QColorOf(GetSysColor(COLOR_WINDOW)).rgb()) << "the gap shows the background";
}

TEST_F(ThumbGridTest, OneNotchDownShowsTheSecondRowAtTheTop) {
    Fill(20);
    Wheel(-120);
    EXPECT_EQ(m_grid.GetTopRow(), 1);
    const QImage image = m_grid.viewport()->grab().toImage();
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(image.pixel(4 + column * 100 + 10, 14), CPlainItem::Normal(3 + column)) << column;
    EXPECT_EQ(image.pixel(14, 4 + 3 * 84 + 10), CPlainItem::Normal(12)) << "the partly visible row is drawn";
}

TEST_F(ThumbGridTest, BackgroundColourFillsTheClientArea) {
    Fill(2);
    m_grid.SetBkColor(RGB(10, 20, 30));
    const QImage image = m_grid.viewport()->grab().toImage();
    EXPECT_EQ(image.pixel(image.width() - 2, image.height() - 2), qRgb(10, 20, 30));
    EXPECT_EQ(CellColour(image, m_grid.GetItemRect(1)), CPlainItem::Normal(1));
}

} // namespace
