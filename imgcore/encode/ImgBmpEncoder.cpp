/*
 * Writes the two headers in one piece and then the pixel rows from the last to the first. The size
 * check comes before anything is written, so every 32-bit size in the headers holds.
 */
#include "ImgBmpEncoder.h"

#include "ImgByteWriter.h"

namespace {

constexpr uint32_t kHeaderBytes = 14 + 40;
// The file size field is 32 bits.
constexpr int64_t kMaxFileBytes = int64_t(0xFFFFFFFF) - kHeaderBytes;

// Rounds to the nearest whole number: 96 dpi gives 3779.5 and so 3780, and 0 stays 0.
uint32_t PerMetre(uint16_t dpi) { return uint32_t(dpi / 0.0254 + 0.5); }

} // namespace

bool CImgBmpEncoder::Takes(const CImgImage& image) { return image.BitsPerPixel() == 24; }

EImgStatus CImgBmpEncoder::Encode(const CImgImage& image, CImgEncodeContext& context) {
    const int width = image.Width();
    const int height = image.Height();
    // Rounds up to a multiple of four: 5 pixels are 15 bytes, and (15 + 3) & ~3 gives 16. The
    // padded row never exceeds 4 bytes per pixel, which is why the check below uses 4.
    const int64_t stride = (int64_t(width) * 3 + 3) & ~int64_t(3);
    if (EImgStatus s = CImgEncodeContext::CheckSize(image, INT32_MAX, 4, kMaxFileBytes); s != EImgStatus::Ok)
        return s;
    const uint32_t pixelBytes = uint32_t(stride * height);
    const SImgFileFacts& facts = image.Facts();
    CImgByteWriter header(false);
    header.U8('B').U8('M').U32(kHeaderBytes + pixelBytes).U32(0).U32(kHeaderBytes);
    header.U32(40).U32(uint32_t(width)).U32(uint32_t(height)).U16(1).U16(24).U32(0).U32(pixelBytes);
    header.U32(PerMetre(facts.dpiX)).U32(PerMetre(facts.dpiY)).U32(0).U32(0);
    if (!context.Write(header.Data()))
        return EImgStatus::WriteFailed;
    const QImage& pixels = image.Pixels();
    const char padding[3] = {};
    const size_t rowBytes = size_t(width) * 3;
    for (int i = 0; i < height; ++i) {
        // Results are not tested here, because a failed write sticks in the context and Band
        // reports it.
        context.Write(pixels.constScanLine(height - 1 - i), rowBytes);
        context.Write(padding, size_t(stride) - rowBytes);
        if (((i + 1) % kImgEncodeBandRows == 0 || i + 1 == height) && !context.Band(i + 1, height))
            return context.StopStatus();
    }
    return context.WriteFailed() ? EImgStatus::WriteFailed : EImgStatus::Ok;
}
