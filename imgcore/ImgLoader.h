#pragma once

#include "ImgDecodeRequest.h"
#include "ImgImage.h"
#include "ImgStatus.h"

#include <QString>

// The one door to decoding: reads the file, tells its type, picks the decoder, turns
// the image by its EXIF orientation when asked. A failed load leaves `out` untouched.
class CImgLoader {
public:
    static EImgStatus LoadFile(const QString& path, const SImgDecodeRequest& request,
                               CImgImage& out);
    // `extension` (lower case, no point) separates the types without a signature.
    static EImgStatus LoadBytes(const QByteArray& bytes, const QByteArray& extension,
                                const SImgDecodeRequest& request, CImgImage& out);
    // The file type of the first bytes (the extension tells raw types and TGA apart); Unknown when
    // none of the core's types.
    static EImgFormatId DetectFormat(const QByteArray& head, const QByteArray& extension);
    // The facts of a file (sizes, format, metadata) with as little decoding as its type
    // allows.
    static EImgStatus ReadFacts(const QString& path, SImgDecodeRequest request, SImgFileFacts& facts);
    // Turns pixels and alpha plane by an EXIF orientation (1-8) and swaps the full size
    // for the orientations that stand the image on its side.
    static void ApplyOrientation(CImgImage& image, int orientation);
};
