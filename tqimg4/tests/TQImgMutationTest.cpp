// Damaged files and thumbnail bytes end with a result code or an image, never a crash,
// a hang or an unbounded allocation.
#include "ByteMutations.h"
#include "LBuffer.h"
#include "LMemoryFile.h"
#include "TQImgEngine.h"
#include "TQImgTestFiles.h"

#include <QFile>

using namespace tqimgtest;

namespace {

bool IsCode(uint32_t code) {
    return code == 10001 || code == 10900 || code == 10901 || code == 10903 || code == 10008 ||
           code == 18001;
}

} // namespace

using TQImgMutation = ProfileTest;

TEST_F(TQImgMutation, DamagedFilesWithPreviewsEndWithACode) {
    const QByteArray thumbnail = fixtures::MakeJpeg(fixtures::Pattern(40, 30));
    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(6, thumbnail);
    const QByteArray valid = fixtures::MakeJpeg(fixtures::Pattern(160, 120), options);
    const QString path = m_folder.Path(u"damaged.jpg");
    const CTQImgEngine engine;
    for (const QByteArray& damaged : ByteMutations(valid, {}, 38, 300)) {
        WriteFile(path, damaged);
        for (const bool embedded : {true, false}) {
            CTQImgBitmap image;
            STQImgFileInfo info;
            int pages = 0;
            const uint32_t code =
                engine.LoadImageForProcessing(path, image, info, pages, nullptr, 40, embedded);
            ASSERT_TRUE(IsCode(code)) << code;
            EXPECT_EQ(image.IsAllocated(), code == 10001);
        }
    }
}

TEST(LMemoryFileMutation, DamagedThumbnailBytesEndWithACode) {
    LBitmap source;
    ASSERT_EQ(source.SetImage(fixtures::Pattern(120, 90)), LBase::Success);
    LBuffer valid;
    LMemoryFile writer(source);
    ASSERT_EQ(writer.SaveBitmap(valid, LMemoryFile::FormatThumbnail, 0, -2), LBase::Success);
    for (const QByteArray& damaged : ByteMutations(valid.Bytes(), {}, 7, 400)) {
        LBitmap bitmap;
        LMemoryFile reader(bitmap);
        const int code = reader.LoadBitmap(LBuffer(damaged), 24, LBitmap::OrderBGR);
        ASSERT_TRUE(IsCode(CTQImgEngine::MapVOVAErrorCode(code))) << code;
        EXPECT_EQ(bitmap.IsAllocated(), code == LBase::Success);
    }
}

// Pages go into damaged TIFF files only when their chain of pages can be followed.
TEST_F(TQImgMutation, DamagedTiffFilesTakePagesOrEndWithACode) {
    LBitmap page;
    ASSERT_EQ(page.SetImage(fixtures::Pattern(12, 8)), LBase::Success);
    CTQImgEngine::SSaveFileInfo info;
    info.FileFormat = 17;
    info.BitsPerPixel = 24;
    info.SaveFlags = CTQImgEngine::SaveOverwrite;
    const QString path = m_folder.Path(u"pages.tif");
    ASSERT_EQ(CTQImgEngine::SaveImage(page, path, info), 10001u);
    info.SaveFlags = CTQImgEngine::SaveAppend;
    ASSERT_EQ(CTQImgEngine::SaveImage(page, path, info), 10001u);
    const QString big = m_folder.Path(u"big.tif");
    WriteBigEndianTiff(big, {9, 10});
    info.SaveFlags = CTQImgEngine::SaveInsertPage;
    info.Page = 2;
    for (const QString& made : {path, big}) {
        QFile file(made);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray valid = file.readAll();
        file.close();
        for (const QByteArray& damaged : ByteMutations(valid, {4}, 53, 50)) {
            WriteFile(path, damaged);
            const uint32_t code = CTQImgEngine::SaveImage(page, path, info);
            ASSERT_TRUE(IsCode(code) || code == 16005) << code;
        }
    }
}
