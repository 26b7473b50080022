/*
 * Stores a transform for a database file and checks what applying it does to a bitmap. Each test
 * writes the steps through the engine under the file made in SetUp, lets CTQImgTransform change
 * the bitmap in place, and compares the pixels with the same turns made by Qt. Apply returns false
 * both when there is nothing to do and when a step fails, so the log is read back to tell the two
 * apart.
 */
#include "foundation/TQImgTransform.h"

#include "LBitmap.h"
#include "TQCatFileTransform.h"
#include "WinEngineFixture.h"

#include <QFile>
#include <QTransform>

namespace {

// A database file with a stored transform, applied to small bitmaps of distinct pixels.
class ImgTransformTest : public WinEngineFolderTest {
protected:
    void SetUp() override {
        WinEngineFolderTest::SetUp();
        m_file = AddFile(u"a.jpg"_qs);
    }
    void Store(const CTQCatFileTransform& transform) {
        ASSERT_EQ(m_engine.SetFileTransform(m_file, transform), TQErr::Ok);
    }
    // Red gives the column and green the row, so a misplaced pixel shows. qRgb keeps 8 bits a
    // channel: the values stay distinct up to 7 columns and 5 rows (6 * 40 = 240, 4 * 60 = 240).
    static QImage Pattern(int width, int height) {
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x * 40, y * 60, (x + y) * 20));
        return image;
    }
    // QImage compares unequal when the formats differ, so both sides are brought to RGB32 first.
    static QImage Shown(const LBitmap& bitmap) {
        return bitmap.Image().convertToFormat(QImage::Format_RGB32);
    }
    QString LogText() {
        // Lines still buffered would be missing from the file read below.
        m_log.Flush();
        QFile file(m_log.GetFilename());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = file.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }

    uint32_t m_file = 0;
};

TEST_F(ImgTransformTest, StepsApplyInTheirStoredOrder) {
    CTQCatFileTransform transform;
    transform.Rotate(90);
    transform.Mirror();
    transform.Crop(1, 1, 2, 2);
    Store(transform);
    const QImage original = Pattern(5, 3);
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(original), LBase::Success);
    CTQImgTransform applier(&m_engine);
    EXPECT_TRUE(applier.Apply(bitmap, m_file));
    // The crop stored above has no counterpart here: the turned image keeps its full 3 x 5 pixels.
    const QImage expected = original.transformed(QTransform().rotate(90)).mirrored(true, false);
    EXPECT_EQ(Shown(bitmap), expected.convertToFormat(QImage::Format_RGB32));

    CTQCatFileTransform flipped;
    flipped.Flip();
    Store(flipped);
    // The first Apply changed the bitmap itself, so the second transform needs the original again.
    ASSERT_EQ(bitmap.SetImage(original), LBase::Success);
    EXPECT_TRUE(applier.Apply(bitmap, m_file));
    EXPECT_EQ(Shown(bitmap), original.mirrored(false, true).convertToFormat(QImage::Format_RGB32));
}

TEST_F(ImgTransformTest, AFileWithoutTransformIsLeftAloneUnlogged) {
    const QImage original = Pattern(4, 2);
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(original), LBase::Success);
    CTQImgTransform applier(&m_engine);
    EXPECT_FALSE(applier.Apply(bitmap, m_file));
    EXPECT_EQ(Shown(bitmap), original.convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(LogText().contains(u"TQImgTransform"));
}

// A free turn of an image wider than the kit turns fails after the mirror before it.
TEST_F(ImgTransformTest, AFailingStepIsLoggedAndEndsTheWork) {
    CTQCatFileTransform transform;
    transform.Mirror();
    transform.Rotate(45);
    transform.Flip();
    Store(transform);
    QImage wide(40000, 1, QImage::Format_Grayscale8);
    for (int x = 0; x < wide.width(); ++x)
        wide.scanLine(0)[x] = uchar(x);
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(wide), LBase::Success);
    CTQImgTransform applier(&m_engine);
    EXPECT_FALSE(applier.Apply(bitmap, m_file));
    // The mirror done before the failure is kept, not rolled back. The row differs from its mirror
    // image, which starts with 39999 % 256 = 63 instead of 0.
    EXPECT_EQ(bitmap.Image(), wide.mirrored(true, false));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(u"TQImgTransform"));
    EXPECT_TRUE(log.contains(u"18001"));
}

} // namespace
