#include "LBitmap.h"

#include "ImgImage.h"
#include "ImgLoader.h"
#include "LKitStatus.h"

#include <QColor>
#include <QRect>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The result of every pair (target, source) of one combine operation: one lookup per
// channel instead of a division.
using CombineTable = std::array<uint8_t, 256 * 256>;

int Product(int a, int b) { return (a * b + 127) / 255; }

bool FillTable(int flags, CombineTable& table) {
    for (int t = 0; t < 256; ++t) {
        for (int s = 0; s < 256; ++s) {
            int v = 0;
            switch (flags) {
            case LBitmap::CombineAdd:
                v = std::min(255, t + s);
                break;
            case LBitmap::CombineMultiply:
                v = Product(t, s);
                break;
            case LBitmap::CombineMultiplyInverse:
                v = Product(t, 255 - s);
                break;
            default:
                return false;
            }
            table[size_t(t) * 256 + size_t(s)] = uint8_t(v);
        }
    }
    return true;
}

void CombineRow(uint8_t* target, const uint8_t* source, int pixels, int step,
                const CombineTable& table) {
    const int colours = std::min(step, 3);
    for (int x = 0; x < pixels; ++x, target += step, source += step)
        for (int c = 0; c < colours; ++c)
            target[c] = table[size_t(target[c]) * 256 + source[c]];
}

} // namespace

int LBitmap::Load(const QString& path, int bitsPerPixel, int colorOrder) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return Report(ErrorInvalidParameter);
    SImgDecodeRequest request;
    request.limits.maxPixels = std::min(request.limits.maxPixels, MaxPixels());
    CImgImage image;
    if (EImgStatus s = CImgLoader::LoadFile(path, request, image); s != EImgStatus::Ok)
        return Report(LKitStatus::CodeOf(s));
    LBitmap decoded;
    if (int code = decoded.SetImage(image.Pixels()); code != Success)
        return code;
    if (int code = decoded.ColorRes(bitsPerPixel, colorOrder); code != Success)
        return code;
    *this = std::move(decoded);
    return Success;
}

int LBitmap::Fill(uint32_t color) {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    m_pixels.fill(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    return Success;
}

int LBitmap::Invert() {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    m_pixels.invertPixels();
    return Success;
}

int LBitmap::Combine(const LBitmapBase& source, int x, int y, int flags) {
    if (!IsAllocated() || !source.IsAllocated())
        return Report(ErrorNoBitmap);
    auto table = std::make_unique<CombineTable>();
    if (flags != CombineSourceCopy && !FillTable(flags, *table))
        return Report(ErrorInvalidParameter);
    const QRect area = QRect(x, y, source.GetWidth(), source.GetHeight()) & m_pixels.rect();
    if (area.isEmpty())
        return Success;
    QImage pixels;
    if (int code = ConvertTo(source.Image(), m_pixels.format(), pixels); code != Success)
        return code;
    const int step = m_pixels.depth() / 8;
    const int sx = area.left() - x;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        uint8_t* to = m_pixels.scanLine(row) + size_t(area.left()) * size_t(step);
        const uint8_t* from = pixels.constScanLine(row - y) + size_t(sx) * size_t(step);
        if (flags == CombineSourceCopy)
            std::memcpy(to, from, size_t(area.width()) * size_t(step));
        else
            CombineRow(to, from, area.width(), step, *table);
    }
    return Success;
}
