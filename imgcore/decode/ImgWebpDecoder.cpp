/*
 * Decodes one WebP image into a QImage and records its size and metadata. The bitstream features
 * are read first, because they supply the size to check and tell whether the still or the
 * animation path runs. Metadata is read through a demuxer of its own, so it does not depend on
 * either path. Both paths report to the context through Band, which can stop them, and the pixels
 * reach the result only when the status is Ok.
 */
#include "ImgWebpDecoder.h"

#include "ImgResampler.h"

#include <memory>
#include <webp/decode.h>
#include <webp/demux.h>

namespace {

// Bytes fed to the incremental decoder between two abort tests.
constexpr qsizetype kChunkBytes = 64 << 10;

// Only a view: the byte array must stay alive and unchanged while a demuxer or animation decoder
// made from it is in use.
WebPData DataOf(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
}

// Returns the first chunk of that name, or an empty array when there is none. The iterator points
// into the file's bytes, so the chunk is copied out before the iterator is released.
QByteArray Chunk(WebPDemuxer* demux, const char* fourcc) {
    WebPChunkIterator it {};
    QByteArray chunk;
    if (WebPDemuxGetChunk(demux, fourcc, 1, &it))
        chunk = QByteArray(reinterpret_cast<const char*>(it.chunk.bytes), qsizetype(it.chunk.size));
    WebPDemuxReleaseChunkIterator(&it);
    return chunk;
}

void ReadMetadata(const QByteArray& bytes, SImgFileFacts& facts) {
    const WebPData data = DataOf(bytes);
    const std::unique_ptr<WebPDemuxer, void (*)(WebPDemuxer*)> demux(WebPDemux(&data), WebPDemuxDelete);
    // A container that cannot be parsed costs the metadata only; Decode goes on and the pixel
    // decoder gives the verdict.
    if (!demux)
        return;
    facts.icc = Chunk(demux.get(), "ICCP");
    facts.exif = Chunk(demux.get(), "EXIF");
    // Some files carry the prefix that JPEG puts before EXIF. Without it the block starts at its
    // TIFF header: "Exif\0\0II*\0" becomes "II*\0".
    if (facts.exif.startsWith(QByteArray("Exif\0\0", 6)))
        facts.exif.remove(0, 6);
    facts.xmp = Chunk(demux.get(), "XMP ");
}

// The size a reduced decode may stop at: the image fitted into the box, never larger.
QSize ReducedSize(int width, int height, const SImgDecodeRequest& request) {
    // With no box asked for, the full size is returned and DecodeStill leaves scaling off.
    if (request.minWidth <= 0 && request.minHeight <= 0)
        return {width, height};
    return CImgResampler::FitInto(width, height, request.minWidth, request.minHeight);
}

EImgStatus DecodeStill(const QByteArray& bytes, const WebPBitstreamFeatures& features,
                       CImgDecodeContext& context, QImage& pixels) {
    const QSize size = ReducedSize(features.width, features.height, context.Request());
    // ARGB32 is a 32-bit word that little-endian memory holds as B, G, R, A, which is libwebp's
    // MODE_BGRA. Without alpha, BGR888 and MODE_BGR match byte for byte.
    const QImage::Format format = features.has_alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888;
    if (EImgStatus s = context.Allocate(size.width(), size.height(), format, pixels); s != EImgStatus::Ok)
        return s;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return EImgStatus::OutOfMemory;
    if (size != QSize(features.width, features.height)) {
        config.options.use_scaling = 1;
        config.options.scaled_width = size.width();
        config.options.scaled_height = size.height();
    }
    config.output.colorspace = features.has_alpha ? MODE_BGRA : MODE_BGR;
    // libwebp writes straight into the image's rows, so the stride must be Qt's own, padding
    // included, and pixels must not be reallocated while the decoder lives.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.bits();
    config.output.u.RGBA.stride = int(pixels.bytesPerLine());
    config.output.u.RGBA.size = size_t(pixels.sizeInBytes());
    // The decoder keeps pointing at the options in config, which is declared earlier and so
    // destroyed later.
    const std::unique_ptr<WebPIDecoder, void (*)(WebPIDecoder*)> decoder(WebPIDecode(nullptr, 0, &config),
                                                                         WebPIDelete);
    if (!decoder)
        return EImgStatus::OutOfMemory;
    // A file of 150000 bytes goes in as 65536, 65536 and 18928.
    for (qsizetype at = 0; at < bytes.size(); at += kChunkBytes) {
        const qsizetype n = std::min(kChunkBytes, bytes.size() - at);
        const VP8StatusCode status = WebPIAppend(decoder.get(), reinterpret_cast<const uint8_t*>(bytes.constData()) + at, size_t(n));
        // The image is complete, so bytes that follow it are not fed.
        if (status == VP8_STATUS_OK)
            return EImgStatus::Ok;
        if (status != VP8_STATUS_SUSPENDED)
            return status == VP8_STATUS_OUT_OF_MEMORY ? EImgStatus::OutOfMemory : EImgStatus::Corrupt;
        // lastRow stays 0 until rows are ready. It counts rows of the scaled output, so it is
        // measured against size.height() and not the file's height.
        int lastRow = 0;
        WebPIDecGetRGB(decoder.get(), &lastRow, nullptr, nullptr, nullptr);
        if (!context.Band(lastRow, size.height()))
            return EImgStatus::Aborted;
    }
    return EImgStatus::Corrupt;  // the data ended before the image
}

EImgStatus DecodeAnimation(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out,
                           QImage& pixels) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return EImgStatus::OutOfMemory;
    options.color_mode = MODE_BGRA;
    const WebPData data = DataOf(bytes);
    const std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    WebPAnimInfo info {};
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info))
        return EImgStatus::Corrupt;
    const int page = context.Request().page;
    if (page < 0 || uint32_t(page) >= info.frame_count)
        return EImgStatus::Unsupported;
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    // A frame may cover part of the canvas and build on earlier ones, so reaching page 3 means
    // decoding frames 0 to 3. Progress then runs from 1 of 4 to 4 of 4.
    for (int frame = 0; frame <= page; ++frame) {
        if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp))
            return EImgStatus::Corrupt;
        if (!context.Band(frame + 1, page + 1))
            return EImgStatus::Aborted;
    }
    // The canvas belongs to the decoder and dies with it; the view only wraps that memory, so a
    // deep copy is handed out. The copy has the full canvas size, whatever box was requested.
    const QImage view(canvas, int(info.canvas_width), int(info.canvas_height),
                      qsizetype(info.canvas_width) * 4, QImage::Format_ARGB32);
    pixels = view.copy();
    out.Facts().pageCount = int32_t(info.frame_count);
    return pixels.isNull() ? EImgStatus::OutOfMemory : EImgStatus::Ok;
}

} // namespace

EImgStatus CImgWebpDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                   CImgImage& out) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                        &features) != VP8_STATUS_OK)
        return EImgStatus::Corrupt;
    SImgFileFacts& facts = out.Facts();
    facts.fullWidth = features.width;
    facts.fullHeight = features.height;
    facts.libraryFormat = ImgLibraryCode::Other;
    // The canvas of an animation is allocated by libwebp; its size is checked here first.
    if (EImgStatus s = context.CheckSize(features.width, features.height, 8); s != EImgStatus::Ok)
        return s;
    ReadMetadata(bytes, facts);
    QImage pixels;
    const EImgStatus status = features.has_animation ? DecodeAnimation(bytes, context, out, pixels)
                                                     : DecodeStill(bytes, features, context, pixels);
    // After a failure the facts filled in above remain in out, but no pixels are set.
    if (status == EImgStatus::Ok)
        out.SetPixels(std::move(pixels));
    return status;
}
