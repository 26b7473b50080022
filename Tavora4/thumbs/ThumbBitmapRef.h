#pragma once

#include <QImage>

// What a thumbnail lookup hands out. The image is shared with the cache when the cache
// keeps it (CallerOwns clear) and the caller's alone when it was too large to keep; in
// both cases the pixels stay valid for as long as the record holds them, also when the
// cache drops its entry meanwhile.
struct SThumbBitmapRef {
    bool CallerOwns = false;
    QImage Bitmap;

    void Reset() {
        CallerOwns = false;
        Bitmap = QImage();
    }
    bool HasBitmap() const { return !Bitmap.isNull(); }
};
