/*
 * Encodes an image of any supported depth through libpng, which writes into the encode context.
 * LayoutOf picks the file's depth and colour type, and SetTransforms tells libpng how the rows in
 * memory differ from that. An SPngJob travels as the write callback's pointer and carries the
 * status out of the library. Errors jump back to the setjmp in Run, and Encode then frees the
 * libpng structs on both outcomes.
 */
#include "ImgPngEncoder.h"

#include <png.h>
#include <vector>

namespace {

constexpr int64_t kMaxSide = 0x7FFFFFFF;

struct SPngJob {
    const CImgImage& image;
    CImgEncodeContext& context;
    // The status reported when libpng itself raises the error. Code that stops the job for another
    // reason must set its own before calling png_error.
    EImgStatus status = EImgStatus::OutOfMemory;
};

void OnWrite(png_structp png, png_bytep data, size_t length) {
    auto* job = static_cast<SPngJob*>(png_get_io_ptr(png));
    if (!job->context.Write(data, length)) {
        job->status = EImgStatus::WriteFailed;
        png_error(png, "write failed");
    }
}

// Has to exist although it does nothing: given a null flush function, libpng would use its
// default, which treats the job pointer as a FILE.
void OnFlush(png_structp) {}
// libpng does not allow its error handler to return, so it jumps; the text is dropped.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct SPngLayout {
    int depth;
    int colorType;
};

SPngLayout LayoutOf(const QImage& pixels) {
    switch (pixels.format()) {
    case QImage::Format_Grayscale8: return {8, PNG_COLOR_TYPE_GRAY};
    case QImage::Format_Indexed8: return {8, PNG_COLOR_TYPE_PALETTE};
    case QImage::Format_Grayscale16: return {16, PNG_COLOR_TYPE_GRAY};
    case QImage::Format_ARGB32: return {8, PNG_COLOR_TYPE_RGB_ALPHA};
    // The fourth sample of each pixel in memory is not part of this colour type.
    case QImage::Format_RGBX64: return {16, PNG_COLOR_TYPE_RGB};
    default: return {8, PNG_COLOR_TYPE_RGB};
    }
}

// libpng's transformations from the core's layouts: blue first in 8-bit colour, the
// filler of RGBX64 dropped, 16-bit samples from little-endian memory.
void SetTransforms(png_structp png, const QImage& pixels) {
    switch (pixels.format()) {
    case QImage::Format_BGR888:
    case QImage::Format_ARGB32:
        png_set_bgr(png);
        break;
    case QImage::Format_RGBX64:
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        png_set_swap(png);
        break;
    case QImage::Format_Grayscale16:
        png_set_swap(png);
        break;
    default:
        break;
    }
}

void SetMetadata(png_structp png, png_infop info, const SPngJob& job,
                 std::vector<png_color>& palette) {
    const QImage& pixels = job.image.Pixels();
    // The vector comes from Encode, with room for 256 entries, so it lies outside the frames an
    // error jumps over.
    if (pixels.format() == QImage::Format_Indexed8) {
        for (QRgb c : pixels.colorTable())
            palette.push_back(png_color{png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
        png_set_PLTE(png, info, palette.data(), int(std::min<size_t>(palette.size(), 256)));
    }
    const SImgFileFacts& facts = job.image.Facts();
    // Pixels per metre, rounded to nearest: 300 dpi becomes 11811. Unless both values are known,
    // no resolution is written.
    if (facts.dpiX > 0 && facts.dpiY > 0)
        png_set_pHYs(png, info, png_uint_32(facts.dpiX / 0.0254 + 0.5),
                     png_uint_32(facts.dpiY / 0.0254 + 0.5), PNG_RESOLUTION_METER);
    const CImgEncodeContext& context = job.context;
    if (!context.Icc().isEmpty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(context.Icc().constData()),
                     png_uint_32(context.Icc().size()));
    if (!context.Exif().isEmpty())
        png_set_eXIf_1(png, info, png_uint_32(context.Exif().size()),
                       reinterpret_cast<png_bytep>(const_cast<char*>(context.Exif().constData())));
    if (!context.Xmp().isEmpty()) {
        png_text text {};
        text.compression = PNG_ITXT_COMPRESSION_NONE;
        text.key = const_cast<char*>("XML:com.adobe.xmp");
        // libpng measures this text up to its first zero byte, which QByteArray supplies after its
        // data.
        text.text = const_cast<char*>(context.Xmp().constData());
        text.itxt_length = size_t(context.Xmp().size());
        text.lang = const_cast<char*>("");
        text.lang_key = const_cast<char*>("");
        png_set_text(png, info, &text, 1);
    }
}

EImgStatus Run(png_structp png, png_infop info, SPngJob& job, std::vector<png_color>& palette) {
    // Every libpng call that can fail must come after this line, since an error before it would
    // have nowhere to jump.
    if (setjmp(png_jmpbuf(png)))
        return job.status;
    png_set_write_fn(png, &job, OnWrite, OnFlush);
    // The read-side default limits of a million pixels per side would refuse wide images.
    png_set_user_limits(png, png_uint_32(kMaxSide), png_uint_32(kMaxSide));
    const QImage& pixels = job.image.Pixels();
    const SPngLayout layout = LayoutOf(pixels);
    const bool interlaced = job.context.FormatCode() == ImgLibraryCode::PngInterlaced;
    png_set_IHDR(png, info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), layout.depth,
                 layout.colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    SetMetadata(png, info, job, palette);
    png_write_info(png, info);
    // Must follow png_write_info, which stores the colour type and depth. png_set_filler chooses
    // the channel count by the one, and png_set_swap acts only if the other is 16.
    SetTransforms(png, pixels);
    // Returns 7 for Adam7 and 1 otherwise. Each pass is given all full rows, and libpng picks the
    // pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    const int height = pixels.height();
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            png_write_row(png, pixels.constScanLine(y));
            // Progress counts rows over all passes: with 100 rows interlaced, row 31 of pass 2
            // reports 232 of 700. The 64-bit product keeps tall images from overflowing.
            if ((y + 1) % kImgEncodeBandRows == 0 &&
                !job.context.Band(int64_t(pass) * height + y + 1, int64_t(passes) * height)) {
                // Stored before png_error, which does not come back here: Run returns this status
                // from its setjmp branch.
                job.status = job.context.StopStatus();
                png_error(png, "stopped");
            }
        }
    png_write_end(png, info);
    return EImgStatus::Ok;
}

} // namespace

// Any depth the image reports will do; 0 is refused.
bool CImgPngEncoder::Takes(const CImgImage& image) { return image.BitsPerPixel() != 0; }

EImgStatus CImgPngEncoder::Encode(const CImgImage& image, CImgEncodeContext& context) {
    if (EImgStatus s = CImgEncodeContext::CheckSize(image, kMaxSide, 1, INT64_MAX); s != EImgStatus::Ok)
        return s;
    SPngJob job{image, context};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return EImgStatus::OutOfMemory;
    png_infop info = png_create_info_struct(png);
    std::vector<png_color> palette;
    palette.reserve(256);
    // Without an info struct, Run is skipped, and the write struct still has to be destroyed
    // below.
    const EImgStatus status = info ? Run(png, info, job, palette) : EImgStatus::OutOfMemory;
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return status;
}
