// The resolution a bitmap keeps: read by the editor's load from the file's own fields or
// its EXIF, written by the save into JPEG, TIFF and PNG files, and damaged EXIF blocks
// ending with a code or a resolution the bitmap can hold.
#include "ByteMutations.h"
#include "TQImgEngine.h"
#include "TQImgTestFiles.h"

#include <QtEndian>
#include <array>

using namespace tqimgtest;

namespace {

CTQImgEngine::SSaveFileInfo Info(int32_t kitFormat) {
    CTQImgEngine::SSaveFileInfo info;
    info.FileFormat = kitFormat;
    info.BitsPerPixel = 24;
    info.SaveFlags = CTQImgEngine::SaveOverwrite;
    info.QualityFactor = 60;
    return info;
}

LBitmap Pattern() {
    QImage image(24, 16, QImage::Format_RGB888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 15, (x + y) * 5));
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

std::pair<uint32_t, std::pair<int, int>> Load(const QString& path) {
    const CTQImgEngine engine;
    CTQImgBitmap bitmap;
    STQImgFileInfo info;
    const uint32_t code = engine.LoadImageW(path, bitmap, info, CTQImgEngine::SLoadFileInfo(), 0, 1, 0, 0);
    return {code, {bitmap.GetXResolution(), bitmap.GetYResolution()}};
}

// A little-endian EXIF block whose main directory holds XResolution and YResolution as
// rationals and, unless unit is 0, ResolutionUnit.
QByteArray ExifResolution(std::array<uint32_t, 2> x, std::array<uint32_t, 2> y, int unit) {
    const int entries = unit > 0 ? 3 : 2;
    const uint32_t values = 8 + 2 + 12 * entries + 4;
    QByteArray out("II*\0", 4);
    const auto u16 = [&out](uint16_t v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&out, &u16](uint32_t v) {
        u16(uint16_t(v & 0xFFFF));
        u16(uint16_t(v >> 16));
    };
    u32(8);
    u16(uint16_t(entries));
    const auto rational = [&](uint16_t tag, uint32_t at) {
        u16(tag);
        u16(5);
        u32(1);
        u32(at);
    };
    rational(0x011A, values);
    rational(0x011B, values + 8);
    if (unit > 0) {
        u16(0x0128);
        u16(3);
        u32(1);
        u32(uint32_t(unit));
    }
    u32(0);
    for (const uint32_t v : {x[0], x[1], y[0], y[1]})
        u32(v);
    return out;
}

// A JPEG without a JFIF density whose EXIF names the resolution.
QByteArray JpegWithExif(const QByteArray& jpeg, const QByteArray& exif) {
    const QByteArray payload = QByteArray("Exif\0\0", 6) + exif;
    QByteArray segment("\xFF\xE1", 2);
    char length[2];
    qToBigEndian(uint16_t(payload.size() + 2), length);
    segment += QByteArray(length, 2) + payload;
    // After the start of image: the decoder reads EXIF wherever it sits among the headers.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

using TQImgResolution = ProfileTest;

TEST_F(TQImgResolution, SavedResolutionsReadBackFromEachFileType) {
    const struct {
        const char16_t* name;
        int32_t format;
        int x;
        int y;
    } rows[] = {
        {u"r.jpg", 10, 300, 300}, {u"r.tif", 3, 300, 150}, {u"r.png", 75, 300, 300},
        {u"w.jpg", 10, 72, 96},   {u"w.png", 75, 600, 600},
        // Unknown or beyond what the files hold: written and read as none.
        {u"n.jpg", 10, 0, 0},     {u"n.tif", 3, 70000, 70000},
    };
    for (const auto& row : rows) {
        const QString path = m_folder.Path(row.name);
        LBitmap bitmap = Pattern();
        bitmap.SetResolution(row.x, row.y);
        ASSERT_EQ(CTQImgEngine::SaveImage(bitmap, path, Info(row.format)), 10001u);
        const bool stored = row.x <= 65535;
        EXPECT_EQ(Load(path), std::pair(10001u, stored ? std::pair(row.x, row.y) : std::pair(0, 0)))
            << QString::fromUtf16(row.name).toStdString();
    }
}

TEST_F(TQImgResolution, ExifNamesTheResolutionWhenTheFileDoesNot) {
    LBitmap bitmap = Pattern();
    const QString plain = m_folder.Path(u"plain.jpg");
    ASSERT_EQ(CTQImgEngine::SaveImage(bitmap, plain, Info(10)), 10001u);
    const QByteArray jpeg = ReadFile(plain);
    using R = std::array<uint32_t, 2>;
    const struct {
        R x;
        R y;
        int unit; // 0: no ResolutionUnit field
        std::pair<int, int> expected;
    } rows[] = {
        {{300, 1}, {300, 1}, 2, {300, 300}}, {{240, 1}, {180, 1}, 0, {240, 180}},
        // Per centimetre: 118.11 x 2.54 = 300.
        {{11811, 100}, {11811, 100}, 3, {300, 300}},
        // No unit, or a unit the field does not define, names no resolution.
        {{300, 1}, {300, 1}, 1, {0, 0}},     {{300, 1}, {300, 1}, 7, {0, 0}},
        // Nothing, a zero denominator, or more than a bitmap holds.
        {{0, 1}, {300, 1}, 2, {0, 0}},       {{300, 0}, {300, 1}, 2, {0, 0}},
        {{70000, 1}, {70000, 1}, 2, {0, 0}},
    };
    for (const auto& row : rows) {
        const QString path = m_folder.Path(u"exif.jpg");
        WriteFile(path, JpegWithExif(jpeg, ExifResolution(row.x, row.y, row.unit)));
        EXPECT_EQ(Load(path), std::pair(10001u, row.expected)) << row.x[0] << "/" << row.x[1] << " unit " << row.unit;
    }
}

TEST_F(TQImgResolution, DamagedExifEndsWithACodeOrAResolutionTheBitmapHolds) {
    LBitmap bitmap = Pattern();
    const QString plain = m_folder.Path(u"plain.jpg");
    ASSERT_EQ(CTQImgEngine::SaveImage(bitmap, plain, Info(10)), 10001u);
    const QByteArray valid = JpegWithExif(ReadFile(plain), ExifResolution({300, 1}, {300, 1}, 2));
    const QString path = m_folder.Path(u"damaged.jpg");
    // The length of the EXIF segment, and the offset of IFD0 inside the block.
    for (const QByteArray& damaged : ByteMutations(valid, {4, 16}, 169, 150)) {
        WriteFile(path, damaged);
        const auto [code, resolution] = Load(path);
        ASSERT_TRUE(code == 10001 || code == 10900 || code == 10901 || code == 10903 || code == 10008 || code == 18001 ||
                    code == 18146)
            << code;
        EXPECT_GE(resolution.first, 0);
        EXPECT_LE(resolution.first, 65535);
        EXPECT_EQ(resolution.first == 0, resolution.second == 0);
    }
}
