/*
 * Draws a small CSDListBox, grabs its viewport as an image and compares pixels with the colours
 * that tiles, frames, text and arrows must have. SetUp fills three rows and waits for the window;
 * the tests then take a picture with Shot and find a row in it with Tile. Both use viewport
 * coordinates, so the rectangles index the image directly. A picture is a snapshot, so a change to
 * the list needs a new one.
 */
#include "MainFrameFixture.h"
#include "QStringPrinter.h"
#include "TQPaintManager.h"
#include "dialogs/SDListBox.h"
#include "dialogs/SDListBoxDelegate.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the channels are moved
// one by one. The alpha of 255 matches that of pixels read from an RGB32 image.
QRgb RgbOf(COLORREF colour) {
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Matches the exact colour only, so blended edges of smoothed text don't count. QRect::right() and
// bottom() are inclusive, hence the <=. An empty area gives false.
bool HasPixel(const QImage& image, const QRect& area, QRgb wanted) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == wanted)
                return true;
    return false;
}

} // namespace

// A list of tiles shown on its own: a property, a fixed field and a tag.
class SDListBoxLooksTest : public MainFrameFixture {
protected:
    void SetUp() override {
        m_list.resize(320, 240);
        m_list.SetOptions(false, true);
        m_list.Items() = {{u"ShootDate"_qs, 9, 0, u"ShootDate"_qs, nullptr, 1},
                          {u"File Name"_qs, 1, 0, QString(), nullptr, 0},
                          {u"dc:subject[1]"_qs, 14, 0, u"dc:subject[1]"_qs, nullptr, 0}};
        m_list.Rebuild();
        // Without focus and selection no tile is inverted.
        m_list.setFocusPolicy(Qt::NoFocus);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }
    QImage Shot() { return m_list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect Tile(int row) { return m_list.visualItemRect(m_list.item(row)); }

    CSDListBox m_list;
};

TEST_F(SDListBoxLooksTest, ATileIsTheGradientOfItsTypeInAThreeDFrame) {
    const QImage shot = Shot();
    const QRect tile = Tile(0);
    EXPECT_EQ(tile.height(), CSDListBox::TileHeight());
    const int y = tile.center().y();
    const COLORREF colour = RGB(255, 255, 192);
    EXPECT_EQ(CSDListBoxDelegate::TileColour(9), colour);
    // The outermost columns belong to the frame, so the gradient's light and dark ends are read
    // one pixel further in.
    EXPECT_EQ(shot.pixel(tile.left() + 1, y), RgbOf(CTQPaintManager::LightenColor(colour, 80)));
    EXPECT_EQ(shot.pixel(tile.right() - 1, y), RgbOf(CTQPaintManager::DarkenColor(colour, 10)));
    EXPECT_EQ(shot.pixel(tile.left(), y), qRgb(255, 250, 255));
    EXPECT_EQ(shot.pixel(tile.right(), y), qRgb(128, 128, 128));
}

TEST_F(SDListBoxLooksTest, PropertiesShowTheirContextLineInBlue) {
    const QImage shot = Shot();
    const QRgb blue = qRgb(64, 64, 255);
    // Four pixels are left out to keep clear of the frame. A tile 30 pixels high is searched from
    // 15 below its top.
    const auto lowerHalf = [](const QRect& tile) { return tile.adjusted(4, tile.height() / 2, -4, -4); };
    EXPECT_TRUE(HasPixel(shot, lowerHalf(Tile(0)), blue));
    EXPECT_FALSE(HasPixel(shot, lowerHalf(Tile(1)), blue));
    // The text itself is black.
    EXPECT_TRUE(HasPixel(shot, Tile(1).adjusted(4, 4, -4, -Tile(1).height() / 2), qRgb(0, 0, 0)));
}

TEST_F(SDListBoxLooksTest, AClickOnTheArrowTurnsItRedAndUpward) {
    const QRect arrow = m_list.ArrowRect(1);
    const auto arrowShot = [&] { return Shot().copy(arrow); };
    const QImage down = arrowShot();
    EXPECT_TRUE(HasPixel(down, down.rect(), qRgb(0, 0, 220)));
    EXPECT_FALSE(HasPixel(down, down.rect(), qRgb(220, 0, 0)));
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, arrow.center());
    EXPECT_EQ(m_list.Item(1).direction, 1);
    // The click may leave the tile selected, and inverted drawing would turn the red (220, 0, 0)
    // into (35, 255, 255).
    m_list.clearSelection();
    const QImage up = arrowShot();
    EXPECT_TRUE(HasPixel(up, up.rect(), qRgb(220, 0, 0)));
    EXPECT_FALSE(HasPixel(up, up.rect(), qRgb(0, 0, 220)));
    // The wide head is in the upper half when the arrow points up, in the lower half down.
    const auto headUp = [](const QImage& arrowImage, QRgb colour) {
        int upper = 0;
        int lower = 0;
        // With an odd height the middle row counts as lower: of 9 rows, 0 to 3 are upper and 4 to
        // 8 lower.
        for (int y = 0; y < arrowImage.height(); ++y)
            for (int x = 0; x < arrowImage.width(); ++x)
                if (arrowImage.pixel(x, y) == colour)
                    ++(y < arrowImage.height() / 2 ? upper : lower);
        return upper > lower;
    };
    EXPECT_TRUE(headUp(up, qRgb(220, 0, 0)));
    EXPECT_FALSE(headUp(down, qRgb(0, 0, 220)));
}

TEST_F(SDListBoxLooksTest, TheFocusedTileIsInverted) {
    m_list.setFocusPolicy(Qt::StrongFocus);
    // A widget has the keyboard focus only while its window is active, so the window is activated
    // first.
    QApplication::setActiveWindow(&m_list);
    m_list.setFocus();
    m_list.setCurrentRow(0);
    const QImage shot = Shot();
    const QRect tile = Tile(0);
    const QRgb light = RgbOf(CTQPaintManager::LightenColor(RGB(255, 255, 192), 80));
    EXPECT_EQ(shot.pixel(tile.left() + 3, tile.center().y()),
              qRgb(255 - qRed(light), 255 - qGreen(light), 255 - qBlue(light)));
    // The other tiles are not.
    EXPECT_EQ(shot.pixel(Tile(1).left() + 3, Tile(1).center().y()),
              RgbOf(CTQPaintManager::LightenColor(RGB(220, 220, 255), 80)));
}

TEST_F(SDListBoxLooksTest, AVeryLongTagIsWrappedWithItsMiddleCut) {
    QString tag;
    // Gives ns:a//b0x:part/1x:part/2ns:a//b3 and so on, up to at least 2000 characters. The cut at
    // 1990 plus the six of the ending makes 1996.
    for (int part = 0; tag.size() < 2000; ++part)
        tag += (part % 3 == 0 ? u"ns:a//b"_qs : u"x:part/"_qs) + QString::number(part);
    tag = tag.left(1990) + u"/z:end"_qs;
    const QFontMetrics metrics(QApplication::font());
    const QRect area(0, 0, 200, 2 * metrics.height());
    const QString fitted = CSDListBoxDelegate::FitPath(tag, metrics, area);
    EXPECT_TRUE(fitted.contains(QChar(0x2026)));
    EXPECT_TRUE(fitted.endsWith(u"end"_qs));
    // The height of 1 << 20 doesn't limit the wrapped text, so this measures the lines it really
    // needs at width 200, which may be two at most.
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, 200, 1 << 20), Qt::TextWordWrap, fitted).height(), area.height());
    EXPECT_EQ(CSDListBoxDelegate::FitPath(u"short"_qs, metrics, area), u"short"_qs);
    EXPECT_TRUE(CSDListBoxDelegate::FitPath(tag, metrics, QRect()).isEmpty());
    m_list.Items()[2].text = tag;
    m_list.Rebuild();
    EXPECT_FALSE(Shot().isNull());
}
