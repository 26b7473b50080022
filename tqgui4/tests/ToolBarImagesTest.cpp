/*
 * Checks that SetToolBarImages cuts two picture strips, found by resource id, into the icons of a
 * tool bar's actions. The strips are drawn in memory, encoded as PNG and registered as resources;
 * the icons are then compared with pictures cut from the same strips. The first id supplies the
 * active pictures and the second the normal ones.
 */
#include "KSBlob.h"
#include "ToolBarImages.h"

#include <QAction>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// The colour that is expected to become transparent in the icons.
constexpr QRgb Teal = qRgb(0, 128, 128);

// A strip of three 4 x 4 pictures, each of one colour with a teal top-left pixel.
QImage Strip(int shade) {
    // Red tells the strips apart and green the pictures within one: 0, 60 and 120. A picture taken
    // from the wrong strip or place therefore fails the comparison.
    QImage strip(12, 4, QImage::Format_ARGB32);
    for (int i = 0; i < 3; ++i) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                strip.setPixel(i * 4 + x, y, qRgb(shade, 60 * i, 30));
        strip.setPixel(i * 4, 0, Teal);
    }
    return strip;
}

const QByteArray& Png(const QImage& image) {
    // Keeps the encoded bytes until the program ends, since Register passes on only a pointer into
    // them. Each array is held through its own pointer, so the returned references stay valid when
    // the vector grows.
    static std::vector<std::unique_ptr<QByteArray>> kept;
    kept.push_back(std::make_unique<QByteArray>());
    QBuffer buffer(kept.back().get());
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return *kept.back();
}

void Register(uint32_t id, const QByteArray& bytes) {
    KSBlob::RegisterResource(u"toolbar-test"_qs, u"2"_qs, id,
                             reinterpret_cast<const unsigned char*>(bytes.constData()), uint32_t(bytes.size()));
}

// Picture i of a strip as the tool bar should show it.
QImage Expected(const QImage& strip, int i) {
    QImage picture = strip.copy(i * 4, 0, 4, 4);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return picture;
}

TEST(ToolBarImagesTest, EachButtonGetsItsPictureOfBothStrips) {
    const QImage hot = Strip(250);
    const QImage normal = Strip(100);
    Register(775, Png(hot));
    Register(776, Png(normal));

    QToolBar bar;
    QAction* first = bar.addAction(u"a"_qs);
    // The separator uses up no picture: the strip's second picture belongs to b, although b is the
    // third action.
    bar.addSeparator();
    QAction* second = bar.addAction(u"b"_qs);
    QAction* third = bar.addAction(u"c"_qs);
    ASSERT_TRUE(SetToolBarImages(&bar, 775, 776, 4, 4, u"toolbar-test"_qs));

    const QAction* actions[] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        const QIcon icon = actions[i]->icon();
        EXPECT_EQ(icon.pixmap(QSize(4, 4), QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32),
                  Expected(normal, i)) << i;
        EXPECT_EQ(icon.pixmap(QSize(4, 4), QIcon::Active).toImage().convertToFormat(QImage::Format_ARGB32),
                  Expected(hot, i)) << i;
    }
}

// Pictures are kept between tool bars by the strip's bytes: an id given other bytes, or
// the same strip cut to another size, gives the pictures of what is asked now.
TEST(ToolBarImagesTest, BarsMadeAgainGetThePicturesOfTheirStripsAsRegisteredNow) {
    const QImage first = Strip(100);
    const QImage second = Strip(200);
    Register(781, Png(first));
    const auto normalPicture = [](int width, int height) {
        QToolBar bar;
        QAction* action = bar.addAction(u"a"_qs);
        EXPECT_TRUE(SetToolBarImages(&bar, 781, 781, width, height, u"toolbar-test"_qs));
        return action->icon().pixmap(QSize(width, height), QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(normalPicture(4, 4), Expected(first, 0));
    // The same strip is asked for again by a new tool bar, which must get the same picture.
    EXPECT_EQ(normalPicture(4, 4), Expected(first, 0));
    Register(781, Png(second));
    EXPECT_EQ(normalPicture(4, 4), Expected(second, 0));
    // Cut 8 wide, the first picture spans two of the 4-wide ones. It therefore holds two teal
    // pixels, at x = 0 and x = 4, and both have to turn transparent.
    QImage wide = second.copy(0, 0, 8, 4);
    wide.setPixel(0, 0, qRgba(0, 0, 0, 0));
    wide.setPixel(4, 0, qRgba(0, 0, 0, 0));
    EXPECT_EQ(normalPicture(8, 4), wide);
}

TEST(ToolBarImagesTest, MissingOrDamagedStripsLeaveTheToolBarAlone) {
    static const QByteArray garbage("not a picture at all");
    Register(901, garbage);
    Register(902, Png(Strip(1)));
    QToolBar bar;
    QAction* action = bar.addAction(u"a"_qs);
    // Id 903 was not registered and 901 does not hold a picture. The good strip 902 stands once as
    // the active and once as the normal one, so either failure alone has to keep the icon unset.
    EXPECT_FALSE(SetToolBarImages(&bar, 902, 903, 4, 4, u"toolbar-test"_qs));
    EXPECT_FALSE(SetToolBarImages(&bar, 901, 902, 4, 4, u"toolbar-test"_qs));
    EXPECT_TRUE(action->icon().isNull());
}

} // namespace
