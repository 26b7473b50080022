#include "CImageList.h"
#include "KSPIPTestSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace {

class KSPIPDeviceTest : public KSPIPGuiTestBase {};

// A strip of width x height with each 16-pixel column in its own grey, fully opaque.
QImage Strip(int width, int height) {
    QImage strip(width, height, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            strip.setPixel(x, y, qRgba(x / 16 * 10, 0, 0, 255));
    return strip;
}

} // namespace

TEST_F(KSPIPDeviceTest, AnImageListTakesEveryColumnWhenCountIsZero) {
    struct SCase {
        int itemHeight, first, count;
        int images;
        int height;
        bool ok;
    };
    const SCase cases[] = {
        {16, 0, 0, 10, 16, true},
        {32, 0, 0, 10, 16, true},  // the item height is the image's at most
        {16, 2, 3, 3, 16, true},
        {16, 8, 5, 0, 16, false},  // the columns run off the strip
    };
    KSPIP strip;
    ASSERT_TRUE(strip.Load(Strip(160, 16)));
    for (const SCase& c : cases) {
        CImageList list;
        EXPECT_EQ(strip.CreateImageList(&list, 16, c.itemHeight, c.first, 0, c.count), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(list.GetImageCount(), c.images);
        EXPECT_EQ(list.ItemSize(), QSize(16, c.height));
        const QImage second = list.Pixmap(1).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qRed(second.pixel(5, 5)), (c.first + 1) * 10);
        EXPECT_EQ(qAlpha(second.pixel(5, 5)), 255);
        EXPECT_FALSE(list.Icon(0).isNull());
    }
    CImageList list;
    EXPECT_FALSE(KSPIP().CreateImageList(&list, 16, 16, 0, 0, 0));
    EXPECT_FALSE(strip.CreateImageList(nullptr, 16, 16, 0, 0, 0));
}

TEST_F(KSPIPDeviceTest, APreMultipliedImageReachesTheBitmapMultiplied) {
    struct SCase {
        bool preMultiplied;
        QRgb expected;  // pre-multiplied components
    };
    const SCase cases[] = {
        {true, qRgba(100, 50, 25, 128)},
        // Straight alpha stays straight: the bitmap shows the same colour.
        {false, qPremultiply(qRgba(200, 100, 50, 128))},
    };
    for (const SCase& c : cases) {
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.setPixel(0, 0, qRgba(200, 100, 50, 128));
        KSPIP image;
        ASSERT_TRUE(image.Load(pixel));
        ASSERT_EQ(image.BPP(), 32);
        image.SetPreMultiplyAlpha(c.preMultiplied);
        QPixmap bitmap;
        ASSERT_TRUE(image.GetBitmap(bitmap, nullptr, 0));
        const QRgb got =
            bitmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(0, 0);
        EXPECT_NEAR(qRed(got), qRed(c.expected), 1) << c.preMultiplied;
        EXPECT_NEAR(qGreen(got), qGreen(c.expected), 1) << c.preMultiplied;
        EXPECT_NEAR(qBlue(got), qBlue(c.expected), 1) << c.preMultiplied;
        EXPECT_EQ(qAlpha(got), 128);
    }
    QPixmap bitmap;
    KSPIP none;
    EXPECT_FALSE(none.GetBitmap(bitmap, nullptr, 0));
    EXPECT_EQ(none.GetLastError(), KSPIP::eErrNoImage);
}

TEST_F(KSPIPDeviceTest, PrintingFitsAndCentresTheImage) {
    struct SCase {
        QSize image;
        CRect rect;
        QRect placed;
    };
    const SCase cases[] = {
        {{200, 100}, {0, 0, 100, 100}, {0, 25, 100, 50}},
        {{100, 200}, {10, 0, 110, 100}, {35, 0, 50, 100}},
        {{10, 10}, {0, 0, 100, 60}, {20, 0, 60, 60}},
    };
    for (const SCase& c : cases) {
        KSPIP image;
        ASSERT_TRUE(image.Create(c.image.width(), c.image.height(), 24, RGB(0, 0, 255)));
        QImage page(120, 120, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        ASSERT_TRUE(image.Print(&painter, c.rect, false, false, false, false));
        painter.end();
        EXPECT_EQ(page.pixel(c.placed.center()), qRgb(0, 0, 255));
        EXPECT_EQ(page.pixel(c.placed.left() + 1, c.placed.top() + 1), qRgb(0, 0, 255));
        EXPECT_EQ(page.pixel(c.placed.right() - 1, c.placed.bottom() - 1), qRgb(0, 0, 255));
        if (c.placed.left() > 0) {
            EXPECT_EQ(page.pixel(c.placed.left() - 2, c.placed.center().y()), qRgb(255, 255, 255));
        }
        if (c.placed.top() > 0) {
            EXPECT_EQ(page.pixel(c.placed.center().x(), c.placed.top() - 2), qRgb(255, 255, 255));
        }
    }
}

TEST_F(KSPIPDeviceTest, AFileIsPrintedThroughATemporaryImage) {
    KSPIP image;
    ASSERT_TRUE(image.Create(40, 20, 24, RGB(255, 0, 0)));
    const QString path = m_folder.Path(u"print.png");
    ASSERT_TRUE(image.Save(path, KSPIP::ePNG24));
    KSPIP printer;
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    EXPECT_TRUE(printer.PrintImageFile(path, &painter, {0, 0, 100, 100}, false, false));
    EXPECT_FALSE(printer.PrintImageFile(m_folder.Path(u"missing.png"), &painter, {0, 0, 100, 100},
                                        false, false));
    painter.end();
    EXPECT_FALSE(printer.HasImage());
    EXPECT_EQ(page.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(50, 10), qRgb(255, 255, 255));
}

TEST_F(KSPIPDeviceTest, RenderingPlacesTheOriginAtTheTargetsCorner) {
    QImage columns(8, 4, QImage::Format_RGB32);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y)
            columns.setPixel(x, y, qRgb(x * 30, 0, 0));
    KSPIP image;
    ASSERT_TRUE(image.Load(columns));
    image.RenderBackColor() = RGB(0, 255, 0);
    struct SCase {
        QPoint origin;
        double zoom;
        QPoint at;
        QRgb expected;
    };
    const SCase cases[] = {
        {{0, 0}, 1.0, {12, 12}, qRgb(30 * 2, 0, 0)},
        {{3, 0}, 2.0, {10, 10}, qRgb(90, 0, 0)},  // image x 3 at the target's corner
        {{3, 0}, 2.0, {11, 11}, qRgb(90, 0, 0)},
        {{3, 0}, 2.0, {13, 11}, qRgb(120, 0, 0)},
        {{3, 0}, 2.0, {25, 11}, qRgb(0, 255, 0)},  // past the image's right edge
        {{0, 2}, 1.0, {11, 13}, qRgb(0, 255, 0)},  // below its bottom
    };
    for (const SCase& c : cases) {
        QImage target(40, 40, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        ASSERT_TRUE(image.RenderImage(&painter, c.origin, {10, 10, 30, 30}, c.zoom, false));
        painter.end();
        EXPECT_EQ(target.pixel(c.at), c.expected) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(target.pixel(5, 5), qRgb(255, 255, 255)) << "outside the target";
    }
}
