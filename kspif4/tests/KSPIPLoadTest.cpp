#include "KSPIPTestSupport.h"

#include "ImgFixtures.h"
#include "ImgOwnFixtures.h"

#include <QBuffer>

namespace {

class KSPIPLoadTest : public KSPIPTestBase {};

const uint8_t* Bytes(const QByteArray& data) { return reinterpret_cast<const uint8_t*>(data.constData()); }

bool StopAtOnce(uintptr_t calls, int phase, int) {
    ++*reinterpret_cast<int*>(calls);
    return phase != 0;
}

} // namespace

TEST_F(KSPIPLoadTest, LoadFillsTheDescription) {
    KSPIP pip(&m_log);
    const QString path = Write(u"a.jpg", fixtures::MakeJpeg(fixtures::Pattern(40, 30)));
    ASSERT_TRUE(pip.Load(path));
    EXPECT_TRUE(pip.HasImage());
    EXPECT_EQ(pip.Width(), 40);
    EXPECT_EQ(pip.Height(), 30);
    EXPECT_EQ(pip.BPP(), 24);
    EXPECT_EQ(pip.ImageInfo().fileName, path);
    EXPECT_EQ(pip.ImageInfo().fullWidth, 40u);
    EXPECT_EQ(pip.ImageInfo().resolutionX, 72u);
    EXPECT_FALSE(pip.ImageInfo().reduced);
}

TEST_F(KSPIPLoadTest, FailedLoadsGiveFalseTheCoreTextAndTheWarning) {
    KSPIP pip(&m_log);
    EXPECT_FALSE(pip.Load(m_folder.Path(u"missing.jpg")));
    EXPECT_EQ(pip.GetLastError(), KSPIP::eErrFailed);
    EXPECT_FALSE(pip.HasImage());
    const QByteArray damaged = fixtures::MakeJpeg(fixtures::Pattern(40, 30)).left(200);
    EXPECT_FALSE(pip.LoadData(Bytes(damaged), uint32_t(damaged.size())));
    EXPECT_FALSE(pip.LoadData(nullptr, 0));
    EXPECT_EQ(pip.GetLastErrorMessage(), u"Corrupt image data"_qs);
    EXPECT_FALSE(pip.HasImage());
    EXPECT_EQ(pip.Width(), 0);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(u"KSPIP::Load failed with Cannot open file"));
    EXPECT_TRUE(log.contains(u"KSPIP::Load(DATA) failed with "));
    EXPECT_TRUE(log.contains(u"'KSPIP("));
}

TEST_F(KSPIPLoadTest, CallbackAnsweringFalseAbortsTheLoad) {
    KSPIP pip(&m_log);
    int calls = 0;
    pip.SetOpCallback(&StopAtOnce, reinterpret_cast<uintptr_t>(&calls));
    const QString path = Write(u"big.png", fixtures::MakePng(300, 300, PNG_COLOR_TYPE_RGB, 8));
    EXPECT_FALSE(pip.Load(path));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(pip.HasImage());
    EXPECT_TRUE(LogText().contains(u"KSPIP::Load failed with Aborted"));
    // The next load runs again.
    pip.SetOpCallback(nullptr, 0);
    EXPECT_TRUE(pip.Load(path));
}

TEST_F(KSPIPLoadTest, ThumbnailLimitsAndTheSizeLimitedFlag) {
    const QString path = Write(u"t.png", fixtures::MakePng(400, 200, PNG_COLOR_TYPE_RGB, 8));
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.LoadThumbnail(path, 0, 0, KSPIP::eBicubic));
    EXPECT_EQ(pip.Width(), 400);
    EXPECT_FALSE(pip.ImageInfo().sizeLimitedThumbnail);
    ASSERT_TRUE(pip.LoadThumbnail(path, 160, 0, KSPIP::eBicubic));
    EXPECT_EQ(pip.Width(), 160);
    EXPECT_EQ(pip.Height(), 80);
    EXPECT_TRUE(pip.ImageInfo().sizeLimitedThumbnail);
    EXPECT_TRUE(pip.ImageInfo().reduced);
    EXPECT_EQ(pip.ImageInfo().fileName, path);
}

TEST_F(KSPIPLoadTest, LoadDataEmptiesTheNameLoadResourceKeepsIt) {
    static const QByteArray png = fixtures::MakePng(8, 6, PNG_COLOR_TYPE_RGB, 8);
    KSBlob::RegisterResource(u"kspif4"_qs, u"10"_qs, 4711, Bytes(png), uint32_t(png.size()));
    KSPIP pip(&m_log);
    const QString path = Write(u"n.jpg", fixtures::MakeJpeg(fixtures::Pattern(4, 4)));
    ASSERT_TRUE(pip.Load(path));
    ASSERT_TRUE(pip.LoadResource(QString(), 4711, u"10"_qs));
    EXPECT_EQ(pip.Width(), 8);
    EXPECT_EQ(pip.ImageInfo().fileName, path);
    EXPECT_FALSE(pip.LoadResource(QString(), 4712, u"10"_qs));
    EXPECT_FALSE(pip.LoadResource(u"other"_qs, 4711, u"10"_qs));
    KSBlob blob;
    ASSERT_TRUE(blob.Create(uint32_t(png.size()), Bytes(png)));
    ASSERT_TRUE(pip.LoadData(blob));
    EXPECT_TRUE(pip.ImageInfo().fileName.isEmpty());
    EXPECT_EQ(pip.Height(), 6);
}

TEST_F(KSPIPLoadTest, BitmapsAndDibsComeInPixelEqual) {
    const QImage source = fixtures::Pattern(7, 5);
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Load(source));
    EXPECT_EQ(pip.Width(), 7);
    EXPECT_EQ(pip.BPP(), 24);
    EXPECT_TRUE(pip.HasImage());
    EXPECT_TRUE(pip.ImageInfo().fileName.isEmpty());

    const fixtures::SOwnFile bmp = fixtures::MakeBmp(9, 4, 24);
    KSBlob packed;
    ASSERT_TRUE(packed.Create(uint32_t(bmp.bytes.size() - 14), Bytes(bmp.bytes) + 14));
    KSPIP dib(&m_log);
    ASSERT_TRUE(dib.LoadDIB(packed, false));
    dib.FillImageInfo(true, nullptr, 0, false);
    EXPECT_EQ(dib.Width(), 9);
    EXPECT_EQ(dib.Height(), 4);

    // The header and the bits apart give the same image.
    KSPIP split(&m_log);
    ASSERT_TRUE(split.LoadDIBitmap(packed.Buffer(), 40, packed.Buffer() + 40, packed.Size() - 40,
                                   false, false));
    split.FillImageInfo(true, nullptr, 0, false);
    EXPECT_EQ(split.Width(), 9);

    KSBlob shortDib;
    ASSERT_TRUE(shortDib.Create(20, packed.Buffer()));
    EXPECT_FALSE(dib.LoadDIB(shortDib, false));
    EXPECT_FALSE(pip.Load(QImage()));
}

TEST_F(KSPIPLoadTest, AddedTypesDecodeThroughQtsReaders) {
    QImage image(6, 3, QImage::Format_RGB888);
    image.fill(QColor(10, 200, 30));
    QByteArray ppm;
    {
        QBuffer buffer(&ppm);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PPM"));
    }
    const QString path = Write(u"picture.ppm", ppm);
    KSPIP pip(&m_log);
    EXPECT_FALSE(KSPIP::IsSupportedImageFile(path, false));
    EXPECT_TRUE(pip.AddWICFileType(u".PPM"_qs));
    EXPECT_TRUE(KSPIP::IsSupportedImageFile(path, false));
    ASSERT_TRUE(pip.Load(path));
    EXPECT_EQ(pip.Width(), 6);
    EXPECT_EQ(pip.Height(), 3);
    ASSERT_TRUE(pip.LoadThumbnail(path, 3, 0, KSPIP::eBilinear));
    EXPECT_EQ(pip.Width(), 3);
    EXPECT_TRUE(pip.ImageInfo().reduced);
    // Bytes without a name have no extension to choose an added type by.
    EXPECT_FALSE(pip.LoadData(Bytes(ppm), uint32_t(ppm.size())));
    EXPECT_FALSE(pip.HasImage());
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(pip.GetImageDimensions(path, width, height));
    EXPECT_EQ(width, 6u);
    // A damaged one fails like any other file.
    EXPECT_FALSE(pip.Load(Write(u"bad.ppm", ppm.left(12))));
}
