#include "PolyImagePro.h"

#include "PIPFileFixtures.h"

#include "ImgHeifFixtures.h"
#include "ImgMutation.h"
#include "ImgOwnFixtures.h"
#include "ImgRawProfile.h"
#include "ImgTiffFixtures.h"
#include "ImgWebpFixtures.h"

#include <gtest/gtest.h>

using fixtures::ReadBytes;
using fixtures::WriteFile;

namespace {

// The files the metadata calls read: most types with EXIF and a profile.
std::vector<std::pair<QString, QByteArray>> ValidFiles(const QTemporaryDir& dir) {
    const QByteArray icc = fixtures::MakeProfile("Mutated");
    fixtures::SJpegOptions jpeg;
    jpeg.exif = fixtures::MakeExif(6, fixtures::MakeJpeg(fixtures::Pattern(8, 8)));
    jpeg.icc = icc;
    fixtures::SHeifOptions heif;
    heif.exif = fixtures::MakeExif(3);
    fixtures::STiffOptions tiff;
    std::vector<std::pair<QString, QByteArray>> files = {
        {"m.jpg", fixtures::MakeJpeg(fixtures::Pattern(16, 16), jpeg)},
        {"m.png", fixtures::MakePng(9, 7, PNG_COLOR_TYPE_RGB, 8)},
        {"m.tif", fixtures::MakeTiff(tiff)},
        {"m.webp", fixtures::MakeWebp(fixtures::Pattern(9, 7), false, fixtures::MakeExif(3))},
        // Without metadata, but turned through the core's decoder and writer.
        {"m.bmp", fixtures::MakeBmp(9, 7, 24).bytes},
        {"m.tga", fixtures::MakeTga(9, 7, 2, 24, true).bytes},
    };
    if (fixtures::CanEncodeHeif(heif_compression_HEVC))
        files.push_back({"m.heic", fixtures::MakeHeif(fixtures::Pattern(16, 16), heif)});
    // PNG and TIFF get their EXIF and profile the way Exiv2 and our writers put them.
    uint32_t exif = 0, iptc = 0;
    const QString source = WriteFile(dir, "source.jpg", files.front().second);
    cGetImageFileMetadataW(source, 0, 0, &exif, &iptc);
    for (auto& [name, bytes] : files) {
        if (name != "m.png" && name != "m.tif")
            continue;
        const QString path = WriteFile(dir, name, bytes);
        QString text;
        EXPECT_EQ(cMergeMetadataW(source, path, exif, iptc, &text), 1) << text.toStdString();
        EXPECT_EQ(cEmbedICCProfileW(path, reinterpret_cast<const uint8_t*>(icc.constData()),
                                    uint32_t(icc.size()), &text), 1) << text.toStdString();
        bytes = ReadBytes(path);
    }
    cDestroyEXIF(exif);
    cDestroyIPTC(iptc);
    return files;
}

// What the metadata calls do with one file: read it, take it as the source and as the
// target of a merge, read its profile, turn it. Every call must end with a result.
void Exercise(const QString& path, const QString& goodSource, const QString& goodTarget) {
    uint32_t exif = 0, iptc = 0;
    if (cGetImageFileMetadataW(path, 0, 0, &exif, &iptc) == 1 && exif) {
        QString text;
        double d = 0, m = 0, s = 0;
        int16_t orientation = 0;
        QByteArray note;
        uint32_t thumbnail = 0;
        cEXIF_GetMake(exif, &text);
        cEXIF_GetGPSLatitude(exif, &d, &m, &s);
        cEXIF_GetOrientation(exif, &orientation);
        cEXIF_GetMakerNote(exif, &note);
        if (cEXIF_GetThumbnail(exif, &thumbnail) == 1)
            cDestroySession(thumbnail);
        cEXIF_PutOrientation(exif, 1);
    }
    QString name, text;
    QByteArray profile;
    cGetImageICCProfile_InfoW(path, &name, &profile);
    cMergeMetadataW(path, goodTarget, exif, iptc, &text);
    cMergeMetadataW(goodSource, path, exif, iptc, &text);
    cRotateImageFileExW(path, path, 1, 1, 1, 0, &text);
    cDestroyEXIF(exif);
    cDestroyIPTC(iptc);
}

} // namespace

// Damaged copies of files with EXIF and profiles go through every metadata call: reads,
// merges from and into them, profile reads and turns. Each call ends with a result.
// The files live in memory where there is a memory file system: every successful write
// is forced to disk, which would cost the run most of its time elsewhere.
TEST(PIPMetadataMutation, DamagedFilesEndWithAResult) {
    QTemporaryDir dir(QDir("/dev/shm").exists() ? u"/dev/shm/pip-mutation-XXXXXX"_qs
                                                : QDir::temp().filePath(u"pip-mutation-XXXXXX"_qs));
    const auto files = ValidFiles(dir);
    const QString goodSource = WriteFile(dir, "good.jpg", files.front().second);
    ImgMutation mutation(20241218);
    for (const auto& [name, valid] : files) {
        for (int i = 0; i < 200; ++i) {
            const QString path = WriteFile(dir, "d-" + name, mutation.Next(valid));
            const QString goodTarget = WriteFile(dir, "target.jpg", files.front().second);
            Exercise(path, goodSource, goodTarget);
        }
    }
}

// The hex text of a PNG's EXIF chunk, damaged, gives bytes or nothing.
TEST(PIPMetadataMutation, DamagedRawProfileTexts) {
    const QByteArray valid = "\nexif\n      16\n457869660000\n49492a00080000000000\n";
    ASSERT_EQ(CImgRawProfile::ExifBlock(valid), QByteArray("II*\0\x08\0\0\0\0\0", 10));
    ImgMutation mutation(7);
    for (int i = 0; i < 5000; ++i) {
        const QByteArray bytes = CImgRawProfile::Decode(mutation.Next(valid));
        EXPECT_LE(bytes.size(), valid.size() / 2);
    }
}
