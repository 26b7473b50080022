#include "PolyImagePro.h"

#include "PIPFileFixtures.h"

#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using fixtures::ReadBytes;
using fixtures::WriteFile;

namespace {

// A JPEG with EXIF and an XMP title written by Exiv2.
QByteArray JpegWithXmp(const char* title) {
    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(6);
    auto image = fixtures::Exiv2Of(fixtures::MakeJpeg(fixtures::Pattern(16, 16), options));
    image->xmpData()["Xmp.dc.title"] = title;
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

std::string Exiv2Title(const QByteArray& bytes) {
    const auto image = fixtures::Exiv2Of(bytes);
    const auto it = image->xmpData().findKey(Exiv2::XmpKey("Xmp.dc.title"));
    return it == image->xmpData().end() ? std::string() : it->toString();
}

} // namespace

// The XMP toolkit of exempi, started first, and the one inside Exiv2 read the same file's
// XMP in one process.
TEST(PIPMetadataThreads, ExempiAndExiv2ReadXmpInOneProcess) {
    ASSERT_TRUE(xmp_init());
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "x.jpg", JpegWithXmp("Shared title"));
    XmpFilePtr file = xmp_files_open_new(QFile::encodeName(path).constData(), XMP_OPEN_READ);
    ASSERT_NE(file, nullptr);
    XmpPtr xmp = xmp_files_get_new_xmp(file);
    ASSERT_NE(xmp, nullptr);
    XmpStringPtr value = xmp_string_new();
    EXPECT_TRUE(xmp_get_property(xmp, NS_DC, "title[1]", value, nullptr));
    EXPECT_STREQ(xmp_string_cstr(value), "Shared title");
    EXPECT_EQ(Exiv2Title(ReadBytes(path)), "lang=\"x-default\" Shared title");
    xmp_string_free(value);
    xmp_free(xmp);
    xmp_files_close(file, XMP_CLOSE_NOOPTION);
    xmp_files_free(file);
    xmp_terminate();
}

// Eight threads read and write metadata at once, each with files of its own: blocks,
// Exiv2's XMP parsing and merges share the handle table and the XMP toolkit.
TEST(PIPMetadataThreads, EightThreadsReadAndMergeAtOnce) {
    QTemporaryDir dir;
    const QByteArray jpeg = JpegWithXmp("Thread title");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        const QString source = WriteFile(dir, QString("s%1.jpg").arg(t), jpeg);
        const QString target = WriteFile(dir, QString("t%1.jpg").arg(t), fixtures::MakeJpeg(fixtures::Pattern(8, 8)));
        threads.emplace_back([&failures, jpeg, source, target] {
            for (int i = 0; i < 10; ++i) {
                uint32_t exif = 0, iptc = 0;
                QString text;
                int16_t orientation = 0;
                const bool ok = cGetImageFileMetadataW(source, 0, 0, &exif, &iptc) == 1 &&
                                cEXIF_GetOrientation(exif, &orientation) == 1 && orientation == 6 &&
                                Exiv2Title(jpeg) == "lang=\"x-default\" Thread title" &&
                                cMergeMetadataW(source, target, exif, iptc, &text) == 1;
                failures += ok ? 0 : 1;
                cDestroyEXIF(exif);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}
