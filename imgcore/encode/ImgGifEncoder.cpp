/*
 * Encodes one 8-bit image as a single-frame GIF through giflib, which hands its output to the
 * encode context by way of OnOutput. A 256-entry colour map is built first, then come the screen
 * and image descriptors, then the rows in file order. Closing the file writes its end, so success
 * is known only after that.
 */
#include "ImgGifEncoder.h"

#include <gif_lib.h>
#include <memory>
#include <vector>

namespace {

// GIF stores width and height in 16 bits.
constexpr int kMaxSide = 65535;
// The four passes of an interlaced GIF: first row and step of each.
constexpr int kPassStart[] = {0, 4, 2, 1};
constexpr int kPassStep[] = {8, 8, 4, 2};

// giflib takes any count other than length as a failed write, so 0 makes the current call fail.
int OnOutput(GifFileType* gif, const GifByteType* data, int length) {
    auto* context = static_cast<CImgEncodeContext*>(gif->UserData);
    return context->Write(data, size_t(length)) ? length : 0;
}

// Serves the early returns, where the result of closing no longer matters.
struct SGifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
struct SMapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::unique_ptr<ColorMapObject, SMapFreer> ColorMapOf(const QImage& pixels) {
    std::unique_ptr<ColorMapObject, SMapFreer> map(GifMakeMapObject(256, nullptr));
    if (!map)
        return map;
    const QList<QRgb> table = pixels.colorTable();
    // All 256 entries are filled, so every index has a colour. Grey images get a ramp in which
    // index equals level; a palette of 16 colours keeps those and has the ramp from 16 on.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = pixels.format() == QImage::Format_Indexed8 && i < table.size() ? table[i]
                                                                                     : qRgb(i, i, i);
        map->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    return map;
}

// The rows in the order the file holds them: by pass when interlaced.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(size_t(height));
    // For 10 rows the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9. giflib does not reorder
    // rows itself.
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int y = interlaced ? kPassStart[pass] : 0; y < height; y += interlaced ? kPassStep[pass] : 1)
            order.push_back(y);
    return order;
}

} // namespace

bool CImgGifEncoder::Takes(const CImgImage& image) { return image.BitsPerPixel() == 8; }

EImgStatus CImgGifEncoder::Encode(const CImgImage& image, CImgEncodeContext& context) {
    if (EImgStatus s = CImgEncodeContext::CheckSize(image, kMaxSide, 1, INT64_MAX); s != EImgStatus::Ok)
        return s;
    const QImage& pixels = image.Pixels();
    const auto map = ColorMapOf(pixels);
    std::unique_ptr<GifFileType, SGifCloser> gif(EGifOpen(&context, OnOutput, nullptr));
    if (!map || !gif)
        return EImgStatus::OutOfMemory;
    EGifSetGifVersion(gif.get(), true);
    const bool interlaced = context.FormatCode() == ImgLibraryCode::GifInterlaced;
    const int width = pixels.width();
    const int height = pixels.height();
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) != GIF_OK ||
        EGifPutImageDesc(gif.get(), 0, 0, width, height, interlaced, nullptr) != GIF_OK)
        return EImgStatus::WriteFailed;
    const std::vector<int> order = RowOrder(height, interlaced);
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (size_t i = 0; i < order.size(); ++i) {
        // EGifPutLine masks the row in place, so it gets a copy and the image stays untouched.
        memcpy(row.data(), pixels.constScanLine(order[i]), row.size());
        if (EGifPutLine(gif.get(), row.data(), width) != GIF_OK)
            return EImgStatus::WriteFailed;
        if ((i + 1) % kImgEncodeBandRows == 0 && !context.Band(int64_t(i) + 1, height))
            return context.StopStatus();
    }
    // Closing frees the struct, so the pointer is released first or the deleter would free it
    // again. The close is explicit because its result counts here.
    GifFileType* done = gif.release();
    return EGifCloseFile(done, nullptr) == GIF_OK ? EImgStatus::Ok : EImgStatus::WriteFailed;
}
