// The editors' thumbnail control over a catalogue made by the document engine: how each
// stored thumbnail is fitted and centred, the read-only badge, and grey for no picture.
#include "editors/common/BitmapControl.h"

#include "QDLLogfile.h"
#include "ReadOnlyBadge.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQException.h"
#include "TQFolder.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>
#include <sys/stat.h>

using tqeditors::CBitmapControl;

namespace {

// Sets up a real engine with a catalogue and one picture folder, so that the control under test
// reads its thumbnails and paths as it would in use. Files on disk and stored thumbnails are made
// separately, which lets a test damage or leave out one of them.
class EditorBitmapControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_log.Open(m_dbDir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        m_engine.SetImageEngine(&m_images);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dbDir.Path(u"db.tqd4");
        // Larger than any thumbnail the tests make, 200 at most, so that they are stored at their
        // own size and the expected rectangles hold.
        info.ThumbInfo.MaxWidth = info.ThumbInfo.MaxHeight = 400;
        ASSERT_EQ(m_engine.Create(info, {}, QString()), TQErr::Ok);
        CTQFolder folder;
        ASSERT_EQ(m_engine.AddFolder(CTQURI(m_pictures.Folder(), true), folder), TQErr::Ok);
        m_folder = folder.Oid();
    }
    void TearDown() override { m_engine.Close(); }

    // A stored thumbnail of the size, white.
    CTQThumb Thumbnail(const QString& name, QSize size) {
        // White on purpose: Picture tells the thumbnail from the black background and the grey
        // placeholder by its brightness.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(255, 255, 255));
        const QString path = PicturePath(name);
        EXPECT_TRUE(picture.save(path, "PNG"));
        CTQImageLoader loader(&m_images);
        EXPECT_EQ(loader.LoadImageForProcessing(path, nullptr, 400, false), TQErr::Ok);
        CTQThumb thumb;
        EXPECT_EQ(loader.Thumbnail(thumb, m_engine.GetThumbInfo(), m_engine.GetThumbOptions()), TQErr::Ok);
        return thumb;
    }
    uint32_t Add(const QString& name, CTQThumb thumb) {
        CTQCatFile file(0, name, m_folder);
        // No test here looks at the shape data, so it is simply filled with a fixed byte to leave
        // nothing uninitialised.
        STQDBRec_3 shape;
        std::memset(static_cast<void*>(&shape), 7, sizeof shape);
        // Called through the base class so that the lookup finds the AddFile of CTQEngine.
        CTQEngine& core = m_engine;
        EXPECT_EQ(core.AddFile(file, thumb, shape), TQErr::Ok);
        return file.Oid();
    }
    // Catalogues name with a stored thumbnail of the size, white; the file itself is a
    // small picture beside it.
    uint32_t Catalogue(const QString& name, QSize size) { return Add(name, Thumbnail(name, size)); }
    // Catalogues name without a thumbnail.
    uint32_t CatalogueBare(const QString& name) { return Add(name, CTQThumb()); }
    QString PicturePath(const QString& name) const { return m_pictures.Folder() + u'/' + name; }
    QImage Shown(CBitmapControl& control) {
        // grab paints the widget without showing it. The conversion to RGB32 makes every pixel
        // opaque, so it can be compared with qRgb values directly.
        return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Members are destroyed in reverse order, so the engine goes before the log and the image
    // engine it has pointers to, and the folders go last.
    TempFolder m_dbDir;
    TempFolder m_pictures;
    CQDLLogfile m_log;
    CTQImgEngine m_images;
    CTQWinEngine m_engine;
    uint32_t m_folder = 0;
};

// The pixels brighter than mid grey: where the white thumbnail was drawn.
QRect Picture(const QImage& shown) {
    // Starts as a null rectangle, which a union ignores, so the box grows from the first bright
    // pixel and stays null if there is none. The threshold of 160 lies above the placeholder grey
    // of 128, which therefore never counts as a picture.
    QRect box;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) > 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(EditorBitmapControlTest, StoredThumbnailsAreFittedAndCentredOnBlack) {
    struct SCase {
        QSize thumbnail;
        QSize control;
        QRect drawn;
    };
    // Centring halves the space left over and rounds down: 50 x 40 in 100 x 100 starts at 25, 30,
    // and 97 x 48 at 1, 26. A smaller thumbnail is not enlarged.
    const SCase cases[] = {
        {{50, 40}, {100, 100}, {25, 30, 50, 40}},   // smaller: its own size
        {{200, 100}, {100, 100}, {1, 26, 97, 48}},  // the first 1 % step that fits both sides
        {{100, 200}, {100, 100}, {26, 1, 48, 97}},
    };
    for (const SCase& c : cases) {
        CBitmapControl control(&m_engine);
        control.resize(c.control);
        const QString name = QStringLiteral("t%1x%2.png").arg(c.thumbnail.width()).arg(c.thumbnail.height());
        ASSERT_TRUE(control.LoadImage(QString(), Catalogue(name, c.thumbnail)));
        const QImage shown = Shown(control);
        EXPECT_EQ(Picture(shown), c.drawn) << name.toStdString();
        EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
        // LoadImage was given an empty path, so this one can come only from the catalogue entry.
        EXPECT_EQ(control.Path(), PicturePath(name));
    }
}

TEST_F(EditorBitmapControlTest, AReadOnlyFileShowsTheBadgeAtThePicturesTopLeft) {
    const uint32_t oid = Catalogue(QStringLiteral("locked.png"), {50, 40});
    CBitmapControl control(&m_engine);
    control.resize(100, 100);
    ASSERT_TRUE(control.LoadImage(QString(), oid));
    const QImage writable = Shown(control);
    // Only the permissions change between the two grabs and the image is not loaded again, so the
    // control has to find out while painting whether the file is writable.
    ASSERT_EQ(chmod(PicturePath(QStringLiteral("locked.png")).toLocal8Bit().constData(), 0444), 0);
    const QImage locked = Shown(control);
    // The badge's red disc, teal corners see-through: the picture stays white there.
    const QImage badge = ReadOnlyBadge();
    // The picture starts at 25, 30, and the badge is laid on that corner, so badge pixel 7, 7
    // appears at 32, 37. The point 30, 30 into the picture lies outside the badge and must not
    // change.
    EXPECT_EQ(locked.pixel(25 + 7, 30 + 7), badge.pixel(7, 7));
    EXPECT_EQ(locked.pixel(25, 30), qRgb(255, 255, 255));
    EXPECT_EQ(writable.pixel(25 + 7, 30 + 7), qRgb(255, 255, 255));
    EXPECT_EQ(locked.pixel(25 + 30, 30 + 30), writable.pixel(25 + 30, 30 + 30));
}

TEST_F(EditorBitmapControlTest, NoPictureIsGrey) {
    const uint32_t bare = CatalogueBare(QStringLiteral("bare.png"));
    struct SCase {
        const char* what;
        uint32_t oid;
    };
    const SCase cases[] = {{"oid 0", 0}, {"no thumbnail", bare}, {"unknown oid", 987654}};
    for (const SCase& c : cases) {
        CBitmapControl control(&m_engine);
        control.resize(60, 60);
        // The path is not empty, yet it must not stand in for the missing thumbnail: the oid alone
        // decides whether there is a picture.
        EXPECT_FALSE(control.LoadImage(QStringLiteral("/somewhere/a.jpg"), c.oid)) << c.what;
        EXPECT_FALSE(control.HasImage()) << c.what;
        EXPECT_EQ(Shown(control).pixel(30, 30), qRgb(128, 128, 128)) << c.what;
    }
}

// An engine whose thumbnail read throws, in each of the ways a call can: no picture, the
// failure in the engine's log, grey.
TEST_F(EditorBitmapControlTest, AThumbnailReadThatThrowsIsLoggedAndLeavesGrey) {
    class CThrowingControl : public CBitmapControl {
    public:
        CThrowingControl(CTQWinEngine* engine, int kind) : CBitmapControl(engine), m_kind(kind) {}

    protected:
        // Kind 0 throws the program's own exception, 1 a standard one and 2 a plain int, which
        // just a catch-all handler can stop.
        uint32_t GetThumb(uint32_t, CTQThumb&) const override {
            if (m_kind == 0)
                TQ_THROW(10234, 0);
            if (m_kind == 1)
                throw std::runtime_error("thumbnail store gone");
            throw 7;
        }

    private:
        int m_kind;
    };
    // This file has a good stored thumbnail, so the grey below is due to the throw and not to a
    // missing picture.
    const uint32_t file = Catalogue(QStringLiteral("thrown.png"), {50, 40});
    for (int kind = 0; kind < 3; ++kind) {
        CThrowingControl control(&m_engine, kind);
        control.resize(60, 60);
        const qint64 logged = QFileInfo(m_dbDir.Path(u"engine.log")).size();
        EXPECT_FALSE(control.LoadImage(QStringLiteral("/somewhere/a.jpg"), file)) << kind;
        EXPECT_FALSE(control.HasImage()) << kind;
        EXPECT_EQ(Shown(control).pixel(30, 30), qRgb(128, 128, 128)) << kind;
        // Written out before the size is taken, or an entry still in the buffer would not show as
        // growth.
        m_log.Flush();
        EXPECT_GT(QFileInfo(m_dbDir.Path(u"engine.log")).size(), logged) << kind;
    }
}

TEST_F(EditorBitmapControlTest, AControlTooSmallForAPictureIsBlack) {
    CBitmapControl control(&m_engine);
    control.resize(2, 2);
    // Loading succeeds, as there is a thumbnail, but 2 x 2 pixels leave no room to draw it. What
    // shows is the black background and not the grey for no picture.
    ASSERT_TRUE(control.LoadImage(QString(), Catalogue(QStringLiteral("tiny.png"), {50, 40})));
    const QImage shown = Shown(control);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(shown.pixel(x, y), qRgb(0, 0, 0));
}

TEST_F(EditorBitmapControlTest, ClearLeavesTheControlGrey) {
    CBitmapControl control(&m_engine);
    control.resize(60, 60);
    ASSERT_TRUE(control.LoadImage(QString(), Catalogue(QStringLiteral("c.png"), {50, 40})));
    control.Clear();
    EXPECT_FALSE(control.HasImage());
    EXPECT_EQ(Shown(control).pixel(30, 30), qRgb(128, 128, 128));
}

// Damaged stored thumbnails: flipped bytes, cut data and wild sizes each end in a picture
// or in grey, never in a crash, a hang or an unbounded allocation.
TEST_F(EditorBitmapControlTest, DamagedStoredThumbnailsGiveAPictureOrGrey) {
    const CTQThumb valid = Thumbnail(QStringLiteral("source.png"), {80, 60});
    const std::vector<unsigned char> bytes(valid.Data(), valid.Data() + valid.DataSize());
    // The fixed seed makes each run damage the same bytes, so a round number in a failure can be
    // reproduced.
    std::mt19937 random(136);
    // One control serves all 60 rounds, so a failed load also has to let go of the picture from
    // the round before.
    CBitmapControl control(&m_engine);
    control.resize(100, 100);
    for (int round = 0; round < 60; ++round) {
        std::vector<unsigned char> damaged = bytes;
        uint32_t width = valid.Width();
        uint32_t height = valid.Height();
        switch (round % 4) {
        case 0:
            // The damage grows with the rounds, from 1 flipped bit in round 0 to 15 in round 56.
            for (int flip = 0; flip < 1 + round / 4; ++flip)
                damaged[random() % damaged.size()] ^= uint8_t(1u << (random() % 8));
            break;
        case 1:
            // The new length lies between 0 and one less than the full size, so data is always
            // missing and may be gone altogether, which is why Create gets a null pointer for an
            // empty vector.
            damaged.resize(random() % damaged.size());
            break;
        case 2:
            // The data stays intact while the stated size can be anything in 32 bits, so the
            // control must not allocate by these numbers alone.
            width = random();
            height = random();
            break;
        default:
            damaged[random() % damaged.size()] = uint8_t(random());
            // Every other round of this kind, such as 3 and 11, also states a width of 0; rounds 7
            // and 15 keep the real one.
            width = round % 8 == 3 ? 0 : width;
            break;
        }
        CTQThumb thumb;
        thumb.Create(width, height, valid.Format(), uint32_t(damaged.size()), damaged.empty() ? nullptr : damaged.data());
        const uint32_t oid = Add(QStringLiteral("damaged%1.png").arg(round), thumb);
        const bool shown = control.LoadImage(QString(), oid);
        EXPECT_EQ(shown, control.HasImage()) << round;
        const QRgb centre = Shown(control).pixel(50, 50);
        // The colour is checked just for failed loads, since damaged data that still decodes may
        // show anything at the centre.
        if (!shown) {
            EXPECT_EQ(centre, qRgb(128, 128, 128)) << round;
        }
    }
}

} // namespace
