/*
 * Checks that ICC profiles survive being embedded in image files and read back, and that files
 * which cannot take one stay as they were. Each test writes fixture files into a temporary
 * directory, calls the library by path and compares bytes. Profiles come back by three routes: the
 * header read, a full load through a session, and libpng, which judges PNG files independently of
 * the library's own reader. The libpng route shares one global warning list that is cleared at the
 * start of every read, so a check of the list speaks only for the latest read.
 */
#include "PolyImagePro.h"

#include "PIPFileFixtures.h"

#include "ImgHeifFixtures.h"
#include "ImgOwnFixtures.h"
#include "ImgPngChunks.h"
#include "ImgTiffFixtures.h"
#include "ImgWebpFixtures.h"

#include <QtEndian>
#include <gtest/gtest.h>

using fixtures::ReadBytes;
using fixtures::WriteFile;

namespace {

// A PSD with an ICC profile resource (1039) put in front of its other resources.
QByteArray PsdWithProfile(const QByteArray& icc) {
    QByteArray psd = fixtures::MakePsd(9, 7, 3, 8, false).bytes;
    // The header takes 26 bytes and the zero length of the colour mode section 4 more, so the
    // resource section's length sits at offset 30 and its first resource at 34.
    const qsizetype lengthAt = 26 + 4;  // RGB: no colour mode data
    // The bytes 04 0F are 1039 and the two zeros are an empty, padded name. The explicit 8 keeps
    // those zeros, which would otherwise end the string early.
    QByteArray resource("8BIM\x04\x0F\0\0", 8);
    uchar size[4];
    qToBigEndian(uint32_t(icc.size()), size);
    resource.append(reinterpret_cast<const char*>(size), 4).append(icc);
    // Resource data is padded to an even length. The pad byte is left out of the resource's own
    // size but counts in the section's: a 131-byte profile stores 131 and lengthens the section by
    // 8 + 4 + 131 + 1 = 144.
    if (icc.size() % 2)
        resource.append('\0');
    // p points into the buffer, so the length is read and rewritten before the insert, which may
    // reallocate it.
    const auto* p = reinterpret_cast<const uchar*>(psd.constData()) + lengthAt;
    qToBigEndian(uint32_t(qFromBigEndian<uint32_t>(p) + resource.size()),
                 reinterpret_cast<uchar*>(psd.data()) + lengthAt);
    psd.insert(lengthAt + 4, resource);
    return psd;
}

// Returns an empty array when the load fails, so a comparison with a real profile fails too.
QByteArray LoadedProfile(const QString& path) {
    const uint32_t session = cNewSession();
    QByteArray profile;
    if (cLoadImageExW(session, path, 0, 0, nullptr, 0) == 1)
        cGetImageICCProfile(session, &profile);
    cDestroySession(session);
    return profile;
}

std::vector<QString> g_pngWarnings;

void RecordWarning(png_structp, png_const_charp text) { g_pngWarnings.push_back(QString::fromUtf8(text)); }

// Read position in a PNG held in memory. libpng keeps only a pointer to it, so it must outlive the
// reads.
struct SPngReadJob {
    QByteArray bytes;
    qsizetype at = 0;
};

void ReadJob(png_structp png, png_bytep data, size_t length) {
    auto* job = static_cast<SPngReadJob*>(png_get_io_ptr(png));
    memcpy(data, job->bytes.constData() + job->at, length);
    job->at += qsizetype(length);
}

// The iCCP name and profile as libpng reads them; its warnings go to g_pngWarnings.
std::pair<QByteArray, QByteArray> PngProfile(const QByteArray& bytes) {
    g_pngWarnings.clear();
    SPngReadJob job{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, RecordWarning);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &job, ReadJob);
    // Reads the chunks ahead of the image data, which is where iCCP has to be.
    png_read_info(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    std::pair<QByteArray, QByteArray> result;
    // name and profile point into memory that info owns, so they are copied before the structs are
    // destroyed. Without an iCCP chunk both parts stay empty.
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length))
        result = {QByteArray(name), QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length))};
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

} // namespace

// For each of the six types that carry a profile, the header read gives the same bytes as
// a full load, and the description as the profile's name.
TEST(PIPProfileFiles, HeaderReadEqualsFullLoadForEachType) {
    QTemporaryDir dir;
    const QByteArray icc = fixtures::MakeProfile("Six formats");
    fixtures::SJpegOptions jpeg;
    jpeg.icc = icc;
    fixtures::SHeifOptions heif;
    heif.icc = icc;
    std::vector<QString> paths = {
        WriteFile(dir, "p.jpg", fixtures::MakeJpeg(fixtures::Pattern(16, 8), jpeg)),
        WriteFile(dir, "p.psd", PsdWithProfile(icc)),
    };
    // HEIC takes part only where an HEVC encoder is available.
    if (fixtures::CanEncodeHeif(heif_compression_HEVC))
        paths.push_back(WriteFile(dir, "p.heic", fixtures::MakeHeif(fixtures::Pattern(16, 16), heif)));
    // PNG, TIFF and WebP get theirs as metadata, the way profiles are copied.
    fixtures::STiffOptions tiff;
    const std::pair<const char*, QByteArray> bare[] = {
        {"p.png", fixtures::MakePng(9, 7, PNG_COLOR_TYPE_RGB, 8)},
        {"p.tif", fixtures::MakeTiff(tiff)},
        {"p.webp", fixtures::MakeWebp(fixtures::Pattern(9, 7), false)},
    };
    for (const auto& [name, bytes] : bare) {
        paths.push_back(WriteFile(dir, name, bytes));
        QString text;
        ASSERT_EQ(cEmbedICCProfileW(paths.back(), reinterpret_cast<const uint8_t*>(icc.constData()),
                                    uint32_t(icc.size()), &text), 1) << name << ": " << text.toStdString();
    }
    for (const QString& path : paths) {
        QString name;
        QByteArray profile;
        ASSERT_EQ(cGetImageICCProfile_InfoW(path, &name, &profile), 1) << path.toStdString();
        // Comparing with icc as well catches both routes agreeing on the same wrong or empty
        // bytes.
        EXPECT_EQ(profile, icc) << path.toStdString();
        EXPECT_EQ(profile, LoadedProfile(path)) << path.toStdString();
        EXPECT_EQ(name, "Six formats") << path.toStdString();
    }
    // The stale values show that a file without a profile counts as success and clears both
    // outputs, while a missing file gives 0.
    QString name = "stale";
    QByteArray profile = "stale";
    const QString none = WriteFile(dir, "n.jpg", fixtures::MakeJpeg(fixtures::Pattern(8, 8)));
    EXPECT_EQ(cGetImageICCProfile_InfoW(none, &name, &profile), 1);
    EXPECT_TRUE(name.isEmpty() && profile.isEmpty());
    EXPECT_EQ(cGetImageICCProfile_InfoW(dir.filePath("missing.jpg"), &name, &profile), 0);
}

// Embedding a profile leaves a JPEG's scan data byte for byte; a PNG gets an iCCP chunk
// libpng reads without a warning, also after Exiv2 rewrote the file's metadata; a type
// that cannot carry it stays unchanged.
TEST(PIPProfileFiles, EmbeddingLeavesTheImageDataAlone) {
    QTemporaryDir dir;
    const QByteArray icc = fixtures::MakeProfile("Embedded profile");
    const auto embed = [&](const QString& path, const QByteArray& profile) {
        QString text;
        return cEmbedICCProfileW(path, reinterpret_cast<const uint8_t*>(profile.constData()),
                                 uint32_t(profile.size()), &text);
    };
    fixtures::SJpegOptions options;
    // The JPEG starts with another profile, so embedding has to replace it, not just add one.
    options.icc = fixtures::MakeProfile("Old profile", 0.6);
    const QString jpeg = WriteFile(dir, "e.jpg", fixtures::MakeJpeg(fixtures::Pattern(40, 24), options));
    const QByteArray scan = fixtures::ScanData(ReadBytes(jpeg));
    ASSERT_EQ(embed(jpeg, icc), 1);
    EXPECT_EQ(fixtures::ScanData(ReadBytes(jpeg)), scan);
    EXPECT_EQ(LoadedProfile(jpeg), icc);

    // A palette image also tests chunk order, since iCCP must come before PLTE.
    const QString png = WriteFile(dir, "e.png", fixtures::MakePng(9, 7, PNG_COLOR_TYPE_PALETTE, 4));
    ASSERT_EQ(embed(png, icc), 1);
    EXPECT_EQ(PngProfile(ReadBytes(png)), std::pair(QByteArray("Embedded profile"), icc));
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(g_pngWarnings.empty()) << g_pngWarnings.front().toStdString();
    const uint32_t exif = cNewEXIF();
    cEXIF_PutOrientation(exif, 3);
    QString text;
    ASSERT_EQ(cMergeMetadataW(png, png, exif, 0, &text), 1) << text.toStdString();
    EXPECT_EQ(PngProfile(ReadBytes(png)), std::pair(QByteArray("Embedded profile"), icc));
    EXPECT_TRUE(g_pngWarnings.empty());
    cDestroyEXIF(exif);

    const QString bmp = WriteFile(dir, "e.bmp", fixtures::MakeBmp(9, 7, 24).bytes);
    const QByteArray before = ReadBytes(bmp);
    EXPECT_EQ(embed(bmp, icc), 0);
    EXPECT_EQ(embed(jpeg, "not a profile"), 0);
    EXPECT_EQ(ReadBytes(bmp), before);
}

// The iCCP keyword is the description when libpng can take it as one.
TEST(PIPProfileFiles, PngProfileNames) {
    // A PNG keyword has 1 to 79 Latin-1 characters with no leading, trailing or doubled spaces. So
    // 79 characters pass and 80 fall back to the fixed name, as do an empty text and characters
    // outside Latin-1, while spaces and tabs are tidied.
    const std::pair<QString, QByteArray> cases[] = {
        {"sRGB IEC61966-2.1", "sRGB IEC61966-2.1"},
        {"  spaced   out  ", "spaced out"},
        {"", "ICC profile"},
        {QString(80, 'x'), "ICC profile"},
        {QString(79, 'x'), QByteArray(79, 'x')},
        {QStringLiteral("Caf\u00e9"), "Caf\xe9"},
        {QStringLiteral("\u6f22\u5b57"), "ICC profile"},
        {"tab\there", "tab here"},
    };
    for (const auto& [description, name] : cases)
        EXPECT_EQ(CImgPngChunks::ProfileName(description), name) << description.toStdString();
}
