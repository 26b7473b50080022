/*
 * Loads and saves bitmaps through the imaging core and turns its statuses into kit codes. Load
 * decodes into a separate bitmap and moves the pixels over at the end, so a failure leaves this
 * one as it was. Save writes 24-bit BMP only.
 */
#include "LBitmapBase.h"

#include "ImgImage.h"
#include "ImgLoader.h"
#include "ImgSaver.h"
#include "LKitStatus.h"

#include <algorithm>

int LBitmapBase::Load(const QString& path, int bitsPerPixel, int colorOrder) {
    if (bitsPerPixel != 0 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return Report(ErrorInvalidParameter);
    SImgDecodeRequest request;
    // The lower of the request's own limit and the process-wide ceiling applies.
    request.limits.maxPixels = std::min(request.limits.maxPixels, MaxPixels());
    CImgImage image;
    if (EImgStatus s = CImgLoader::LoadFile(path, request, image); s != EImgStatus::Ok)
        return Report(LKitStatus::CodeOf(s));
    LBitmapBase decoded;
    if (int code = decoded.SetImage(image.Pixels()); code != Success)
        return code;
    // Zero keeps the decoded depth, so a grey file stays at 8 bits, while asking for 24 turns it
    // into colour.
    const int depth = bitsPerPixel != 0 ? bitsPerPixel : decoded.GetBitsPerPixel();
    if (depth != 8) {
        if (int code = ConvertTo(decoded.m_pixels, FormatOf(depth, colorOrder), decoded.m_pixels);
            code != Success)
            return code;
    }
    m_pixels = std::move(decoded.m_pixels);
    m_rgn.Free();
    // Comes last, so that block and pixels change together.
    SetExifBlock(image.Facts().exif, image.Facts().orientationApplied);
    return Success;
}

int LBitmapBase::Save(const QString& path, int format, int bitsPerPixel) const {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    // Zero stands for the bitmap's own depth, and as that has to be 24, only 0 and 24 pass.
    if (format != FileBmp || (bitsPerPixel != 0 && bitsPerPixel != GetBitsPerPixel()) ||
        GetBitsPerPixel() != 24)
        return Report(ErrorNotSupported);
    SImgEncodeRequest request;
    request.formatCode = ImgLibraryCode::Bmp;
    request.writeIcc = false;
    const EImgStatus status = CImgSaver::SaveFile(CImgImage(m_pixels), path, request);
    return status == EImgStatus::Ok ? Success : Report(LKitStatus::CodeOf(status));
}
