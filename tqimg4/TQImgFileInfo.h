#pragma once

#include <cstdint>

// What the image engine learnt about a file while loading it.
struct STQImgFileInfo {
    enum : uint32_t {
        // The pixels came from a picture embedded in the file (EXIF thumbnail, preview).
        FlagEmbeddedPreview = 0x10,
        // The format is known but has no pixels to decode, so no thumbnail either.
        FlagNoPixels = 0x10000,
    };

    // The image as shown: after the EXIF orientation, not the reduced decode.
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
    uint32_t Flags = 0;
    // Not zero when the thumbnail made from this load comes from an embedded picture.
    uint32_t ThumbMarker = 0;
};
