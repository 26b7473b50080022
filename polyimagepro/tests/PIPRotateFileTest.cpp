#include "PolyImagePro.h"

#include "PIPFileFixtures.h"

#include "ImgLoader.h"
#include "ImgOwnFixtures.h"
#include "ImgTiffFixtures.h"
#include "ImgWebpFixtures.h"

#include <QTransform>
#include <QtEndian>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

using fixtures::ReadBytes;
using fixtures::WriteFile;

namespace {

QImage Decoded(const QString& path) {
    CImgImage image;
    SImgDecodeRequest request;
    EXPECT_EQ(CImgLoader::LoadFile(path, request, image), EImgStatus::Ok) << path.toStdString();
    return image.Pixels();
}

int32_t Rotate(const QString& path, int kind, bool trim = false, bool reset = false,
               bool keepTime = false, QString* text = nullptr) {
    QString error;
    return cRotateImageFileExW(path, path, kind, trim, reset, keepTime, text ? text : &error);
}

QImage Turned(const QImage& image, int kind) {
    return image.transformed(QTransform().rotate(90.0 * kind));
}

// The IHDR fields after the size: depth, colour type, compression, filter, interlace.
QByteArray PngLayout(const QByteArray& png) { return png.mid(24, 5); }

// A PSD whose layer section is not empty (one layer record's worth of bytes).
QByteArray LayeredPsd() {
    QByteArray psd = fixtures::MakePsd(9, 7, 3, 8, false).bytes;
    const qsizetype resourcesAt = 26 + 4;
    const uint32_t resources = qFromBigEndian<uint32_t>(psd.constData() + resourcesAt);
    const qsizetype layersAt = resourcesAt + 4 + qsizetype(resources);
    QByteArray layers(4 + 16, '\0');
    qToBigEndian(uint32_t(16), reinterpret_cast<uchar*>(layers.data()));
    qToBigEndian(uint32_t(12), reinterpret_cast<uchar*>(layers.data()) + 4);
    qToBigEndian(uint16_t(1), reinterpret_cast<uchar*>(layers.data()) + 8);
    psd.replace(layersAt, 4, layers);
    return psd;
}

} // namespace

// Four quarter turns bring a JPEG whose size is a multiple of its MCU back to the
// same pixels; each turn swaps the sides.
TEST(PIPRotateFile, FourQuarterTurnsOfAJpegGiveItsPixelsBack) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "r.jpg", fixtures::MakeJpeg(fixtures::Pattern(48, 32)));
    const QImage original = Decoded(path);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Rotate(path, 1), 1);
        EXPECT_EQ(Decoded(path).size(), i % 2 ? QSize(48, 32) : QSize(32, 48));
    }
    EXPECT_EQ(Decoded(path), original);
    ASSERT_EQ(Rotate(path, 2), 1);
    ASSERT_EQ(Rotate(path, 3), 1);
    ASSERT_EQ(Rotate(path, 3), 1);
    EXPECT_EQ(Decoded(path), original);
}

// A JPEG with partial MCUs at its edges is turned only with trimming.
TEST(PIPRotateFile, PartialMcusNeedTrimming) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "p.jpg", fixtures::MakeJpeg(fixtures::Pattern(37, 21)));
    const QByteArray before = ReadBytes(path);
    QString text;
    EXPECT_EQ(Rotate(path, 1, false, false, false, &text), 0);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_EQ(Rotate(path, 1, true, false, false, &text), 1) << text.toStdString();
    EXPECT_TRUE(text.isEmpty());
    // A quarter turn drops the partial MCU row at the bottom.
    EXPECT_EQ(Decoded(path).size(), QSize(16, 37));
}

// A PNG turns pixel for pixel in its own colour type, depth and interlacing, with its
// other chunks kept.
TEST(PIPRotateFile, PngTurnsExactlyInItsOwnLayout) {
    struct SCase {
        int colorType, depth;
        bool interlaced;
    };
    const SCase cases[] = {
        {PNG_COLOR_TYPE_RGB, 8, false},     {PNG_COLOR_TYPE_PALETTE, 4, false},
        {PNG_COLOR_TYPE_GRAY, 16, false},   {PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
        {PNG_COLOR_TYPE_RGB, 16, true},     {PNG_COLOR_TYPE_GRAY, 1, true},
    };
    QTemporaryDir dir;
    for (const SCase& c : cases) {
        for (int kind = 1; kind <= 3; ++kind) {
            SCOPED_TRACE(testing::Message() << "type " << c.colorType << " depth " << c.depth << " kind " << kind);
            const QByteArray png = fixtures::MakePng(13, 6, c.colorType, c.depth, c.interlaced);
            const QString path = WriteFile(dir, "t.png", png);
            const QImage before = Decoded(path);
            ASSERT_EQ(Rotate(path, kind), 1);
            const QByteArray after = ReadBytes(path);
            EXPECT_EQ(PngLayout(after), PngLayout(png));
            EXPECT_EQ(Decoded(path), Turned(before, kind));
        }
    }
    // The EXIF text chunk Exiv2 wrote survives the turn.
    QByteArray png = fixtures::MakePng(8, 4, PNG_COLOR_TYPE_RGB, 8);
    const QString path = WriteFile(dir, "chunks.png", png);
    const uint32_t exif = cNewEXIF();
    cEXIF_PutMake(exif, "Maker");
    QString text;
    ASSERT_EQ(cMergeMetadataW(path, path, exif, 0, &text), 1);
    ASSERT_EQ(Rotate(path, 1), 1);
    uint32_t back = 0, iptc = 0;
    ASSERT_EQ(cGetImageFileMetadataW(path, 0, 0, &back, &iptc), 1);
    EXPECT_EQ(cEXIF_GetMake(back, &text), 1);
    EXPECT_EQ(text, "Maker");
    for (uint32_t block : {exif, back})
        cDestroyEXIF(block);
}

// TIFF, BMP and TGA files turn through the core's decoder and writer: each turned file
// decodes to the pixels turned in memory and keeps its layout (depth, palette, compression).
TEST(PIPRotateFile, DecodedTypesTurnInTheirOwnLayout) {
    fixtures::STiffOptions rgb, lzw16, palette, rgba;
    lzw16.bps = 16;
    lzw16.compression = COMPRESSION_LZW;
    palette.spp = 1;
    palette.photometric = PHOTOMETRIC_PALETTE;
    palette.compression = COMPRESSION_PACKBITS;
    rgba.spp = 4;
    rgba.alpha = true;
    rgba.compression = COMPRESSION_ADOBE_DEFLATE;
    struct SCase {
        const char* name;
        QByteArray bytes;
        qsizetype layoutAt, layoutSize;  // header bytes that name the layout
    };
    const SCase cases[] = {
        {"rgb.tif", fixtures::MakeTiff(rgb), 0, 0},
        {"lzw16.tif", fixtures::MakeTiff(lzw16), 0, 0},
        {"palette.tif", fixtures::MakeTiff(palette), 0, 0},
        {"rgba.tif", fixtures::MakeTiff(rgba), 0, 0},
        {"rgb.bmp", fixtures::MakeBmp(13, 6, 24).bytes, 28, 6},
        {"mapped.tga", fixtures::MakeTga(13, 6, 1, 8, false).bytes, 1, 2},
        {"rle.tga", fixtures::MakeTga(13, 6, 2, 24, true).bytes, 2, 1},
        {"alpha.tga", fixtures::MakeTga(13, 6, 2, 32, false).bytes, 16, 1},
        {"grey.tga", fixtures::MakeTga(13, 6, 3, 8, false).bytes, 2, 1},
    };
    QTemporaryDir dir;
    for (const SCase& c : cases) {
        for (int kind = 1; kind <= 3; ++kind) {
            SCOPED_TRACE(testing::Message() << c.name << " kind " << kind);
            const QString path = WriteFile(dir, c.name, c.bytes);
            CImgImage before;
            ASSERT_EQ(CImgLoader::LoadFile(path, SImgDecodeRequest(), before), EImgStatus::Ok);
            QString text;
            ASSERT_EQ(Rotate(path, kind, false, false, false, &text), 1) << text.toStdString();
            CImgImage after;
            ASSERT_EQ(CImgLoader::LoadFile(path, SImgDecodeRequest(), after), EImgStatus::Ok);
            EXPECT_EQ(after.Pixels(), Turned(before.Pixels(), kind));
            EXPECT_EQ(after.Facts().libraryFormat, before.Facts().libraryFormat);
            EXPECT_EQ(ReadBytes(path).mid(c.layoutAt, c.layoutSize), c.bytes.mid(c.layoutAt, c.layoutSize));
        }
    }
}

// A TIFF keeps its EXIF through the turn; a TIFF with a tag the writer does not keep,
// and a BMP or TGA it would give another depth, are not turned and stay as they were.
TEST(PIPRotateFile, DecodedTypesKeepMetadataOrAreNotTurned) {
    QTemporaryDir dir;
    const QString tiff = WriteFile(dir, "m.tif", fixtures::MakeTiff(fixtures::STiffOptions()));
    const uint32_t exif = cNewEXIF();
    cEXIF_PutMake(exif, "Maker");
    cEXIF_PutDateTimeOriginal(exif, "2024:02:29 12:00:00");
    cEXIF_PutGPSLatitude(exif, 48, 30, 36);
    QString text;
    ASSERT_EQ(cMergeMetadataW(tiff, tiff, exif, 0, &text), 1) << text.toStdString();
    ASSERT_EQ(Rotate(tiff, 1, false, false, false, &text), 1) << text.toStdString();
    uint32_t back = 0, iptc = 0;
    ASSERT_EQ(cGetImageFileMetadataW(tiff, 0, 0, &back, &iptc), 1);
    EXPECT_EQ(cEXIF_GetMake(back, &text), 1);
    EXPECT_EQ(text, "Maker");
    EXPECT_EQ(cEXIF_GetDateTimeOriginal(back, &text), 1);
    EXPECT_EQ(text, "2024:02:29 12:00:00");
    double d = 0, m = 0, sec = 0;
    EXPECT_EQ(cEXIF_GetGPSLatitude(back, &d, &m, &sec), 1);
    EXPECT_EQ(std::tuple(d, m, sec), std::tuple(48.0, 30.0, 36.0));
    EXPECT_EQ(Decoded(tiff).size(), QSize(13, 21));
    for (uint32_t block : {exif, back})
        cDestroyEXIF(block);

    const QByteArray printer = fixtures::WriteTiff(1, [](TIFF* tif, int) {
        TIFFSetField(tif, TIFFTAG_TARGETPRINTER, "Press 4");
        fixtures::WriteTiffDirectory(tif, fixtures::STiffOptions());
    });
    const QString paths[] = {
        WriteFile(dir, "printer.tif", printer),
        WriteFile(dir, "palette.bmp", fixtures::MakeBmp(13, 6, 8).bytes),
        WriteFile(dir, "alpha.bmp", fixtures::MakeBmp(13, 6, 32).bytes),
        WriteFile(dir, "high.tga", fixtures::MakeTga(13, 6, 2, 16, false).bytes),
    };
    for (const QString& path : paths) {
        const QByteArray before = ReadBytes(path);
        EXPECT_EQ(Rotate(path, 1, false, false, false, &text), 0) << path.toStdString();
        EXPECT_EQ(text, "Unsupported operation");
        EXPECT_EQ(ReadBytes(path), before);
    }
}

// Files holding more than one image, and types that are not turned losslessly, fail
// with "Unsupported operation" and stay as they were.
TEST(PIPRotateFile, FilesWithMoreThanOneImageAreNotTurned) {
    QTemporaryDir dir;
    fixtures::STiffOptions tiff;
    const QString paths[] = {
        WriteFile(dir, "two.tif", fixtures::MakeTiff(tiff, 2)),
        WriteFile(dir, "layered.psd", LayeredPsd()),
        WriteFile(dir, "lossy.webp", fixtures::MakeWebp(fixtures::Pattern(16, 16), false, {}, 80)),
    };
    for (const QString& path : paths) {
        const QByteArray before = ReadBytes(path);
        QString text;
        EXPECT_EQ(Rotate(path, 1, false, false, false, &text), 0) << path.toStdString();
        EXPECT_EQ(text, "Unsupported operation");
        EXPECT_EQ(ReadBytes(path), before);
    }
}

// Resetting the orientation sets it to 1 and swaps the EXIF pixel dimensions; without
// it the tag stays. Kind 0 writes nothing.
TEST(PIPRotateFile, OrientationResetAndKindZero) {
    QTemporaryDir dir;
    const uint32_t exif = cNewEXIF();
    cEXIF_PutOrientation(exif, 6);
    cEXIF_PutPixelXDimension(exif, 48);
    cEXIF_PutPixelYDimension(exif, 32);
    const QString path = WriteFile(dir, "o.jpg", fixtures::MakeJpeg(fixtures::Pattern(48, 32)));
    QString text;
    ASSERT_EQ(cMergeMetadataW(path, path, exif, 0, &text), 1);
    const QString plain = WriteFile(dir, "plain.jpg", ReadBytes(path));

    ASSERT_EQ(Rotate(path, 1, false, true), 1);
    uint32_t back = 0, iptc = 0;
    ASSERT_EQ(cGetImageFileMetadataW(path, 0, 0, &back, &iptc), 1);
    int16_t orientation = 0;
    int32_t x = 0, y = 0;
    EXPECT_EQ(cEXIF_GetOrientation(back, &orientation), 1);
    EXPECT_EQ(orientation, 1);
    EXPECT_EQ(cEXIF_GetPixelXDimension(back, &x), 1);
    EXPECT_EQ(cEXIF_GetPixelYDimension(back, &y), 1);
    EXPECT_EQ(std::pair(x, y), std::pair(32, 48));
    cDestroyEXIF(back);

    ASSERT_EQ(Rotate(plain, 1), 1);
    ASSERT_EQ(cGetImageFileMetadataW(plain, 0, 0, &back, &iptc), 1);
    EXPECT_EQ(cEXIF_GetOrientation(back, &orientation), 1);
    EXPECT_EQ(orientation, 6);

    const QByteArray before = ReadBytes(plain);
    EXPECT_EQ(Rotate(plain, 0), 1);
    EXPECT_EQ(ReadBytes(plain), before);
    for (uint32_t block : {exif, back})
        cDestroyEXIF(block);
}

// The modification time stays only when asked.
TEST(PIPRotateFile, ModificationTimeKeptWhenAsked) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "t.jpg", fixtures::MakeJpeg(fixtures::Pattern(16, 16)));
    const QByteArray name = QFile::encodeName(path);
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    const auto mtime = [&] {
        struct stat st {};
        ::stat(name.constData(), &st);
        return st.st_mtim.tv_sec;
    };
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), old, 0), 0);
    ASSERT_EQ(Rotate(path, 2, false, false, true), 1);
    EXPECT_EQ(mtime(), 1000000000);
    ASSERT_EQ(Rotate(path, 2), 1);
    EXPECT_NE(mtime(), 1000000000);
}
