#include "ImgFixtures.h"
#include "TQBitmap.h"
#include "TQCatFileTransform.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQProfile.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "WinEngineFixture.h"

#include <cstring>

namespace {

// An open database with one folder of files whose thumbnails the loader made, and an
// engine with the image engine set.
class WinEngineImageTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        CTQProfile::SetFile(m_dir.Path(u"Tavora4.conf"));
        Attach(m_engine);
        ASSERT_EQ(m_engine.SetImageEngine(&m_images), TQErr::Ok);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
        CTQFolder folder(CTQURI(m_dir.Folder() + u'/', true), 0, 0);
        ASSERT_EQ(Core().AddFolder(folder), TQErr::Ok);
        m_folder = folder.Oid();
    }
    void TearDown() override { CTQProfile::SetFile(QString()); }
    CTQEngine& Core() { return m_engine; }

    // A file on disk and in the catalog, with the thumbnail the loader makes of it.
    uint32_t AddImage(const char16_t* name, const QImage& image, uint32_t bitsPerPixel = 24) {
        const QString path = m_dir.Path(name);
        WriteFile(path, fixtures::MakeJpeg(image));
        CTQImageLoader& loader = *m_engine.ImageLoader();
        EXPECT_EQ(loader.LoadImageForProcessing(path, nullptr, 200, false), TQErr::Ok);
        CTQThumb thumb;
        EXPECT_EQ(loader.Thumbnail(thumb, m_engine.GetThumbInfo(), {}), TQErr::Ok);
        CTQCatFile file(0, QString::fromUtf16(name), m_folder);
        file.Properties().BitsPerPixel = bitsPerPixel;
        STQDBRec_3 shape;
        std::memset(static_cast<void*>(&shape), 0, sizeof shape);
        EXPECT_EQ(Core().AddFile(file, thumb, shape), TQErr::Ok);
        return file.Oid();
    }
    CTQThumb Thumb(uint32_t file) {
        CTQThumb thumb;
        EXPECT_EQ(m_engine.GetThumb(file, thumb), TQErr::Ok);
        return thumb;
    }

    CTQImgEngine m_images;
    CTQWinEngine m_engine;
    uint32_t m_folder = 0;
};

} // namespace

TEST_F(WinEngineImageTest, ExtractThumbTakesTheStoredTransformWhenAsked) {
    const uint32_t file = AddImage(u"wide.jpg", fixtures::Pattern(160, 80));
    CTQCatFileTransform turn;
    turn.Rotate(90);
    ASSERT_EQ(Core().SetFileTransform(file, turn), TQErr::Ok);
    const CTQThumb thumb = Thumb(file);
    for (const bool transform : {true, false}) {
        CTQImgBitmap bitmap;
        ASSERT_EQ(m_engine.ExtractThumb(thumb, bitmap, 100, {}, nullptr, transform), TQErr::Ok);
        EXPECT_EQ(bitmap.GetWidth(), transform ? 80 : 160);
        std::unique_ptr<QImage> screen;
        ASSERT_EQ(m_engine.ExtractThumb(thumb, screen, 100, {}, nullptr, transform), TQErr::Ok);
        EXPECT_EQ(screen->width(), transform ? 80 : 160);
    }
}

TEST_F(WinEngineImageTest, EmptyAndForeignThumbnails) {
    CTQImgBitmap bitmap;
    EXPECT_EQ(m_engine.ExtractThumb(CTQThumb(3), bitmap, 100, {}, nullptr, true), 10020u);
    std::unique_ptr<QImage> screen;
    EXPECT_EQ(m_engine.ExtractThumb(CTQThumb(3), screen, 100, {}, nullptr, true), 10020u);

    const uint32_t file = AddImage(u"a.jpg", fixtures::Pattern(40, 30));
    CTQThumb foreign(file);
    foreign.Create(200, 200, 0, 7, reinterpret_cast<const unsigned char*>("BM12345"));
    EXPECT_EQ(m_engine.ExtractThumb(foreign, bitmap, 100, {}, nullptr, true), 10900u);
    m_log.Close();
    const QByteArray bytes = ReadFile(m_dir.Path(u"engine.log"));
    const QString log = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                           bytes.size() / 2);
    EXPECT_TRUE(log.contains(
        QStringLiteral("Failed to decompile thumbnial for OID %1. Thumbnail bytes needed: 7").arg(file)));
}

TEST_F(WinEngineImageTest, LoadTQBitmapSizes) {
    const QString path = m_dir.Path(u"b.jpg");
    WriteFile(path, fixtures::MakeJpeg(fixtures::Pattern(300, 150)));
    struct SCase {
        bool square;
        bool sized;
        int width;
        int height;
        uint32_t outWidth;
        uint32_t outHeight;
    };
    const SCase cases[] = {
        {true, false, 0, 0, 200, 200},
        {false, false, 0, 0, 300, 150},
        {false, true, 100, 0, 100, 50},
        {true, true, 0, 30, 60, 30},
    };
    for (const SCase& c : cases) {
        CTQBitmap bitmap;
        ASSERT_EQ(m_engine.LoadTQBitmap(path, bitmap, c.square, c.sized, c.width, c.height, false),
                  TQErr::Ok);
        EXPECT_EQ(bitmap.GetWidth(), c.outWidth);
        EXPECT_EQ(bitmap.GetHeight(), c.outHeight);
    }
    CTQBitmap bitmap;
    EXPECT_EQ(m_engine.LoadTQBitmap(m_dir.Path(u"missing.jpg"), bitmap, true, false, 0, 0, false), 16005u);
    CTQWinEngine without;
    EXPECT_EQ(without.LoadTQBitmap(path, bitmap, true, false, 0, 0, false), TQErr::Error);
}

TEST_F(WinEngineImageTest, FileFormatInfoOfACatalogFile) {
    const uint32_t deep = AddImage(u"deep.nef.jpg", fixtures::Pattern(8, 8), 48);
    const uint32_t plain = AddImage(u"plain.jpg", fixtures::Pattern(8, 8), 24);
    CTQWinEngine::SFileFormatInfo info;
    EXPECT_EQ(m_engine.GetFileFormatInfo(deep, info), TQErr::Ok);
    EXPECT_EQ(info.Flags, 0x802Cu);
    EXPECT_EQ(m_engine.GetFileFormatInfo(plain, info), TQErr::Ok);
    EXPECT_EQ(info.Flags, 0x800Cu);
    EXPECT_NE(m_engine.GetFileFormatInfo(9999, info), TQErr::Ok);
}
