#include "LMemoryFile.h"

#include "ImgLoader.h"
#include "ImgThumbCodec.h"
#include "LBitmap.h"
#include "LBuffer.h"
#include "LKitStatus.h"

#include <algorithm>

namespace {

// Bytes in memory are stored thumbnails, a few hundred pixels a side. A header that
// claims more than 4096 x 4096 pixels is damage, refused before any pixel is decoded;
// so is a side beyond 8192, which would make every later turn of it huge.
constexpr int64_t kMaxPixels = int64_t(1) << 24;
constexpr int kMaxSide = 8192;

SImgDecodeRequest MemoryRequest() {
    SImgDecodeRequest request;
    request.limits.maxPixels = kMaxPixels;
    return request;
}

} // namespace

int LMemoryFile::LoadBitmap(const LBuffer& buffer, int bitsPerPixel, int colorOrder) {
    const QByteArray& bytes = buffer.Bytes();
    if (bytes.size() < 3 || !bytes.startsWith("\xFF\xD8\xFF"))
        return Report(ErrorFileFormat);
    CImgImage image;
    if (EImgStatus s = CImgLoader::LoadBytes(bytes, "jpg", MemoryRequest(), image);
        s != EImgStatus::Ok)
        return Report(LKitStatus::CodeOf(s));
    if (std::max(image.Width(), image.Height()) > kMaxSide)
        return Report(ErrorImageTooLarge);
    LBitmap decoded;
    if (int code = decoded.SetImage(image.Pixels()); code != Success)
        return code;
    if (int code = decoded.ColorRes(bitsPerPixel, colorOrder); code != Success)
        return code;
    m_bitmap = std::move(decoded);
    return Success;
}

int LMemoryFile::SaveBitmap(LBuffer& buffer, int format, int bitsPerPixel, int qualityFactor) {
    if (!m_bitmap.IsAllocated())
        return Report(ErrorNoBitmap);
    if (format != FormatThumbnail || bitsPerPixel != 0)
        return Report(ErrorNotSupported);
    if (CImgThumbCodec::QualityOf(qualityFactor) == 0)
        return Report(ErrorInvalidParameter);
    QByteArray bytes;
    if (EImgStatus s = CImgThumbCodec::Encode(CImgImage(m_bitmap.Image()), qualityFactor, bytes);
        s != EImgStatus::Ok)
        return Report(s == EImgStatus::OutOfMemory ? ErrorNoMemory : ErrorDecoder);
    buffer.SetBytes(std::move(bytes));
    return Success;
}
