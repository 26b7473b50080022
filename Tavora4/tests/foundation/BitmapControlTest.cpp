/*
 * Loads pictures into a CBitmapControl, paints it into a QImage and checks pixels of the result.
 * The fixture supplies the database and the picture folder; tests write PNG files there, some also
 * catalogued with a thumbnail, and pass their paths to LoadImage. What is then shown depends on
 * the file, its catalogue record and its write permission. The control is 202 pixels square, of
 * which a picture may cover 200, and its ground is black with a picture and grey without one.
 */
#include "foundation/BitmapControl.h"

#include "ImgFixtures.h"
#include "PictureDatabaseFixture.h"
#include "TQImageLoader.h"

#include <QDir>
#include <sys/stat.h>

namespace {

// A database whose thumbnails are up to 1000 pixels a side, with one folder of pictures.
class BitmapControlTest : public PictureDatabaseFixture {
protected:
    void SetUp() override {
        CreateDatabase(1000);
        m_control.resize(202, 202);
        m_control.show();
    }

    QString WritePng(const char16_t* name, const QImage& image) {
        const QString path = m_pictures.Path(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Catalogues the file with a thumbnail made from another picture.
    uint32_t Catalogue(const QString& name, const QImage& thumbnail) {
        // The source has a name of its own so that it doesn't overwrite the catalogued file, whose
        // pixels must differ from the thumbnail's.
        const QString path = WritePng(u"thumb-source.png", thumbnail);
        CTQImageLoader loader(&m_images);
        EXPECT_EQ(loader.LoadImageForProcessing(path, nullptr, 1000, false), TQErr::Ok);
        CTQThumb thumb;
        EXPECT_EQ(loader.Thumbnail(thumb, m_engine.GetThumbInfo(), m_engine.GetThumbOptions()), TQErr::Ok);
        CTQCatFile file(0, name, m_folder);
        // A size that neither the file nor the thumbnail has, so a test can tell that it came from
        // the record.
        file.Properties().Width = 3000;
        file.Properties().Height = 2000;
        return AddPicture(file, thumb);
    }
    // The qualified name is needed because this overload hides the inherited Shown.
    QImage Shown() { return PaneAppFixture::Shown(m_control); }

    // Takes the address of an inherited member, which is constructed before the control and
    // destroyed after it.
    CBitmapControl m_control{&m_engine};
};

// The rows and columns that are not black.
QRect Picture(const QImage& shown) {
    // Starts as a null rectangle, which uniting with a pixel replaces; an all-black image
    // therefore returns QRect().
    QRect box;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST_F(BitmapControlTest, APictureIsFittedOrCentredOnBlack) {
    struct SCase {
        QSize image;
        QRect drawn;
    };
    // An empty rectangle means that the place is checked by bounds instead of exactly. The small
    // picture keeps its size and is centred: (202 - 40) / 2 = 81 and (202 - 20) / 2 = 91.
    const SCase cases[] = {
        // Shrunk by 1 % steps until it is at most 200 wide: 1000 * 0.198 = 198 ...
        {{1000, 500}, {}},
        {{40, 20}, {81, 91, 40, 20}},
    };
    for (const SCase& c : cases) {
        const QString path = WritePng(u"picture.png", PaneAppFixture::Solid(c.image.width(), c.image.height(), qRgb(250, 250, 250)));
        ASSERT_TRUE(m_control.LoadImage(path));
        QSize size;
        ASSERT_TRUE(m_control.GetImageInfo(size));
        EXPECT_EQ(size, c.image);
        const QRect drawn = Picture(Shown());
        if (c.drawn.isValid()) {
            EXPECT_EQ(drawn, c.drawn);
            continue;
        }
        EXPECT_LE(drawn.width(), 200);
        EXPECT_GE(drawn.width(), 190);
        // The margins above and below may differ by one when the rest is odd: a height of 99
        // leaves 103 rows, split 51 and 52. The next check shows that the height shrank along with
        // the width.
        EXPECT_LE(std::abs(drawn.top() - (202 - drawn.bottom() - 1)), 1) << drawn.top();
        EXPECT_GT(drawn.top(), 40);
    }
}

TEST_F(BitmapControlTest, EmptyIsGreyAndAFailedLoadKnowsNoSize) {
    EXPECT_EQ(Shown().pixel(100, 100) & 0xFFFFFF, 0x808080u);
    const QString damaged = m_pictures.Path(u"damaged.png");
    // The PNG signature is intact but no valid chunk follows, so decoding has to fail.
    WriteFile(damaged, "\x89PNG\r\n\x1a\n damaged");
    EXPECT_FALSE(m_control.LoadImage(damaged));
    // A size other than zero going in proves that the failing call resets it.
    QSize size(5, 5);
    EXPECT_FALSE(m_control.GetImageInfo(size));
    EXPECT_EQ(size, QSize(0, 0));
    EXPECT_EQ(Shown().pixel(100, 100) & 0xFFFFFF, 0x808080u);
    EXPECT_GE(m_env.CountInLog(u"LoadImage failed for "_qs + damaged), 1);
    EXPECT_FALSE(m_control.LoadImage(m_pictures.Path(u"unknown.xyz")));
}

TEST_F(BitmapControlTest, ACataloguedFileShowsItsThumbnail) {
    const QString path = WritePng(u"catalogued.png", PaneAppFixture::Solid(60, 40, qRgb(0, 0, 255)));
    const uint32_t oid = Catalogue(u"catalogued.png"_qs, PaneAppFixture::Solid(60, 40, qRgb(255, 0, 0)));
    // With 0 the control has to find the record by the path; the outcome must match that for the
    // given oid.
    for (uint32_t given : {0u, oid}) {
        ASSERT_TRUE(m_control.LoadImage(path, given));
        QSize size;
        ASSERT_TRUE(m_control.GetImageInfo(size));
        EXPECT_EQ(size, QSize(3000, 2000));
        // Red can come only from the thumbnail, as the file is blue. The threshold allows for
        // small colour changes on the way.
        EXPECT_GT(qRed(Shown().pixel(101, 101)), 200) << given;
    }
}

TEST_F(BitmapControlTest, AReadOnlyFileShowsTheBadge) {
    const QString path = WritePng(u"locked.png", PaneAppFixture::Solid(10, 10, qRgb(0, 0, 255)));
    const QImage badge = CBitmapControl::ReadOnlyBadge();
    const QPoint opaque(7, 7); // the badge's white bar
    ASSERT_NE(badge.pixel(opaque) & 0xFFFFFF, 0x008080u);
    ASSERT_TRUE(m_control.LoadImage(path));
    // The 10x10 picture covers 96 to 105 in both directions, so this point lies on the black
    // ground until the badge is drawn.
    EXPECT_EQ(Shown().pixel(opaque) & 0xFFFFFF, 0u);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // There is no second LoadImage: a repaint must be enough to bring up the badge after the
    // permission changes.
    m_control.update();
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixel(opaque), badge.pixel(opaque));
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0u); // clear corner of the badge: the black ground
}

TEST_F(BitmapControlTest, TinyControlsPaintOnlyTheirBackground) {
    const QString path = WritePng(u"picture.png", PaneAppFixture::Solid(1000, 500, qRgb(250, 250, 250)));
    ASSERT_TRUE(m_control.LoadImage(path));
    // One pixel of border on each side leaves no room for a picture in any of these, even at 2
    // pixels wide.
    for (QSize size : {QSize(1, 1), QSize(2, 50), QSize(50, 0)}) {
        m_control.resize(size);
        const QImage shown = Shown();
        EXPECT_EQ(Picture(shown), QRect()) << size.width() << "x" << size.height();
    }
}
