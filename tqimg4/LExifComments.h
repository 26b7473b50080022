#pragma once

#include <QByteArray>

class LBitmapBase;

// The EXIF block the kit writes into the next image a save of the calling thread encodes:
// taken from a bitmap the kit loaded, kept until cleared or replaced. Each thread has its
// own, so no save takes another thread's EXIF.
class LExifComments {
public:
    // Takes the bitmap's block in place of the pending one; false (nothing pending then)
    // when the bitmap has none.
    static bool Take(const LBitmapBase& bitmap);
    static void Clear();
    static bool IsPending();
    // The encoded bytes of a saved image with the pending block written in, its pixel
    // dimensions the saved image's (and orientation 1 when the load turned the pixels);
    // the bytes as they were when nothing is pending or their type takes no EXIF.
    static QByteArray WriteInto(const QByteArray& encoded, int width, int height);
};
