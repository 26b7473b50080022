/*
 * Encodes a QImage into a HEIC or AVIF file in memory. MakeHeif copies the pixels into a libheif
 * image, encodes it once per requested top-level image, and lets the context write the file
 * through HeifAppend. An empty result means that no encoder was found, which CanEncodeHeif tells
 * beforehand.
 */
#pragma once

// HEIC and AVIF files written by libheif's encoders (x265, aom) for the tests.

#include <QByteArray>
#include <QImage>
#include <libheif/heif.h>

namespace fixtures {

struct SHeifOptions {
    heif_compression_format compression = heif_compression_HEVC;
    bool alpha = false;
    int thumbnail = 0;   // bounding box of an embedded thumbnail; 0 = none
    QByteArray exif;     // TIFF structure
    QByteArray xmp;      // an XMP packet
    int images = 1;      // top-level images, the first one primary
    QByteArray icc;      // an ICC profile for the colr box
};

inline bool CanEncodeHeif(heif_compression_format compression) {
    return heif_have_encoder_for_format(compression) != 0;
}

// libheif may deliver the file in several pieces, so each call appends. Any code other than
// heif_error_Ok would make the write fail.
inline heif_error HeifAppend(heif_context*, const void* data, size_t size, void* user) {
    static_cast<QByteArray*>(user)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// Encodes an image (RGB, or RGBA with options.alpha); empty when no encoder exists.
inline QByteArray MakeHeif(const QImage& source, const SHeifOptions& options = {}) {
    QByteArray out;
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(ctx, options.compression, &encoder).code != heif_error_Ok) {
        // Only the context exists at this point, so it is all there is to free.
        heif_context_free(ctx);
        return out;
    }
    heif_encoder_set_lossy_quality(encoder, 90);
    // The layout has to match the chroma chosen below, since the rows are copied byte for byte.
    const QImage rgb = source.convertToFormat(options.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int channels = options.alpha ? 4 : 3;
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                      options.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Both sides may pad their rows differently, so rows are copied one by one and only their
    // pixel bytes: 3 RGB pixels are 9 bytes, while QImage uses 12 per row.
    for (int y = 0; y < rgb.height(); ++y)
        memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width() * channels));
    // The profile belongs to the image and has to be set before the image is encoded.
    if (!options.icc.isEmpty())
        heif_image_set_raw_color_profile(image, "prof", options.icc.constData(), size_t(options.icc.size()));
    for (int i = 0; i < options.images; ++i) {
        heif_image_handle* handle = nullptr;
        heif_context_encode_image(ctx, image, encoder, nullptr, &handle);
        // Only the first image gets the thumbnail, EXIF and XMP; further images carry pixels and
        // the profile alone.
        if (i == 0 && options.thumbnail > 0) {
            heif_image_handle* thumb = nullptr;
            heif_context_encode_thumbnail(ctx, image, handle, encoder, nullptr, options.thumbnail, &thumb);
            heif_image_handle_release(thumb);
        }
        if (i == 0 && !options.exif.isEmpty())
            heif_context_add_exif_metadata(ctx, handle, options.exif.constData(), int(options.exif.size()));
        if (i == 0 && !options.xmp.isEmpty())
            heif_context_add_XMP_metadata(ctx, handle, options.xmp.constData(), int(options.xmp.size()));
        // Releasing the handle does not remove the image, which the context keeps until it is
        // written.
        heif_image_handle_release(handle);
    }
    heif_writer writer{1, HeifAppend};
    heif_context_write(ctx, &writer, &out);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(ctx);
    return out;
}

} // namespace fixtures
