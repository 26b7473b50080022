/*
 * Turns QImages into WebP files held in a QByteArray: MakeWebp for stills, with an optional EXIF
 * chunk, and MakeAnimatedWebp for frame sequences. Both follow the same pattern: libwebp allocates
 * the result, it is copied into the QByteArray, and only then is the library's buffer released.
 */
#pragma once

// WebP files written by libwebp (lossless, so pixels compare exactly) for the tests.

#include <QByteArray>
#include <QImage>
#include <vector>
#include <webp/encode.h>
#include <webp/mux.h>

namespace fixtures {

// A still image of an ARGB32 picture, lossless unless a quality is given; with exif,
// an EXIF chunk is added.
inline QByteArray MakeWebp(const QImage& argb, bool alpha, const QByteArray& exif = {},
                           float quality = -1) {
    // libwebp reads bytes in the order B, G, R, A, which is how ARGB32 lies in memory on a
    // little-endian machine; BGR888 drops the alpha. The stride has to be passed along because
    // QImage pads its rows to 4 bytes: 31 pixels of 3 bytes take 96, not 93.
    const QImage image = argb.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    const int stride = int(image.bytesPerLine());
    uint8_t* encoded = nullptr;
    size_t size = 0;
    if (quality >= 0)
        size = alpha ? WebPEncodeBGRA(image.constBits(), image.width(), image.height(), stride, quality, &encoded)
                     : WebPEncodeBGR(image.constBits(), image.width(), image.height(), stride, quality, &encoded);
    else
        size = alpha ? WebPEncodeLosslessBGRA(image.constBits(), image.width(), image.height(), stride, &encoded)
                     : WebPEncodeLosslessBGR(image.constBits(), image.width(), image.height(), stride, &encoded);
    QByteArray out(reinterpret_cast<const char*>(encoded), qsizetype(size));
    WebPFree(encoded);
    if (exif.isEmpty())
        return out;
    WebPData in = {reinterpret_cast<const uint8_t*>(out.constData()), size_t(out.size())};
    // The 1 makes the mux keep its own copy of the data, so out can be overwritten below while the
    // mux still exists.
    WebPMux* mux = WebPMuxCreate(&in, 1);
    const WebPData chunk = {reinterpret_cast<const uint8_t*>(exif.constData()), size_t(exif.size())};
    WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
    WebPData assembled {};
    WebPMuxAssemble(mux, &assembled);
    out = QByteArray(reinterpret_cast<const char*>(assembled.bytes), qsizetype(assembled.size));
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return out;
}

// A lossless animation of the frames (all of the canvas's size).
inline QByteArray MakeAnimatedWebp(const std::vector<QImage>& frames) {
    // The canvas takes the size of the first frame, so the list must not be empty.
    const int w = frames.front().width(), h = frames.front().height();
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(w, h, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    int timestamp = 0;
    for (const QImage& frame : frames) {
        const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = w;
        picture.height = h;
        // Has to be set before the import, so that the pixels are kept as ARGB and not converted
        // to YUV, which would lose colour.
        picture.use_argb = 1;
        WebPPictureImportBGRA(&picture, argb.constBits(), int(argb.bytesPerLine()));
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    // Each timestamp is the start of a frame, so this call without a picture gives the end of the
    // last one: 300 ms for three frames.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data {};
    WebPAnimEncoderAssemble(encoder, &data);
    QByteArray out(reinterpret_cast<const char*>(data.bytes), qsizetype(data.size));
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return out;
}

} // namespace fixtures
