#pragma once

#include "ImgFormatTable.h"
#include "ImgStatus.h"

#include <QByteArray>

#include <QString>

// Turns an image file by quarter turns, or mirrors (left to right) or flips (top to
// bottom) it, without losing anything: JPEG through the library's lossless DCT
// transform (every marker copied), PNG pixel for pixel in its own
// colour type and depth with its chunks kept, TIFF, BMP and TGA through the core's own
// decoder and writer in their own layout with their metadata. Other types, and files
// holding more than one image, are not turned (Unsupported). The target is written only
// on success.
class CImgFileRotator {
public:
    enum EKind { None = 0, Quarter = 1, Half = 2, ThreeQuarters = 3, Mirror = 4, Flip = 5 };
    // A kind that swaps the image's sides.
    static bool SwapsSides(int kind) { return kind == Quarter || kind == ThreeQuarters; }

    struct SOptions {
        // JPEG: drop the partial MCUs at the edges that cannot be turned; without it a
        // file whose size is no multiple of its MCU is not turned (a mirror needs whole
        // MCUs across, a flip down).
        bool trim = false;
        // The EXIF orientation becomes 1 and the EXIF pixel dimensions follow the turn.
        bool resetOrientation = false;
        // The target keeps the source's modification time.
        bool keepTime = false;
    };

    static EImgStatus Rotate(const QString& source, const QString& target, int kind,
                             const SOptions& options, QString& error);
    // The bytes Rotate would write for the source, the source untouched (the time option
    // is the writer's): for a caller that changes more in memory before it replaces the
    // file once.
    static EImgStatus Turned(const QString& source, int kind, const SOptions& options,
                             QByteArray& turned, QString& error);
    // The turn itself, on the bytes of a file of the type; kind 1 to 5.
    static EImgStatus Turn(const QByteArray& bytes, EImgFormatId id, int kind, bool trim,
                           QByteArray& out, QString& error);
};
