#pragma once

// Image files and settings for the image engine's tests: JPEGs written by libjpeg
// (through the imaging core's test encoders) and a profile of the test's own.

#include "ImgFixtures.h"
#include "ImgOwnFixtures.h"
#include "ImgTiffFixtures.h"
#include "TQProfile.h"
#include "TempFolder.h"

#include <QImage>
#include <QString>
#include <QtEndian>
#include <gtest/gtest.h>
#include <initializer_list>
#include <lcms2.h>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace tqimgtest {

// Adobe RGB (1998): D65, its primaries, the gamma 563/256.
inline QByteArray AdobeRgbProfile() {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(cmsCreateRGBProfile(&white, &primaries, curves),
                                                              cmsCloseProfile);
    cmsFreeToneCurve(gamma);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

inline QImage Solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// A JPEG file of one colour, with an EXIF block when given.
inline QString WriteJpeg(const TempFolder& folder, const char16_t* name, const QImage& image,
                         const QByteArray& exif = {}, bool grey = false) {
    fixtures::SJpegOptions options;
    options.exif = exif;
    options.grey = grey;
    const QString path = folder.Path(name);
    WriteFile(path, fixtures::MakeJpeg(image, options));
    return path;
}

// A big-endian TIFF of solid pages, one of each width, made by libtiff.
inline void WriteBigEndianTiff(const QString& path, std::initializer_list<int> widths) {
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "wb");
    ASSERT_NE(tif, nullptr);
    for (const int width : widths) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4u);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
        std::vector<uchar> row(size_t(width) * 3, uchar(width));
        for (uint32_t y = 0; y < 4; ++y)
            TIFFWriteScanline(tif, row.data(), y, 0);
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
}

// Pages of the widths given (80 rows high), each followed by a reduced copy of half its
// size when `reduced` is set.
inline QByteArray PagedTiff(std::initializer_list<int> widths, bool reduced, int bps = 8) {
    std::vector<fixtures::STiffOptions> directories;
    for (const int width : widths) {
        fixtures::STiffOptions page;
        page.width = width;
        page.height = 80;
        page.bps = bps;
        directories.push_back(page);
        if (reduced) {
            fixtures::STiffOptions half = page;
            half.width /= 2;
            half.height /= 2;
            half.subfileType = FILETYPE_REDUCEDIMAGE;
            directories.push_back(half);
        }
    }
    return fixtures::WriteTiff(int(directories.size()), [&](TIFF* tif, int d) {
        fixtures::WriteTiffDirectory(tif, directories[size_t(d)]);
    });
}

// A PSD whose layer and mask section holds one layer beside the composite.
inline QByteArray LayeredPsd(int width, int height) {
    QByteArray psd = fixtures::MakePsd(width, height, 3, 8, false).bytes;
    const qsizetype resources = 26 + 4;
    const qsizetype layers = resources + 4 + qFromBigEndian<uint32_t>(psd.constData() + resources);
    QByteArray section(12, '\0');
    qToBigEndian<uint32_t>(8, section.data());       // the section's length
    qToBigEndian<uint32_t>(4, section.data() + 4);   // the layer info's length
    qToBigEndian<int16_t>(1, section.data() + 8);    // one layer
    return psd.replace(layers, 4, section);
}

// Each test reads and writes a profile of its own.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    TempFolder m_folder;
};

} // namespace tqimgtest
