#pragma once

#include "LBase.h"

class LBitmap;
class LBuffer;

// Loads a bitmap from bytes in memory and saves one into memory. The kit reads and
// writes one compressed form here, the stored thumbnails' JPEG; bytes of any other kind
// are refused as an unknown format.
class LMemoryFile : public LBase {
public:
    // The saved form: the thumbnail codec's baseline JPEG.
    static constexpr int FormatThumbnail = 5;

    explicit LMemoryFile(LBitmap& bitmap) : m_bitmap(bitmap) {}

    // Decodes into the bound bitmap at 8, 24 or 32 bits and a colour order. Bytes that
    // do not begin FF D8 FF give FileFormat; a failure leaves the bitmap as it was.
    int LoadBitmap(const LBuffer& buffer, int bitsPerPixel, int colorOrder);
    // Encodes the bound bitmap with a quality factor (-1 best ... -8 smallest) into
    // `buffer`; bitsPerPixel 0 keeps the bitmap's own colours.
    int SaveBitmap(LBuffer& buffer, int format, int bitsPerPixel, int qualityFactor);

private:
    LBitmap& m_bitmap;
};
