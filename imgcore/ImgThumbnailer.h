#pragma once

#include "ImgDecodeRequest.h"
#include "ImgImage.h"
#include "ImgStatus.h"

#include <QString>

// Images for a box: the smallest fitting embedded picture or a reduced decode, then
// resampled into the box, never enlarged. A side of 0 is unlimited.
class CImgThumbnailer {
public:
    // `embedded` lets an embedded picture (EXIF thumbnail, preview) stand in.
    static EImgStatus LoadFile(const QString& path, int maxWidth, int maxHeight, int filter,
                               bool embedded, SImgDecodeRequest request, CImgImage& out);
    static EImgStatus LoadBytes(const QByteArray& bytes, const QByteArray& extension, int maxWidth,
                                int maxHeight, int filter, bool embedded, SImgDecodeRequest request,
                                CImgImage& out);
    // Resamples a decoded image into the box, never enlarging it.
    static EImgStatus FitInto(CImgImage& image, int maxWidth, int maxHeight, int filter);

private:
    static void Prepare(SImgDecodeRequest& request, int maxWidth, int maxHeight, bool embedded);
};
