#pragma once

#include "ImgExifBlock.h"

#include <tiffio.h>

// Puts an EXIF block into a TIFF being written by libtiff: its descriptive IFD0 tags
// into the image's own directory, its EXIF and GPS directories as libtiff's custom
// directories that the image's directory points to (tags 34665 and 34853). Values go
// through libtiff's own field definitions, so a tag libtiff does not know, or a value
// its definition cannot carry (a count above its limit), is left out.
class CImgTiffExifTags {
public:
    explicit CImgTiffExifTags(const QByteArray& exif) : m_block(exif) {}

    // Before the image's directory is begun: writes the EXIF and GPS directories and
    // leaves `tif` with a fresh image directory. False when libtiff fails.
    bool WriteDirectories(TIFF* tif);
    // Into the image's directory: the descriptive tags and the links to the directories
    // written before.
    void SetImageTags(TIFF* tif) const;

private:
    // Writes one directory when the block has it, leaving it out when libtiff fails;
    // true when libtiff's current directory was changed.
    bool WriteDirectory(TIFF* tif, EImgExifIfd ifd, int (*create)(TIFF*), uint64_t& offset);
    void SetTags(TIFF* tif, EImgExifIfd ifd) const;

    CImgExifBlock m_block;
    uint64_t m_exifOffset = 0;
    uint64_t m_gpsOffset = 0;
};
