// The editors' flat picture button: its background in each state, the pressed and etched
// frames, the picture that stays put, and the focus rectangle, read from its pixels.
#include "editors/common/QLButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

using tqeditors::CQLButton;

namespace {

// 16 x 15 pictures centred in 22 x 21: the picture starts at (3, 3). Picture 132 is a
// black cross through its centre on light grey.
constexpr QPoint kPictureGrey(3 + 0, 3 + 0);
constexpr QPoint kPictureInk(3 + 7, 3 + 7);

struct ButtonFixture : ::testing::Test {
    void SetUp() override {
        window.resize(60, 60);
        button.setGeometry(10, 10, 22, 21);
        button.SetBitmaps(132, RGB(255, 0, 0), 0);
        window.show();
    }
    QImage Grab() { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRgb Face() { return button.palette().color(QPalette::Button).rgb(); }
    QRgb Shadow() { return button.palette().color(QPalette::Dark).rgb(); }

    QWidget window;
    CQLButton button{&window};
};

TEST_F(ButtonFixture, EnabledShowsItsBackgroundBehindThePictureAndDisabledTheButtonFace) {
    QImage enabled = Grab();
    EXPECT_EQ(enabled.pixel(kPictureGrey), qRgb(255, 0, 0));
    EXPECT_EQ(enabled.pixel(kPictureInk), qRgb(0, 0, 0));
    EXPECT_EQ(enabled.pixel(10, 1 + 2), qRgb(255, 0, 0)); // between the frame and the picture
    button.setEnabled(false);
    QImage disabled = Grab();
    EXPECT_EQ(disabled.pixel(kPictureGrey), Face());
    EXPECT_EQ(disabled.pixel(kPictureInk), qRgb(0, 0, 0)); // the same picture, no second one given
    EXPECT_EQ(disabled.pixel(10, 1 + 2), Face());
}

TEST_F(ButtonFixture, DisabledShowsItsOwnPicture) {
    button.SetBitmaps(132, RGB(255, 0, 0), 133);
    button.setEnabled(false);
    const QImage disabled = Grab();
    EXPECT_EQ(disabled.pixel(kPictureInk), qRgb(128, 128, 128));
    EXPECT_EQ(disabled.pixel(kPictureGrey), Face());
}

TEST_F(ButtonFixture, PressedShowsTwoShadowLinesAndThePictureStaysPut) {
    const QImage up = Grab();
    // The etched double frame: shadow outside at top-left, highlight inside it.
    EXPECT_EQ(up.pixel(0, 0), Shadow());
    EXPECT_EQ(up.pixel(1, 1), button.palette().color(QPalette::Light).rgb());
    EXPECT_EQ(up.pixel(21, 20), button.palette().color(QPalette::Light).rgb());
    button.setDown(true);
    const QImage down = Grab();
    EXPECT_EQ(down.pixel(0, 20), Shadow());
    EXPECT_EQ(down.pixel(0, 0), Shadow());
    EXPECT_EQ(down.pixel(21, 0), Shadow());
    EXPECT_EQ(down.pixel(21, 20), qRgb(255, 0, 0));
    EXPECT_EQ(down.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(down.copy(3, 3, 16, 15), up.copy(3, 3, 16, 15));
}

TEST_F(ButtonFixture, FocusShowsARectangleTwoPixelsIn) {
    const QImage plain = Grab();
    QApplication::setActiveWindow(&window);
    button.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return button.hasFocus(); }));
    const QImage focused = Grab();
    int changed = 0;
    for (int x = 2; x <= 19; ++x)
        changed += focused.pixel(x, 2) != plain.pixel(x, 2);
    EXPECT_GT(changed, 4);
    EXPECT_EQ(focused.pixel(1, 1), plain.pixel(1, 1));
    EXPECT_EQ(focused.pixel(kPictureInk), plain.pixel(kPictureInk));
}

} // namespace
