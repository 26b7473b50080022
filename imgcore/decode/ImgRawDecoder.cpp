/*
 * Loads camera raw files through LibRaw. Decode opens the buffer and records the facts, then takes
 * the pixels from the embedded preview when the request allows it, or else from Develop. Bitmap
 * previews and developed images both pass through FromBitmap, which copies LibRaw's packed RGB
 * into a QImage, while JPEG previews go to the JPEG decoder. A preview is stored unturned and gets
 * its orientation here, whereas LibRaw turns a developed image itself. LibRaw's error codes become
 * statuses in StatusOf, and an abort is kept apart from other failures because it rules out the
 * fallback.
 */
#include "ImgRawDecoder.h"

#include "ImgJpegDecoder.h"
#include "ImgLoader.h"
#include "ImgTiffStructureCheck.h"

#include <algorithm>
#include <libraw/libraw.h>
#include <memory>

namespace {

// LibRaw allocates these images itself, so they must go back through its own function and not
// through delete.
struct SImageDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using ProcessedPtr = std::unique_ptr<libraw_processed_image_t, SImageDeleter>;

// Asked by LibRaw between its steps; a non-zero answer cancels.
int OnProgress(void* data, LibRaw_progress, int, int) {
    // The pointer is the context that Decode registers with set_progress_handler.
    return static_cast<CImgDecodeContext*>(data)->AbortRequested() ? 1 : 0;
}

EImgStatus StatusOf(int error) {
    switch (error) {
    case LIBRAW_SUCCESS: return EImgStatus::Ok;
    case LIBRAW_CANCELLED_BY_CALLBACK: return EImgStatus::Aborted;
    case LIBRAW_UNSUFFICIENT_MEMORY: return EImgStatus::OutOfMemory;
    case LIBRAW_TOO_BIG: return EImgStatus::TooLarge;
    // Not a damaged file: Decode goes on to develop the raw data.
    case LIBRAW_NO_THUMBNAIL: return EImgStatus::Unsupported;
    default: return EImgStatus::Corrupt;
    }
}

// LibRaw's flip codes as EXIF orientations.
int OrientationOf(int flip) {
    // 3 is a half turn, 5 a quarter turn counterclockwise and 6 a quarter turn clockwise. Other
    // codes leave the image as it is.
    switch (flip) {
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    default: return 1;
    }
}

// An 8- or 16-bit RGB bitmap of LibRaw into BGR888 or RGBX64.
EImgStatus FromBitmap(const libraw_processed_image_t& image, CImgDecodeContext& context, QImage& pixels) {
    if (image.type != LIBRAW_IMAGE_BITMAP || image.colors != 3 || (image.bits != 8 && image.bits != 16))
        return EImgStatus::Corrupt;
    const bool deep = image.bits == 16;
    if (EImgStatus s = context.Allocate(image.width, image.height,
                                        deep ? QImage::Format_RGBX64 : QImage::Format_BGR888, pixels);
        s != EImgStatus::Ok)
        return s;
    // LibRaw's rows follow each other without padding: 100 pixels of 16 bits take 600 bytes.
    // QImage pads its rows, so the target is addressed through scanLine.
    const size_t rowBytes = size_t(image.width) * 3 * (image.bits / 8);
    // Has to precede the copy, which trusts the width and height for its reads.
    if (image.data_size < rowBytes * image.height)
        return EImgStatus::Corrupt;
    for (int y = 0; y < image.height; ++y) {
        const uchar* src = image.data + rowBytes * size_t(y);
        uchar* dst = pixels.scanLine(y);
        for (int x = 0; x < image.width; ++x) {
            if (deep) {
                // Three samples are read and four written, the fourth being the opaque filler of
                // RGBX64.
                const auto* s = reinterpret_cast<const uint16_t*>(src) + x * 3;
                auto* d = reinterpret_cast<uint16_t*>(dst) + x * 4;
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 0xFFFF;
            } else {
                // Red and blue change places on the way from RGB to BGR888.
                dst[x * 3] = src[x * 3 + 2];
                dst[x * 3 + 1] = src[x * 3 + 1];
                dst[x * 3 + 2] = src[x * 3];
            }
        }
    }
    return EImgStatus::Ok;
}

// The embedded preview: a JPEG (through our decoder, with the same limits) or a bitmap.
EImgStatus DecodePreview(LibRaw& raw, CImgDecodeContext& context, QImage& pixels) {
    if (EImgStatus s = StatusOf(raw.unpack_thumb()); s != EImgStatus::Ok)
        return s;
    int error = LIBRAW_SUCCESS;
    const ProcessedPtr thumb(raw.dcraw_make_mem_thumb(&error));
    if (!thumb)
        return error == LIBRAW_SUCCESS ? EImgStatus::Corrupt : StatusOf(error);
    if (thumb->type == LIBRAW_IMAGE_BITMAP)
        return FromBitmap(*thumb, context, pixels);
    // The preview keeps the caller's limits but drops the box, a further search for embedded
    // pictures and progress reports. Rotation is off because Decode turns the result afterwards;
    // leaving it on could turn the picture twice.
    SImgDecodeRequest request = context.Request();
    request.minWidth = request.minHeight = 0;
    request.allowEmbedded = false;
    request.autoRotate = false;
    request.progress = nullptr;
    CImgDecodeContext inner(request);
    CImgImage jpeg;
    // Points into the preview's memory without a copy, so thumb has to stay alive until decoding
    // is done.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(thumb->data),
                                                     qsizetype(thumb->data_size));
    if (EImgStatus s = CImgJpegDecoder::Decode(bytes, inner, jpeg); s != EImgStatus::Ok)
        return s;
    // A deep copy, so the result shares nothing with the local image.
    pixels = jpeg.Pixels().copy();
    return EImgStatus::Ok;
}

// Half size when the half image still covers the box.
bool HalfCovers(int width, int height, const SImgDecodeRequest& request) {
    // Without a box there is nothing to cover, and the full size is wanted.
    if (request.minWidth <= 0 && request.minHeight <= 0)
        return false;
    // A side of zero or less is not tested. 6000 x 4000 halves to 3000 x 2000, which covers a box
    // of 2500 x 2000 but not one of 3200 x 2000.
    return (request.minWidth <= 0 || width / 2 >= request.minWidth) &&
           (request.minHeight <= 0 || height / 2 >= request.minHeight);
}

void ApplyOptions(const SImgRawOptions& options, libraw_output_params_t& params) {
    // The camera's white balance wins over the automatic one, and the caller's multipliers count
    // only when both are off.
    params.use_camera_wb = options.cameraWhiteBalance ? 1 : 0;
    params.use_auto_wb = !options.cameraWhiteBalance && options.autoWhiteBalance ? 1 : 0;
    if (!options.cameraWhiteBalance && !options.autoWhiteBalance)
        for (int i = 0; i < 4; ++i)
            params.user_mul[i] = options.multipliers[i];
    // LibRaw's switch is the negative one, so 1 turns brightening off. Linear output turns it off
    // too, since scaling by content would spoil comparable values.
    params.no_auto_bright = options.autoBrightness && !options.linear ? 0 : 1;
    // Power and slope of 1 make the tone curve a straight line.
    if (options.linear)
        params.gamm[0] = params.gamm[1] = 1.0;
    params.med_passes = std::clamp(options.medianPasses, 0, 10);
    params.threshold = std::clamp(options.noiseThreshold, 0.0f, 1000.0f);
}

EImgStatus Develop(LibRaw& raw, CImgDecodeContext& context, int width, int height, QImage& pixels) {
    libraw_output_params_t& params = raw.imgdata.params;
    // The parameters have to be set before dcraw_process, which reads them. Half size makes one
    // pixel from each 2 x 2 group of sensor cells and avoids full interpolation.
    params.half_size = HalfCovers(width, height, context.Request()) ? 1 : 0;
    params.output_bps = params.half_size ? 8 : 16;
    // The default when the request brings no raw options; ApplyOptions overrides it.
    params.use_camera_wb = 1;
    if (context.Request().raw)
        ApplyOptions(*context.Request().raw, params);
    // LibRaw demands this order: unpack the sensor data, process it, then make the image.
    if (EImgStatus s = StatusOf(raw.unpack()); s != EImgStatus::Ok)
        return s;
    if (EImgStatus s = StatusOf(raw.dcraw_process()); s != EImgStatus::Ok)
        return s;
    int error = LIBRAW_SUCCESS;
    const ProcessedPtr image(raw.dcraw_make_mem_image(&error));
    if (!image)
        return error == LIBRAW_SUCCESS ? EImgStatus::Corrupt : StatusOf(error);
    return FromBitmap(*image, context, pixels);
}

} // namespace

EImgStatus CImgRawDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                  CImgImage& out) {
    const auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    const SImgDecodeRequest& request = context.Request();
    // The limit is given in bytes and LibRaw counts in megabytes: 536870912 becomes 512. The lower
    // bound keeps small limits from ending up as zero.
    raw->imgdata.params.max_raw_memory_mb =
        unsigned(std::clamp<int64_t>(request.limits.maxPixelBytes >> 20, 1, INT32_MAX));
    raw->set_progress_handler(OnProgress, &context);
    // Runs before LibRaw parses the bytes, so a file that fails this check never reaches it.
    if (!CImgTiffStructureCheck::ValuesInside(bytes))
        return EImgStatus::Corrupt;
    // LibRaw takes a writable pointer but only reads the buffer.
    if (EImgStatus s = StatusOf(raw->open_buffer(const_cast<char*>(bytes.constData()), size_t(bytes.size())));
        s != EImgStatus::Ok)
        return s;
    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    // LibRaw gives the sizes before turning. With flip 6, a sensor image of 6000 x 4000 is
    // reported as 4000 x 6000.
    const bool sideways = sizes.flip >= 5;
    SImgFileFacts& facts = out.Facts();
    facts.fullWidth = sideways ? sizes.height : sizes.width;
    facts.fullHeight = sideways ? sizes.width : sizes.height;
    facts.libraryFormat = ImgLibraryCode::Raw;
    const libraw_thumbnail_t& preview = raw->imgdata.thumbnail;
    // A preview is listed when its size is known and it has fewer pixels than the full image. The
    // product is taken in 64 bits to avoid overflow.
    if (preview.twidth > 0 && preview.theight > 0 &&
        int64_t(preview.twidth) * preview.theight < int64_t(sizes.width) * sizes.height)
        facts.storedResolutions.push_back(sideways ? QSize(preview.theight, preview.twidth)
                                                   : QSize(preview.twidth, preview.theight));
    // Comes before the facts-only exit, so an image over the limit fails for such requests as
    // well.
    if (EImgStatus s = context.CheckSize(sizes.width, sizes.height, 8); s != EImgStatus::Ok)
        return s;
    if (request.factsOnly)
        return EImgStatus::Ok;
    QImage pixels;
    // Unsupported stands for "no preview wanted" and leads to Develop below.
    EImgStatus status = request.allowEmbedded ? DecodePreview(*raw, context, pixels) : EImgStatus::Unsupported;
    if (status == EImgStatus::Ok) {
        CImgImage preview(std::move(pixels));
        CImgLoader::ApplyOrientation(preview, OrientationOf(sizes.flip));
        pixels = preview.Pixels();
    } else if (status != EImgStatus::Aborted) {
        // Reached when the preview was not wanted or failed for a reason other than an abort. A
        // cancelled load must not start the much slower development.
        status = Develop(*raw, context, sizes.width, sizes.height, pixels);
    }
    if (status != EImgStatus::Ok)
        return status;
    out.SetPixels(std::move(pixels));
    return EImgStatus::Ok;
}
