#pragma once

#include "ImgLimits.h"

#include <atomic>
#include <functional>

// What a caller asks of one load.
struct SImgDecodeRequest {
    int page = 0;
    // A reduced decode for a box of minWidth x minHeight (0 = no limit on that side):
    // the image may come out smaller than the file's, but never smaller than the file's
    // image fitted into the box. Both 0 = full size. Decoders that cannot reduce decode
    // the full size.
    int minWidth = 0;
    int minHeight = 0;
    // An embedded picture (EXIF thumbnail, HEIF thumbnail, raw preview) may stand in
    // for the image when it covers minWidth x minHeight.
    bool allowEmbedded = false;
    // Only the facts of the file (sizes, metadata) are wanted: a decoder that can stop
    // before the pixels does, and the image comes back without them.
    bool factsOnly = false;
    // The metadata blocks (EXIF, IPTC, XMP, ICC) are wanted; off, a decoder that can pass
    // over them does, and the facts come without them.
    bool metadata = true;
    // Turn the image by its EXIF orientation.
    bool autoRotate = false;
    SImgLimits limits;
    // Set from any thread to end the decode; tested once per band of rows.
    const std::atomic<bool>* abort = nullptr;
    // Whole percents, each value reported once, rising.
    std::function<void(int percent)> progress;
};
