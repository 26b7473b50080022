/*
 * Carries one EXIF block from a bitmap to encoded bytes: Take stores it, WriteInto adds it and
 * Clear drops it. The state is thread_local, so these calls must share a thread.
 */
#include "LExifComments.h"

#include "ImgMetadataFile.h"
#include "LBitmapBase.h"

#include <exception>

namespace {

struct SPending {
    QByteArray block;
    bool turned = false;
};

SPending& Pending() {
    thread_local SPending pending;
    return pending;
}

} // namespace

bool LExifComments::Take(const LBitmapBase& bitmap) {
    Pending() = {bitmap.ExifBlock(), bitmap.ExifOrientationApplied()};
    return IsPending();
}

void LExifComments::Clear() {
    Pending() = {};
}

bool LExifComments::IsPending() {
    return !Pending().block.isEmpty();
}

// The block stays pending after a write, so later calls add it again until Clear or another Take.
QByteArray LExifComments::WriteInto(const QByteArray& encoded, int width, int height) {
    if (!IsPending())
        return encoded;
    try {
        return CImgMetadataFile::WithExif(encoded, Pending().block, width, height, Pending().turned);
    } catch (const std::exception&) {
        // A type without EXIF (or one Exiv2 cannot write) is saved as it was encoded.
        return encoded;
    }
}
