/*
 * Decodes image bytes, letting an embedded picture stand in when it is large enough. A facts-only
 * pass first tells whether the file is a JPEG: its thumbnail is then taken from the EXIF block
 * here, while other formats let their decoder pick and the result is judged afterwards by its
 * size. An embedded picture that falls short is dropped and the bytes are decoded again without
 * that option.
 */
#include "TQImgPreview.h"

#include "ImgExifBlock.h"
#include "ImgLoader.h"

bool CTQImgPreview::Reaches(const CImgImage& picture, const SImgDecodeRequest& request,
                            bool smaller) {
    // With a `minWidth` of 256, a 240x320 picture passes by its height and a 160x120 one does not.
    return smaller || std::max(picture.Width(), picture.Height()) >= request.minWidth;
}

bool CTQImgPreview::FromExif(const CImgImage& file, const SImgDecodeRequest& request,
                             bool smaller, CImgImage& out) {
    const CImgExifBlock exif(file.Facts().exif);
    if (exif.Thumbnail().isEmpty())
        return false;
    // Only the limits and the abort carry over; the turn is applied below from the file's own
    // orientation.
    SImgDecodeRequest inner;
    inner.limits = request.limits;
    inner.abort = request.abort;
    CImgImage picture;
    if (CImgLoader::LoadBytes(exif.Thumbnail(), "jpg", inner, picture) != EImgStatus::Ok ||
        !Reaches(picture, request, smaller))
        return false;
    // Starting from the file's image keeps its facts, so the result still reports the full size
    // and not the thumbnail's.
    CImgImage result = file;
    result.SetPixels(picture.Pixels());
    if (request.autoRotate)
        CImgLoader::ApplyOrientation(result, exif.Orientation());
    out = std::move(result);
    return true;
}

bool CTQImgPreview::IsEmbedded(const CImgImage& image) {
    const QSize got(image.Width(), image.Height());
    const QSize full(image.Facts().fullWidth, image.Facts().fullHeight);
    // For a 6000x4000 file, 6000x4000 and 3000x2000 count as the image itself and 1620x1080 as
    // embedded. QSize division rounds, so a side of 3001 halves to 1501.
    return got != full && got != full / 2;
}

EImgStatus CTQImgPreview::Load(const QByteArray& bytes, const QByteArray& extension,
                               const SImgDecodeRequest& request, bool smaller, CImgImage& out,
                               bool& preview) {
    preview = false;
    SImgDecodeRequest factsRequest = request;
    factsRequest.factsOnly = true;
    // The facts must stay unturned here, since FromExif turns them together with the thumbnail.
    factsRequest.autoRotate = false;
    CImgImage file;
    const bool known = CImgLoader::LoadBytes(bytes, extension, factsRequest, file) == EImgStatus::Ok;
    const bool jpeg = known && file.Facts().formatId == EImgFormatId::JPEG;
    if (jpeg && FromExif(file, request, smaller, out)) {
        preview = true;
        return EImgStatus::Ok;
    }
    // The JPEG decoder would take any EXIF thumbnail, however small: it decodes the image.
    SImgDecodeRequest decode = request;
    decode.allowEmbedded = known && !jpeg;
    CImgImage image;
    EImgStatus status = CImgLoader::LoadBytes(bytes, extension, decode, image);
    if (status == EImgStatus::Ok && decode.allowEmbedded && IsEmbedded(image)) {
        preview = Reaches(image, request, smaller);
        if (!preview) {
            decode.allowEmbedded = false;
            status = CImgLoader::LoadBytes(bytes, extension, decode, image);
        }
    }
    if (status == EImgStatus::Ok)
        out = std::move(image);
    return status;
}
