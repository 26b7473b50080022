/*
 * Gives the control host a button colour, grabs it as an image and compares two opposite corners
 * and the centre with that colour.
 */
#include "PaneTestApp.h"
#include "imageeditor/TQImgCtrlContainer.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

class TQImgCtrlContainerTest : public PaneAppFixture {};

// The control host shows the button face everywhere, in whatever colour the palette gives it.
TEST_F(TQImgCtrlContainerTest, TheHostIsFilledWithTheButtonFace) {
    // The second colour is nothing like a usual button grey, so a host painting a fixed colour
    // fails on at least one of the two.
    for (const QColor face : {QColor(212, 208, 200), QColor(30, 60, 90)}) {
        CTQImgCtrlContainer host;
        QPalette palette = host.palette();
        palette.setColor(QPalette::Button, face);
        host.setPalette(palette);
        host.resize(40, 30);
        host.show();
        QApplication::processEvents();
        const QImage shown = host.grab().toImage();
        ASSERT_EQ(shown.size(), QSize(40, 30));
        for (const QPoint at : {QPoint(0, 0), QPoint(20, 15), QPoint(39, 29)})
            EXPECT_EQ(shown.pixelColor(at), face) << at.x() << "," << at.y();
    }
}

} // namespace
