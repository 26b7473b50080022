#pragma once

// Image files and settings for the image engine's tests: JPEGs written by libjpeg
// (through the imaging core's test encoders) and a profile of the test's own.

#include "ImgFixtures.h"
#include "TQProfile.h"
#include "TempFolder.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <tiffio.h>
#include <vector>

namespace tqimgtest {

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

// Each test reads and writes a profile of its own.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    TempFolder m_folder;
};

} // namespace tqimgtest
