#include "foundation/ColorButton.h"
#include "GuiTestApplication.h"
#include "WidgetImage.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class ColorButtonTest : public ::testing::Test {
protected:
    // The widgets of the fixture need the application before they are made.
    static void SetUpTestSuite() { GuiTestApplication(); }
    QImage Grab() { return WidgetImage(m_button); }
    // The rectangle of pixels that have the colour, empty when none has.
    static QRect Extent(const QImage& image, QRgb colour) {
        QRect extent;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    extent |= QRect(x, y, 1, 1);
        return extent;
    }

    CColorButton m_button;
};

TEST_F(ColorButtonTest, TheSwatchIs28WideFrom4AndMovesWhenPressed) {
    m_button.resize(120, 24);
    m_button.m_clrColor = RGB(255, 0, 0);
    m_button.setText(u"Colour"_qs);
    const QRgb red = qRgb(255, 0, 0);
    // The swatch runs from x 4 to 31 and y 4 to 18; its inner pixels are the colour.
    EXPECT_EQ(Extent(Grab(), red), QRect(QPoint(5, 5), QPoint(30, 17)));
    const QImage released = Grab();
    const QColor shadow = m_button.palette().color(QPalette::Dark);
    EXPECT_EQ(released.pixel(4, 10), shadow.rgb());
    m_button.setDown(true);
    EXPECT_EQ(Extent(Grab(), red), QRect(QPoint(7, 7), QPoint(32, 19)));
    EXPECT_EQ(m_button.m_clrColor, RGB(255, 0, 0));
}

TEST_F(ColorButtonTest, ADisabledCaptionLosesItsAmpersandAndIsGrey) {
    m_button.resize(120, 24);
    m_button.m_clrColor = RGB(0, 0, 0);
    m_button.setEnabled(false);
    m_button.setText(u"&Red"_qs);
    const QImage marked = Grab();
    m_button.setText(u"Red"_qs);
    const QImage plain = Grab();
    EXPECT_EQ(marked, plain);
    const QRect caption(40, 3, 70, 18);
    const QRgb grey = m_button.palette().color(QPalette::Disabled, QPalette::Text).rgb();
    const QRgb text = m_button.palette().color(QPalette::Active, QPalette::ButtonText).rgb();
    EXPECT_FALSE(Extent(marked.copy(caption), grey).isEmpty());
    EXPECT_TRUE(Extent(marked.copy(caption), text).isEmpty());
}

TEST_F(ColorButtonTest, ABlueSwatchUntilTheDialogSetsAColour) {
    m_button.resize(60, 30);
    EXPECT_EQ(m_button.m_clrColor, 0xFF0000u);
    // 30 pixels high: 40 wide, from y 4 to 24.
    EXPECT_EQ(Extent(Grab(), qRgb(0, 0, 255)), QRect(QPoint(5, 5), QPoint(42, 23)));
}

} // namespace
