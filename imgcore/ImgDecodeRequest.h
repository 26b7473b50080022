#pragma once

#include "ImgLimits.h"

#include <atomic>
#include <functional>

// How the raw data of a camera raw file is developed, in LibRaw's terms. A load without
// it takes the camera's white balance and LibRaw's own brightening.
struct SImgRawOptions {
    // Gamma 1.0 and no brightening: the sensor's values as they are.
    bool linear = false;
    // LibRaw's automatic brightening; off, the values keep their exposure.
    bool autoBrightness = false;
    // The camera's white balance, the one LibRaw estimates from the image, or (both off)
    // the multipliers (red, green, blue, second green).
    bool cameraWhiteBalance = true;
    bool autoWhiteBalance = false;
    float multipliers[4] = {0, 0, 0, 0};
    // Median filter passes over the colour differences, against false colour.
    int medianPasses = 0;
    // Wavelet denoising threshold; 0 is off.
    float noiseThreshold = 0;
};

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
    // A colour JPEG decodes straight to four bytes a pixel (ARGB32, every alpha 255), for
    // a caller that wants 32-bit pixels and would otherwise widen the three-byte rows.
    bool opaqueArgb = false;
    SImgLimits limits;
    // Of raw files only; not owned, null for the defaults.
    const SImgRawOptions* raw = nullptr;
    // Set from any thread to end the decode; tested once per band of rows.
    const std::atomic<bool>* abort = nullptr;
    // Whole percents, each value reported once, rising.
    std::function<void(int percent)> progress;
};
