/*
 * Loads an image and fits it into a box. Prepare hands the box to the loader as a minimum size, so
 * that a decoder may return something smaller than the full picture, and FitInto then resamples
 * the result to its final size. The caller's image is replaced only after both the load and the
 * resize have succeeded.
 */
#include "ImgThumbnailer.h"

#include "ImgLoader.h"
#include "ImgResampler.h"

void CImgThumbnailer::Prepare(SImgDecodeRequest& request, int maxWidth, int maxHeight,
                              bool embedded) {
    // A negative side becomes 0.
    request.minWidth = std::max(0, maxWidth);
    request.minHeight = std::max(0, maxHeight);
    request.allowEmbedded = embedded;
}

EImgStatus CImgThumbnailer::FitInto(CImgImage& image, int maxWidth, int maxHeight, int filter) {
    const QSize size = CImgResampler::FitInto(image.Width(), image.Height(), maxWidth, maxHeight);
    // An image already at its target size keeps its pixels untouched by the filter.
    if (size == QSize(image.Width(), image.Height()))
        return EImgStatus::Ok;
    return CImgResampler::Resize(image, size.width(), size.height(), filter, image);
}

EImgStatus CImgThumbnailer::LoadFile(const QString& path, int maxWidth, int maxHeight, int filter,
                                     bool embedded, SImgDecodeRequest request, CImgImage& out) {
    // Checked before loading, so an unknown filter costs no file read or decode.
    if (!CImgResampler::IsFilter(filter))
        return EImgStatus::Unsupported;
    Prepare(request, maxWidth, maxHeight, embedded);
    CImgImage image;
    if (EImgStatus s = CImgLoader::LoadFile(path, request, image); s != EImgStatus::Ok)
        return s;
    if (EImgStatus s = FitInto(image, maxWidth, maxHeight, filter); s != EImgStatus::Ok)
        return s;
    out = std::move(image);
    return EImgStatus::Ok;
}

EImgStatus CImgThumbnailer::LoadBytes(const QByteArray& bytes, const QByteArray& extension,
                                      int maxWidth, int maxHeight, int filter, bool embedded,
                                      SImgDecodeRequest request, CImgImage& out) {
    // As in LoadFile, an unknown filter ends the call before any decoding.
    if (!CImgResampler::IsFilter(filter))
        return EImgStatus::Unsupported;
    Prepare(request, maxWidth, maxHeight, embedded);
    CImgImage image;
    if (EImgStatus s = CImgLoader::LoadBytes(bytes, extension, request, image); s != EImgStatus::Ok)
        return s;
    if (EImgStatus s = FitInto(image, maxWidth, maxHeight, filter); s != EImgStatus::Ok)
        return s;
    out = std::move(image);
    return EImgStatus::Ok;
}
