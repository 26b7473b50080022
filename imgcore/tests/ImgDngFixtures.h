/*
 * Builds a two-directory DNG in memory for tests that read raw files. MakeDng hands WriteTiff a
 * callback that picks the directory by index: 0 fills in the preview and the camera's colour tags,
 * anything else the raw mosaic. The order matters, because libtiff turns the directories written
 * after a SUBIFD tag into its children, as many as the tag announces. Preview and raw differ in
 * size and colour by default, so a test can tell which one was read.
 */
#pragma once

// A small DNG written by libtiff: IFD0 an RGB preview, its SubIFD a 16-bit RGGB CFA
// image of a flat grey scene.

#include "ImgTiffFixtures.h"

#include <QColor>

#include <vector>

namespace fixtures {

constexpr QRgb kDngPreviewColor = 0xFF0AC81E;  // (10, 200, 30)

inline void WriteDngPreview(TIFF* tif, int width, int height) {
    static const uint8_t version[] = {1, 4, 0, 0}, backward[] = {1, 1, 0, 0};
    static const float matrix[] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, neutral[] = {1, 1, 1};
    // The zero is a placeholder: libtiff fills in the offset when it writes the next directory,
    // and the count of 1 passed with the tag makes just that one a SubIFD.
    uint64_t subIfd[] = {0};
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_MAKE, "Tavora");
    TIFFSetField(tif, TIFFTAG_MODEL, "Fixture");
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_DNGBACKWARDVERSION, backward);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Tavora Fixture");
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, matrix);
    TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, 21);
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    TIFFSetField(tif, TIFFTAG_SUBIFD, 1, subIfd);
    std::vector<uchar> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[size_t(x) * 3] = uchar(qRed(kDngPreviewColor));
        row[size_t(x) * 3 + 1] = uchar(qGreen(kDngPreviewColor));
        row[size_t(x) * 3 + 2] = uchar(qBlue(kDngPreviewColor));
    }
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
}

inline void WriteDngRaw(TIFF* tif, int width, int height) {
    static const uint16_t repeat[] = {2, 2};
    static const uint8_t pattern[] = {0, 1, 1, 2};
    static const uint32_t white[] = {65535};
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    // Read row by row, the 2 by 2 tile is red, green, green, blue (0, 1, 1, 2); the count of 4 has
    // to match the repeat size above.
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, white);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    // Each site holds 20000, about 0.31 of the white level. With equal neutral values no filter
    // colour is favoured, so the scene has no tint.
    std::vector<uint16_t> row(size_t(width), 20000);
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
}

inline QByteArray MakeDng(int width = 128, int height = 96, int previewWidth = 64, int previewHeight = 48) {
    return WriteTiff(2, [&](TIFF* tif, int d) {
        if (d == 0)
            WriteDngPreview(tif, previewWidth, previewHeight);
        else
            WriteDngRaw(tif, width, height);
    });
}

} // namespace fixtures
