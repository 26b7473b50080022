/*
 * Compresses an image to lossy WebP in memory and hands the finished bytes to the context in a
 * single write. Encode checks the size, lets Compress fill a memory writer, then writes that
 * bitstream as it is or, when there is metadata, passes it to WithChunks to be wrapped in a
 * container. The libwebp structs live on the stack; the small deleters release what they hold, so
 * an early return leaks nothing. A stop request comes in through the progress hook and goes out as
 * the context's stop status.
 */
#include "ImgWebpEncoder.h"

#include <memory>
#include <webp/encode.h>
#include <webp/mux.h>

namespace {

constexpr int kMaxSide = WEBP_MAX_DIMENSION;

int OnProgress(int percent, const WebPPicture* picture) {
    // Returning 0 makes libwebp break off the encode with VP8_ENC_ERROR_USER_ABORT, which Compress
    // tells apart from real failures.
    return static_cast<CImgEncodeContext*>(picture->user_data)->Band(percent, 100) ? 1 : 0;
}

struct SPictureFreer {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};
struct SWriterClearer {
    void operator()(WebPMemoryWriter* writer) const { WebPMemoryWriterClear(writer); }
};
struct SMuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};
struct SDataClearer {
    void operator()(WebPData* data) const { WebPDataClear(data); }
};

EImgStatus Compress(const CImgImage& image, CImgEncodeContext& context, WebPMemoryWriter& writer) {
    WebPConfig config;
    if (!WebPConfigInit(&config))
        return EImgStatus::OutOfMemory;
    config.quality = float(std::clamp(context.Request().quality, 1, 100));
    WebPPicture picture;
    if (!WebPPictureInit(&picture))
        return EImgStatus::OutOfMemory;
    // Frees the pixel memory inside the picture, not the struct itself. It may only take over
    // after WebPPictureInit has set the fields.
    const std::unique_ptr<WebPPicture, SPictureFreer> owner(&picture);
    const QImage& pixels = image.Pixels();
    picture.width = pixels.width();
    picture.height = pixels.height();
    const bool alpha = pixels.format() == QImage::Format_ARGB32;
    // Anything but ARGB32 is read as three-byte BGR, so only images that Takes accepts may get
    // here.
    const int imported = alpha ? WebPPictureImportBGRA(&picture, pixels.constBits(), int(pixels.bytesPerLine()))
                               : WebPPictureImportBGR(&picture, pixels.constBits(), int(pixels.bytesPerLine()));
    if (!imported)
        return EImgStatus::OutOfMemory;
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    picture.progress_hook = OnProgress;
    picture.user_data = &context;
    if (WebPEncode(&config, &picture))
        return EImgStatus::Ok;
    return picture.error_code == VP8_ENC_ERROR_USER_ABORT ? context.StopStatus() : EImgStatus::OutOfMemory;
}

// The bitstream with the metadata chunks, in the extended format's order.
EImgStatus WithChunks(const WebPMemoryWriter& writer, CImgEncodeContext& context) {
    const std::unique_ptr<WebPMux, SMuxDeleter> mux(WebPMuxNew());
    if (!mux)
        return EImgStatus::OutOfMemory;
    const WebPData bitstream{writer.mem, writer.size};
    // The last argument 0 means the mux refers to the bytes without copying them, so the writer's
    // memory must outlive the mux. The same holds for the chunk arrays below.
    if (WebPMuxSetImage(mux.get(), &bitstream, 0) != WEBP_MUX_OK)
        return EImgStatus::OutOfMemory;
    // Chunk names are exactly four characters, so the space in "XMP " belongs to the name.
    const std::pair<const char*, const QByteArray*> chunks[] = {
        {"ICCP", &context.Icc()}, {"EXIF", &context.Exif()}, {"XMP ", &context.Xmp()}};
    for (const auto& [tag, bytes] : chunks) {
        const WebPData data{reinterpret_cast<const uint8_t*>(bytes->constData()), size_t(bytes->size())};
        if (!bytes->isEmpty() && WebPMuxSetChunk(mux.get(), tag, &data, 0) != WEBP_MUX_OK)
            return EImgStatus::OutOfMemory;
    }
    WebPData assembled;
    // Initialised before the owner takes it, so that clearing after a failed assembly frees a null
    // pointer.
    WebPDataInit(&assembled);
    const std::unique_ptr<WebPData, SDataClearer> owner(&assembled);
    if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK)
        return EImgStatus::OutOfMemory;
    return context.Write(assembled.bytes, assembled.size) ? EImgStatus::Ok : EImgStatus::WriteFailed;
}

} // namespace

bool CImgWebpEncoder::Takes(const CImgImage& image) {
    const int bpp = image.BitsPerPixel();
    return bpp == 24 || bpp == 32;
}

EImgStatus CImgWebpEncoder::Encode(const CImgImage& image, CImgEncodeContext& context) {
    if (EImgStatus s = CImgEncodeContext::CheckSize(image, kMaxSide, 4, INT64_MAX); s != EImgStatus::Ok)
        return s;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    const std::unique_ptr<WebPMemoryWriter, SWriterClearer> owner(&writer);
    if (EImgStatus s = Compress(image, context, writer); s != EImgStatus::Ok)
        return s;
    if (context.Icc().isEmpty() && context.Exif().isEmpty() && context.Xmp().isEmpty())
        return context.Write(writer.mem, writer.size) ? EImgStatus::Ok : EImgStatus::WriteFailed;
    return WithChunks(writer, context);
}
