#pragma once

#include "ImgStatus.h"

#include <QByteArray>
#include <QString>

// Writes metadata into image files without touching their image data. Files are read
// whole into memory, changed there by Exiv2 (or, for a PNG's profile, by our own chunk
// writer) and put back through a replacer that never leaves a half-written file. A
// failure leaves the file as it was and gives the reason as text.
class CImgMetadataFile {
public:
    // The source's XMP packet and comment with the given EXIF block (a TIFF structure) and
    // IPTC block (IPTC-IIM datasets) go into the target; an empty block removes that kind
    // from the target. The target keeps its own image data and colour profile. Fails for
    // a target whose metadata cannot be written (HEIF, AVIF, several raw types, GIF, BMP,
    // TGA), and for a JPEG, PNG or WebP target whose EXIF would not fit in one APP1
    // segment ("EXIF block too large"; Exiv2 would drop tags to make it fit). A WebP
    // target takes no IPTC.
    static bool Merge(const QString& source, const QString& target, const QByteArray& exif,
                      const QByteArray& iptc, QString& error);
    // Embeds an ICC profile in a JPEG (APP2), TIFF (tag 34675), WebP (ICCP) or PNG (iCCP)
    // file in place of the one it has; other types fail with "Unsupported operation". A
    // profile Little CMS does not accept is refused.
    static bool EmbedProfile(const QString& path, const QByteArray& icc, QString& error);

    // The file's EXIF orientation becomes 1 and its pixel dimensions are swapped when
    // `swapDimensions`; bytes without EXIF come back unchanged. Throws Exiv2::AnyError.
    static QByteArray ResetOrientation(const QByteArray& bytes, bool swapDimensions);

    // Encoded image bytes with the EXIF block (a TIFF structure) in place of their own, its
    // pixel dimensions those given and, for pixels already turned as it said, orientation
    // 1. Throws Exiv2::AnyError for bytes Exiv2 cannot write.
    static QByteArray WithExif(const QByteArray& bytes, const QByteArray& exif, int width, int height,
                               bool orientationApplied);

    // The EXIF block of a TIFF-based file (TIFF and most raw types): its descriptive
    // tags with the EXIF and GPS directories, without the tags of its image structure.
    // Empty when it has none or Exiv2 cannot read it. The file is named or given as bytes.
    static QByteArray TiffExif(const QString& path);
    static QByteArray TiffExif(const QByteArray& bytes);

    // Replaces the file with the bytes; false with the reason when that fails.
    static bool Replace(const QString& path, const QByteArray& bytes, QString& error);
};
