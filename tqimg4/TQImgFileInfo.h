#pragma once

#include <cstdint>

// What the image engine learnt about a file while loading it.
struct STQImgFileInfo {
    enum : uint32_t {
        // The loaded image is the file's whole content, not a composite the file keeps
        // beside layers of its own (a layered PSD).
        FlagWholeImage = 0x4,
        // The engine's SaveImage writes this file's format at its depth.
        FlagWritable = 0x8,
        // The pixels came from a picture embedded in the file (EXIF thumbnail, preview).
        FlagEmbeddedPreview = 0x10,
        // The format is known but has no pixels to decode, so no thumbnail either.
        FlagNoPixels = 0x10000,
    };

    // The image as shown: after the EXIF orientation, not the reduced decode.
    int32_t Width = 0;
    int32_t Height = 0;
    // The file's own depth (8 for grey and palette files, 16 and 48 for deep ones), the
    // value a reload passes back; the bitmap may hold another.
    int32_t BitsPerPixel = 0;
    uint32_t Flags = 0;
    // Not zero when the thumbnail made from this load comes from an embedded picture.
    uint32_t ThumbMarker = 0;
    // Pages (TIFF), frames (GIF) or top-level images (HEIF) of the file; 1 for the others.
    int32_t PageCount = 0;
};
