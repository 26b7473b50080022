#pragma once

#include "ImgDecodeRequest.h"
#include "ImgImage.h"
#include "ImgStatus.h"

#include <QByteArray>

// Loads that let a picture embedded in the file stand in for its image: the EXIF
// thumbnail of a JPEG file, the preview or thumbnail a raw, HEIF or PSD decoder finds.
// A picture stands in when its larger side reaches the request's box, or always with
// `smaller`; otherwise the image itself is decoded.
class CTQImgPreview {
public:
    // `preview` tells whether the embedded picture was taken. The facts are the file's
    // (its full size, turned with the picture when the request turns).
    static EImgStatus Load(const QByteArray& bytes, const QByteArray& extension,
                           const SImgDecodeRequest& request, bool smaller, CImgImage& out,
                           bool& preview);

private:
    static bool Reaches(const CImgImage& picture, const SImgDecodeRequest& request, bool smaller);
    // The JPEG file's EXIF thumbnail with the file's facts, when it stands in.
    static bool FromExif(const CImgImage& file, const SImgDecodeRequest& request, bool smaller,
                         CImgImage& out);
    // True when a decoder gave an embedded picture: neither the full image nor the half
    // size a raw decoder develops.
    static bool IsEmbedded(const CImgImage& image);
};
