/*
 * Decodes a PNG held in memory into a QImage by driving libpng. Decode creates libpng's
 * structures, Run does the reading inside one setjmp, and Decode frees the structures whatever the
 * outcome. The order of calls in Run matters: limits come before png_read_info, transformations
 * before png_read_update_info, and rows last. SPngJob carries the read position, palette and
 * pixels between these steps and lives in Decode's frame, so it survives a jump out of libpng.
 */
#include "ImgPngDecoder.h"

#include <png.h>

namespace {

// Rows between two calls of Band. An image of 40 rows reports after rows 16, 32 and 40, since the
// last row counts too.
constexpr int kBandRows = 16;
// Ancillary chunks (ICC profile, texts) are never allowed more than this.
constexpr png_alloc_size_t kMaxChunkBytes = 32 << 20;

struct SPngJob {
    const QByteArray& bytes;
    CImgDecodeContext& context;
    CImgImage& out;
    // Offset of the next byte for libpng. OnRead checks before it advances, so this stays at or
    // below bytes.size().
    qsizetype position = 0;
    QImage pixels;
    QList<QRgb> colors;
    // What Run returns after a libpng error; it keeps this value, so such errors come out as
    // Corrupt.
    EImgStatus status = EImgStatus::Corrupt;
};

void OnRead(png_structp png, png_bytep data, size_t length) {
    auto* job = static_cast<SPngJob*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to the position, which could overflow. With 100
    // bytes and position 90, a request for 11 ends in png_error, which does not return, so the
    // copy below is not reached.
    if (qsizetype(length) > job->bytes.size() - job->position)
        png_error(png, "truncated");
    memcpy(data, job->bytes.constData() + job->position, length);
    job->position += qsizetype(length);
}

// libpng requires that an error handler does not return. This one drops the message and jumps to
// the setjmp in Run.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Works on what png_read_info has gathered, so that call must come first. The pointers libpng
// hands out stay its own and die with the info structure, hence the copies into byte arrays.
void ReadMetadata(png_structp png, png_infop info, SImgFileFacts& facts) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength))
        facts.icc = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileLength));
    png_bytep exif = nullptr;
    png_uint_32 exifLength = 0;
    if (png_get_eXIf_1(png, info, &exifLength, &exif) && exif)
        facts.exif = QByteArray(reinterpret_cast<const char*>(exif), qsizetype(exifLength));
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    // A later text with the same key replaces an earlier one.
    for (int i = 0; i < count; ++i)
        if (qstrcmp(texts[i].key, "XML:com.adobe.xmp") == 0)
            facts.xmp = QByteArray(texts[i].text, qsizetype(texts[i].itxt_length));
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    // Pixels per metre become dots per inch, rounded and capped to 16 bits: 2835 * 0.0254 + 0.5 is
    // 72.5, stored as 72. With an unknown unit the values are just an aspect ratio, and the
    // resolution is left alone.
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
        facts.dpiX = uint16_t(std::min(65535.0, x * 0.0254 + 0.5));
        facts.dpiY = uint16_t(std::min(65535.0, y * 0.0254 + 0.5));
    }
}

// Sets libpng's transformations for the layout the image will be kept in.
// The depth ChooseLayout gives, without setting up the read.
uint8_t HeaderDepth(png_structp png, png_infop info) {
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    // Transparency is tested first, as in ChooseLayout, so a palette image with a tRNS chunk gives
    // 32 and not 8.
    if ((type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS))
        return 32;
    if (type == PNG_COLOR_TYPE_PALETTE)
        return 8;
    if (type == PNG_COLOR_TYPE_GRAY)
        return depth == 16 ? 16 : 8;
    // 48 counts the three colour channels of 16 bits; the filler that RGBX64 adds in memory is
    // left out.
    return depth == 16 ? 48 : 24;
}

QImage::Format ChooseLayout(png_structp png, png_infop info, QList<QRgb>& colors) {
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    // Expanding turns palette and low-depth grey into 8-bit samples and tRNS into alpha. With
    // 16-bit samples cut to 8 and grey spread to three channels, each pixel ends as the bytes B,
    // G, R, A, which is ARGB32 on a little-endian machine.
    if ((type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        return QImage::Format_ARGB32;
    }
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &palette, &n);
        for (int i = 0; i < n; ++i)
            colors.append(qRgb(palette[i].red, palette[i].green, palette[i].blue));
        // Spreads indices of 1, 2 or 4 bits to one byte per pixel, as Indexed8 needs.
        png_set_packing(png);
        return QImage::Format_Indexed8;
    }
    // PNG stores 16-bit samples with the high byte first; QImage wants them in the machine's
    // order. This covers both 16-bit layouts below.
    if (depth == 16)
        png_set_swap(png);
    if (type == PNG_COLOR_TYPE_GRAY) {
        // Scales low depths to the full range, so the 2-bit value 2 becomes 170. Samples of 8 or
        // 16 bits pass unchanged.
        png_set_expand_gray_1_2_4_to_8(png);
        return depth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8;
    }
    if (depth == 16) {
        png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
        return QImage::Format_RGBX64;
    }
    png_set_bgr(png);
    return QImage::Format_BGR888;
}

EImgStatus ReadRows(png_structp png, png_infop info, SPngJob& job) {
    // Gives 7 for an interlaced image and 1 otherwise. It has to be called before
    // png_read_update_info, which fixes the row size.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int height = job.pixels.height();
    // The row size is final only now, with all transformations applied. Without this test
    // png_read_row could write past the end of a scan line.
    if (png_get_rowbytes(png, info) > size_t(job.pixels.bytesPerLine()))
        return EImgStatus::Corrupt;
    // Each pass goes over all rows and adds pixels to what earlier passes left there, so the same
    // scan lines must be handed in again untouched.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            png_read_row(png, job.pixels.scanLine(y), nullptr);
            // Progress runs over all passes: row 16 of the third pass of a 100-row interlaced
            // image reports 216 of 700.
            if ((y + 1) % kBandRows == 0 || y + 1 == height)
                if (!job.context.Band(int64_t(pass) * height + y + 1, int64_t(passes) * height))
                    return EImgStatus::Aborted;
        }
    // Reads the chunks behind the pixels. An error here still makes the whole image Corrupt.
    png_read_end(png, info);
    return EImgStatus::Ok;
}

EImgStatus Run(png_structp png, png_infop info, SPngJob& job) {
    // libpng errors from the calls below land here a second time with a non-zero value. Run's
    // frame is still alive then, because those calls are all made from inside it.
    if (setjmp(png_jmpbuf(png)))
        return job.status;
    png_set_read_fn(png, &job, OnRead);
    // Caps each side by the pixel limit, cut to what libpng's 31-bit sizes can hold. The product
    // of both sides is left to CheckSize.
    const uint32_t side = uint32_t(std::min<int64_t>(job.context.Request().limits.maxPixels, 0x7FFFFFFF));
    png_set_user_limits(png, side, side);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_read_info(png, info);
    SImgFileFacts& facts = job.out.Facts();
    facts.fullWidth = int32_t(png_get_image_width(png, info));
    facts.fullHeight = int32_t(png_get_image_height(png, info));
    facts.libraryFormat = ImgLibraryCode::Png;
    ReadMetadata(png, info, facts);
    // Leaves before CheckSize and Allocate, so facts are given without memory for pixels.
    if (job.context.Request().factsOnly) {
        facts.headerBitsPerPixel = HeaderDepth(png, info);
        return EImgStatus::Ok;
    }
    if (EImgStatus s = job.context.CheckSize(facts.fullWidth, facts.fullHeight, 4); s != EImgStatus::Ok)
        return s;
    const QImage::Format format = ChooseLayout(png, info, job.colors);
    if (EImgStatus s = job.context.Allocate(facts.fullWidth, facts.fullHeight, format, job.pixels);
        s != EImgStatus::Ok)
        return s;
    if (format == QImage::Format_Indexed8)
        job.pixels.setColorTable(job.colors);
    return ReadRows(png, info, job);
}

} // namespace

EImgStatus CImgPngDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                  CImgImage& out) {
    SPngJob job{bytes, context, out, 0, {}, {}, EImgStatus::Corrupt};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return EImgStatus::OutOfMemory;
    png_infop info = png_create_info_struct(png);
    const EImgStatus status = info ? Run(png, info, job) : EImgStatus::OutOfMemory;
    // Reached on success, failure and abort alike. A null info pointer is allowed when its
    // creation failed.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    // Pixels are handed over on success alone; after a failure the facts read so far remain in the
    // output.
    if (status == EImgStatus::Ok)
        out.SetPixels(std::move(job.pixels));
    return status;
}
