#pragma once

#include <QString>

class LBitmap;

// Carries the metadata of an image file into a file newly written from its edited pixels:
// EXIF, IPTC, XMP and comment. The EXIF says what the new file is: its pixel size, and
// orientation 1 for pixels that were turned upright when they were loaded; an embedded
// thumbnail is made anew from the written pixels.
class CTQImgSaveMetadata {
public:
    // False with the reason when the target could not be rewritten. lost is set when the
    // target's type holds less of the source's metadata than the source did.
    static bool Carry(const QString& source, const QString& target, const LBitmap& written,
                      bool turnedOnLoad, bool& lost, QString& error);
};
