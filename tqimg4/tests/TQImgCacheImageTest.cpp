/*
 * Real JPEG files are written into a test folder, turned into cache images or saved again, then
 * loaded back to check size, colours and EXIF data. Box builds the options for a cache image,
 * Original writes the source file, and Loaded reads a result through an engine of its own, so a
 * check rests on the file alone. Success is 10001 throughout; refused sizes and qualities give
 * 10008. The last tests cover EXIF data held for the thread's next save and the placeholder
 * picture, neither of which needs a cache image.
 */
#include "LExifComments.h"
#include "TQImgEngine.h"
#include "TQImgTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using tqimgtest::ProfileTest;

// With relative set, size is a percentage of the original instead of a pixel box: Box(50, true) on
// 400 x 300 gives 200 x 150.
STQImgCacheInfo Box(int size, bool relative = false, int quality = 85) {
    STQImgCacheInfo info;
    info.Relative = relative;
    info.Width = info.Height = size;
    info.Quality = quality;
    return info;
}

QImage Loaded(const QString& path, QByteArray* exif = nullptr) {
    CTQImgEngine engine;
    LBitmap bitmap;
    STQImgFileInfo info;
    // The check is an EXPECT because ASSERT macros can only be used in functions returning void.
    // After a failed load the caller therefore goes on with whatever the bitmap holds.
    EXPECT_EQ(engine.LoadImageW(path, bitmap, info, {}, 24, 1, 0, 0), 10001u) << path.toStdString();
    if (exif)
        *exif = bitmap.ExifBlock();
    return bitmap.Image();
}

class TQImgCacheImageTest : public ProfileTest {
protected:
    // Writing the same name again replaces the file, so a table that calls this several times with
    // o.jpg ends with one file on disk.
    QString Original(const char16_t* name, int width, int height, const QByteArray& exif = {}) {
        return tqimgtest::WriteJpeg(m_folder, name, fixtures::Pattern(width, height), exif);
    }
    CTQImgEngine m_engine;
};

// The side with the smaller ratio binds: 2000 x 1000 in 200 x 50 is held by its height, giving 100
// x 50. The other side is rounded, as 999 x 1000 in 400 x 400 gives 399.6 and so 400, while 1001 x
// 333 gives 133.07 and so 133. A picture smaller than the box keeps its size.
TEST(TQImgFitIntoBox, TheBindingSideKeepsTheBoxAndTheOtherFollowsRoundedNeverEnlarged) {
    struct Case {
        int w, h, boxW, boxH, outW, outH;
    } cases[] = {
        {4000, 3000, 400, 400, 400, 300},
        {3000, 4000, 400, 400, 300, 400},
        {300, 200, 400, 400, 300, 200},
        {1001, 333, 400, 400, 400, 133},
        {1000, 10, 400, 400, 400, 4},
        {999, 1000, 400, 400, 400, 400},
        {3, 1000, 400, 400, 1, 400},
        {2000, 1000, 200, 50, 100, 50},
        {640, 480, 320, 1000, 320, 240},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTQImgEngine::FitIntoBox(c.w, c.h, c.boxW, c.boxH), QSize(c.outW, c.outH))
            << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
}

TEST_F(TQImgCacheImageTest, TheCacheImageIsAJpegOfTheOriginalFittedIntoTheBox) {
    struct Case {
        int w, h;
        STQImgCacheInfo info;
        QSize made;
    } cases[] = {
        {400, 300, Box(64), {64, 48}},
        {300, 400, Box(64), {48, 64}},
        {40, 30, Box(64), {40, 30}},
        {400, 300, Box(50, true), {200, 150}},
        {400, 300, Box(10, true), {40, 30}},
    };
    for (const Case& c : cases) {
        const QString source = Original(u"o.jpg", c.w, c.h);
        const QString target = m_folder.Path(u"cache.jpg");
        ASSERT_EQ(m_engine.CreateCacheImage(source, target, 0, c.info), 10001u);
        EXPECT_EQ(CTQImgEngine::GetTQImgFormatID(target), CTQImgEngine::GetTQImgFormatID(source));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The format ids compared above come from the file names, so the first two bytes are read
        // to show that the content is a JPEG too.
        EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xD8", 2));
        EXPECT_EQ(Loaded(target).size(), c.made) << c.w << "x" << c.h << " box " << c.info.Width;
    }
}

TEST_F(TQImgCacheImageTest, AHigherQualityGivesALargerFileAndTheOriginalsColours) {
    const QString source = Original(u"o.jpg", 600, 400);
    qint64 previous = 0;
    // The qualities must stay in rising order, since each size is compared with the one before.
    // Every round overwrites q.jpg, so the colour check after the loop sees the file made at 98.
    for (int quality : {35, 50, 85, 98}) {
        const QString target = m_folder.Path(u"q.jpg");
        ASSERT_EQ(m_engine.CreateCacheImage(source, target, 0, Box(300, false, quality)), 10001u);
        const qint64 size = QFileInfo(target).size();
        EXPECT_GT(size, previous) << quality;
        previous = size;
    }
    // 600 x 400 fitted into 300 is exactly 300 x 200, so ignoring the aspect ratio distorts
    // nothing here.
    const QImage original = Loaded(source).scaled(300, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage made = Loaded(m_folder.Path(u"q.jpg"));
    ASSERT_EQ(made.size(), original.size());
    const QRgb a = original.pixel(150, 100), b = made.pixel(150, 100);
    // The two pictures were resampled and compressed differently, so a colour may differ by up to
    // 24 of 255.
    EXPECT_NEAR(qRed(a), qRed(b), 24);
    EXPECT_NEAR(qGreen(a), qGreen(b), 24);
    EXPECT_NEAR(qBlue(a), qBlue(b), 24);
}

// Orientation 6 turns the stored 80 x 40 into 40 x 80, which fits a box of 32 as 16 x 32. Had the
// copied EXIF kept its 6, the load would turn the result again and report 32 x 16.
TEST_F(TQImgCacheImageTest, TheOriginalsExifTravelsWithItsOrientationSetStraightWhenTurned) {
    const QString source = Original(u"turned.jpg", 80, 40, fixtures::MakeExif(6));
    const QString target = m_folder.Path(u"t.jpg");
    ASSERT_EQ(m_engine.CreateCacheImage(source, target, 0, Box(32)), 10001u);
    QByteArray exif;
    // Turned at load: a portrait picture that no reader turns again.
    EXPECT_EQ(Loaded(target, &exif).size(), QSize(16, 32));
    EXPECT_FALSE(exif.isEmpty());
}

TEST_F(TQImgCacheImageTest, AFailureLeavesTheTargetAsItWas) {
    const QString target = m_folder.Path(u"kept.jpg");
    WriteFile(target, "kept");
    const QString broken = m_folder.Path(u"broken.jpg");
    WriteFile(broken, QByteArray("\xFF\xD8\xFF\xE0garbage", 10));
    // A code of 0 means that any failure will do; the other rows name the exact code. Qualities 0
    // and 101 lie just outside the accepted range.
    struct Case {
        QString source;
        STQImgCacheInfo info;
        uint32_t code;
    } cases[] = {
        {broken, Box(64), 0},
        {m_folder.Path(u"missing.jpg"), Box(64), 0},
        {Original(u"o.jpg", 40, 30), Box(0), 10008},
        {Original(u"o.jpg", 40, 30), Box(64, false, 0), 10008},
        {Original(u"o.jpg", 40, 30), Box(64, false, 101), 10008},
    };
    for (const Case& c : cases) {
        const uint32_t code = m_engine.CreateCacheImage(c.source, target, 0, c.info);
        EXPECT_NE(code, 10001u) << c.source.toStdString();
        if (c.code) {
            EXPECT_EQ(code, c.code);
        }
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "kept");
    }
    // A failed run must not leave a temporary file behind either. Hidden files are listed as well,
    // so one with a hidden name would be found.
    EXPECT_EQ(QDir(m_folder.Folder()).entryList(QDir::Hidden | QDir::Files).filter(u".tmp"_qs), QStringList());
}

TEST_F(TQImgCacheImageTest, ExifCommentsTakenFromALoadGoIntoTheNextJpegTheThreadSaves) {
    const QString source = Original(u"exif.jpg", 40, 30, fixtures::MakeExif(1));
    LBitmap loaded;
    STQImgFileInfo info;
    ASSERT_EQ(m_engine.LoadImageW(source, loaded, info, {}, 24, 1, 0, 0), 10001u);
    CTQImgEngine::SSaveFileInfo save;
    save.FileFormat = 10;
    save.BitsPerPixel = 24;
    // This bitmap never had EXIF data of its own, so a block found in the saved file can only be
    // the one taken from the loaded picture.
    LBitmap plain;
    ASSERT_EQ(plain.Create(20, 10, 24), LBase::Success);
    struct Case {
        bool pending;
        bool withExif;
    } cases[] = {{true, true}, {false, false}};
    // The second row clears what is pending before it saves, so the two rows do not depend on
    // whether a save uses the block up.
    for (const Case& c : cases) {
        if (c.pending)
            ASSERT_TRUE(LExifComments::Take(loaded));
        else
            LExifComments::Clear();
        const QString target = m_folder.Path(u"saved.jpg");
        ASSERT_EQ(CTQImgEngine::SaveImage(plain, target, save), 10001u);
        QByteArray exif;
        EXPECT_EQ(Loaded(target, &exif).size(), QSize(20, 10));
        EXPECT_EQ(!exif.isEmpty(), c.withExif);
    }
    // The pending block belongs to the thread, not to the test, so it is dropped here before
    // another test on the same thread saves a JPEG.
    LExifComments::Clear();
}

TEST(TQImgUnsupportedBitmap, ThePlaceholderIsAPictureOfTheSizeAskedAndBadSizesAreRefused) {
    LBitmap bitmap;
    ASSERT_EQ(CTQImgEngine::GetUnsupportedBitmap(bitmap, 200, 200), 10001u);
    EXPECT_EQ(bitmap.GetWidth(), 200);
    EXPECT_EQ(bitmap.GetHeight(), 200);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
    const QImage image = bitmap.Image();
    EXPECT_EQ(image.pixel(0, 0), image.pixel(199, 199));
    // The red cross meets in the middle.
    const QRgb middle = image.pixel(100, 100);
    EXPECT_GT(qRed(middle), 150);
    EXPECT_LT(qGreen(middle), 100);
    // The last pair has positive sides but asks for 2^40 pixels, more than a 32-bit count can
    // hold. Each refusal must leave the existing 3 x 3 bitmap alone.
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {1 << 20, 1 << 20}}) {
        LBitmap kept;
        ASSERT_EQ(kept.Create(3, 3, 24), LBase::Success);
        EXPECT_EQ(CTQImgEngine::GetUnsupportedBitmap(kept, w, h), 10008u);
        EXPECT_EQ(kept.GetWidth(), 3);
    }
}

} // namespace
