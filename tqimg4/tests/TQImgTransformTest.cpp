#include "TQImgEngine.h"

#include "ImgJpegCoefficients.h"
#include "TQImgTestFiles.h"
#include "TQResultCodes.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>

using namespace tqimgtest;

namespace {

QImage Decoded(const QString& path) {
    CTQImgBitmap image;
    STQImgFileInfo info;
    int pages = 0;
    EXPECT_EQ(CTQImgEngine().LoadImageForProcessing(path, image, info, pages, nullptr, 0, false),
              TQErr::Ok);
    return image.Image();
}

timespec ModifiedTime(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mtim;
}

void SetTimes(const QString& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

// Each operation maps onto its turn: 0 and 5 a quarter clockwise, 1 and 4 a half, 2 and
// 3 three quarters, 6 the mirror, 7 the flip; JPEG in its coefficients, PNG in pixels.
TEST(TQImgTransform, EachOperationTransformsJpegAndPngLosslessly) {
    constexpr int kKind[] = {1, 2, 3, 3, 2, 1, 4, 5};
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 48));
    const QByteArray png = fixtures::MakePng(13, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8);
    for (int operation = CTQImgEngine::Rotate90; operation <= CTQImgEngine::Flip; ++operation) {
        SCOPED_TRACE(operation);
        TempFolder dir;
        const QString jpegPath = dir.Path(u"a.jpg"), pngPath = dir.Path(u"a.png");
        WriteFile(jpegPath, jpeg);
        WriteFile(pngPath, png);
        const QImage pngPixels = Decoded(pngPath);
        EXPECT_EQ(CTQImgEngine().Transform(jpegPath, operation, 0, false), TQErr::Ok);
        EXPECT_EQ(CTQImgEngine().Transform(pngPath, operation, 0, false), TQErr::Ok);
        EXPECT_EQ(fixtures::ReadJpegCoefficients(ReadFile(jpegPath)),
                  fixtures::TransformedCoefficients(fixtures::ReadJpegCoefficients(jpeg), kKind[operation]));
        EXPECT_EQ(Decoded(pngPath), fixtures::TransformedPixels(pngPixels, kKind[operation]));
    }
}

// A failed transform leaves the file's bytes as they were: a truncated JPEG, an
// operation out of range, a JPEG with partial blocks without the trim flag.
TEST(TQImgTransform, AFailureLeavesTheFileAsItWas) {
    struct SCase {
        const char* name;
        QByteArray bytes;
        int32_t operation;
        uint32_t expected;
    };
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 48));
    const SCase cases[] = {
        {"truncated", jpeg.left(jpeg.size() / 2), CTQImgEngine::Rotate90, 10901},
        {"operation 8", jpeg, 8, 10008},
        {"operation -1", jpeg, -1, 10008},
        {"partial blocks", fixtures::MakeJpeg(fixtures::Pattern(37, 21)), CTQImgEngine::Mirror, 10901},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const QString path = dir.Path(u"t.jpg");
        WriteFile(path, c.bytes);
        EXPECT_EQ(CTQImgEngine().Transform(path, c.operation, 0, false), c.expected);
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
}

// With the trim flag partial blocks go; with keepFileDates the times stay, without they
// are the transform's.
TEST(TQImgTransform, TrimFlagAndKeptDates) {
    TempFolder dir;
    const QString path = dir.Path(u"d.jpg");
    WriteFile(path, fixtures::MakeJpeg(fixtures::Pattern(37, 21)));
    SetTimes(path, 1'000'000'000);
    EXPECT_EQ(CTQImgEngine().Transform(path, CTQImgEngine::Rotate90, 1, true), TQErr::Ok);
    EXPECT_EQ(Decoded(path).size(), QSize(16, 37));
    EXPECT_EQ(ModifiedTime(path).tv_sec, 1'000'000'000);
    EXPECT_EQ(CTQImgEngine().Transform(path, CTQImgEngine::Flip, 1, false), TQErr::Ok);
    EXPECT_GT(ModifiedTime(path).tv_sec, 1'000'000'000);
}

// The transform in memory answers as the transform of the file and gives the bytes it
// writes, the file untouched; ReplaceFile puts them in place, and a replace that cannot be
// made (a read-only file, a missing folder) leaves the file as it was.
TEST(TQImgTransform, TheTransformInMemoryGivesWhatTheFileTransformWrites) {
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 48));
    const QByteArray partial = fixtures::MakeJpeg(fixtures::Pattern(37, 21));
    const QByteArray png = fixtures::MakePng(13, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8);
    const struct {
        const char16_t* name;
        QByteArray bytes;
        uint32_t flag;
    } files[] = {{u"a.jpg", jpeg, 0}, {u"p.jpg", partial, 0}, {u"t.jpg", partial, 1},
                 {u"a.png", png, 0}, {u"cut.jpg", jpeg.left(jpeg.size() / 2), 0}};
    const CTQImgEngine engine;
    for (const auto& file : files) {
        for (int32_t operation = -1; operation <= CTQImgEngine::Flip + 1; ++operation) {
            SCOPED_TRACE(testing::Message() << QString::fromUtf16(file.name).toStdString() << " " << operation);
            TempFolder dir;
            const QString path = dir.Path(file.name);
            WriteFile(path, file.bytes);
            QByteArray turned;
            const uint32_t code = engine.Transform(path, operation, file.flag, turned);
            EXPECT_EQ(ReadFile(path), file.bytes);
            ASSERT_EQ(engine.Transform(path, operation, file.flag, false), code);
            if (code == TQErr::Ok) {
                EXPECT_EQ(turned, ReadFile(path));
            }
        }
    }

    TempFolder dir;
    const QString path = dir.Path(u"r.jpg");
    WriteFile(path, jpeg);
    EXPECT_EQ(engine.ReplaceFile(path, png), TQErr::Ok);
    EXPECT_EQ(ReadFile(path), png);
    ::chmod(QFile::encodeName(path).constData(), 0444);
    EXPECT_NE(engine.ReplaceFile(path, jpeg), TQErr::Ok);
    EXPECT_EQ(ReadFile(path), png);
    EXPECT_NE(engine.ReplaceFile(dir.Path(u"no/such.jpg"), jpeg), TQErr::Ok);
}
