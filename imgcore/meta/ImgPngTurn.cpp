/*
 * Decodes a PNG with libpng into one tight pixel buffer, moves whole pixels to their new places,
 * encodes the result and then merges that image data with the original file's other chunks. One
 * header travels through these steps: reading fills it, turning swaps its sides on a quarter turn,
 * and writing takes its row length from it, so the order is fixed. A libpng error jumps back into
 * the function that was reading or writing, which then returns false.
 */
#include "ImgPngTurn.h"

#include "ImgPngChunks.h"

#include <png.h>
#include <vector>

namespace {

// Depth and colour type stay those of the file even while lower depths are held unpacked, so the
// writer can restore them.
struct SHeader {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    std::vector<png_color> palette;
};

// Refers to the caller's bytes without copying them, so they must outlive the read.
struct SReadJob {
    const QByteArray& bytes;
    qsizetype position = 0;
};

void OnRead(png_structp png, png_bytep data, size_t length) {
    auto* job = static_cast<SReadJob*>(png_get_io_ptr(png));
    // Comparing with what remains keeps the position within the bytes; png_error does not return,
    // so the copy below is never reached on a short file.
    if (qsizetype(length) > job->bytes.size() - job->position)
        png_error(png, "truncated");
    memcpy(data, job->bytes.constData() + job->position, length);
    job->position += qsizetype(length);
}

void OnWrite(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data),
                                                          qsizetype(length));
}

void OnFlush(png_structp) {}
// libpng requires that an error handler does not return; the jump lands at the setjmp of ReadRows
// or WriteRows.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Bytes of one pixel as it is held: lower depths are unpacked to one byte.
int PixelBytes(const SHeader& h) {
    // Palette and plain grey pixels both fall to one channel: 16-bit RGBA takes 4 x 2 = 8 bytes, a
    // 4-bit palette pixel 1.
    const int channels = h.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : h.colorType == PNG_COLOR_TYPE_RGB     ? 3
                         : h.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    return channels * (h.depth == 16 ? 2 : 1);
}

// The rows of the file, top-down, `rowBytes` each; false for a damaged file.
bool ReadRows(const QByteArray& bytes, const SImgLimits& limits, SHeader& h,
              std::vector<uint8_t>& pixels, EImgStatus& status) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    SReadJob job{bytes};
    std::vector<png_bytep> rows;
    bool ok = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_set_read_fn(png, &job, OnRead);
        // A wrong checksum ends the read for ancillary chunks too, where libpng would by default
        // warn and drop the chunk.
        png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
        png_read_info(png, info);
        png_get_IHDR(png, info, &h.width, &h.height, &h.depth, &h.colorType, &h.interlace,
                     nullptr, nullptr);
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &palette, &count))
            h.palette.assign(palette, palette + count);
        const int64_t size = int64_t(h.width) * h.height * PixelBytes(h);
        // Stands if the limits refuse the image, before any pixel memory is taken; once they pass,
        // the status returns to Corrupt for errors in the rows.
        status = EImgStatus::TooLarge;
        if (int64_t(h.width) * h.height <= limits.maxPixels && size <= limits.maxPixelBytes) {
            status = EImgStatus::Corrupt;
            // Transformations must be requested before png_read_update_info, which puts them into
            // effect.
            if (h.depth < 8)
                png_set_packing(png);
            png_set_interlace_handling(png);
            png_read_update_info(png, info);
            pixels.resize(size_t(size));
            const size_t rowBytes = size_t(h.width) * PixelBytes(h);
            // The pointers are taken after the resize, which may move the buffer. All rows must be
            // present at once because an interlaced image is filled in several passes.
            for (png_uint_32 y = 0; y < h.height; ++y)
                rows.push_back(pixels.data() + y * rowBytes);
            png_read_image(png, rows.data());
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// For a 3 x 2 image and kind 1, the top left pixel goes to ox = 2 - 1 - 0 = 1, oy = 0, the top
// right of an image 2 wide. Any kind outside 1 to 4 flips.
std::vector<uint8_t> TurnPixels(const std::vector<uint8_t>& in, SHeader& h, int kind) {
    const size_t px = size_t(PixelBytes(h));
    const size_t w = h.width, ht = h.height;
    std::vector<uint8_t> out(in.size());
    const bool quarter = kind == 1 || kind == 3;
    const size_t outW = quarter ? ht : w;
    for (size_t y = 0; y < ht; ++y) {
        const uint8_t* row = in.data() + y * w * px;
        for (size_t x = 0; x < w; ++x) {
            size_t ox = 0, oy = 0;
            switch (kind) {
            case 1: ox = ht - 1 - y; oy = x; break;
            case 2: ox = w - 1 - x; oy = ht - 1 - y; break;
            case 3: ox = y; oy = w - 1 - x; break;
            case 4: ox = w - 1 - x; oy = y; break;
            default: ox = x; oy = ht - 1 - y; break;
            }
            memcpy(out.data() + (oy * outW + ox) * px, row + x * px, px);
        }
    }
    // Swapped only after the loop, so that the header describes the returned buffer when WriteRows
    // computes its rows.
    if (quarter)
        std::swap(h.width, h.height);
    return out;
}

bool WriteRows(const SHeader& h, std::vector<uint8_t>& pixels, QByteArray& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows;
    const size_t rowBytes = size_t(h.width) * PixelBytes(h);
    for (png_uint_32 y = 0; y < h.height; ++y)
        rows.push_back(pixels.data() + y * rowBytes);
    bool ok = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_set_write_fn(png, &out, OnWrite, OnFlush);
        png_set_IHDR(png, info, h.width, h.height, h.depth, h.colorType, h.interlace,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The palette has to be set before png_write_info, which writes it ahead of the image
        // data.
        if (!h.palette.empty())
            png_set_PLTE(png, info, h.palette.data(), int(h.palette.size()));
        png_write_info(png, info);
        // Packs the one-byte samples back to the file's depth; it comes after png_write_info
        // because libpng's writer learns the depth there.
        if (h.depth < 8)
            png_set_packing(png);
        png_set_interlace_handling(png);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

} // namespace

EImgStatus CImgPngTurn::Turn(const QByteArray& png, int kind, const SImgLimits& limits,
                             QByteArray& out) {
    // The other frames of an animated PNG lie in chunks of their own, which this path would carry
    // over unturned.
    if (CImgPngChunks::Has(png, "acTL"))
        return EImgStatus::Unsupported;
    SHeader h;
    std::vector<uint8_t> pixels;
    EImgStatus status = EImgStatus::Corrupt;
    if (!ReadRows(png, limits, h, pixels, status))
        return status;
    pixels = TurnPixels(pixels, h, kind);
    QByteArray encoded;
    // The encoded file supplies only the header and image data; the quarter-turn test must match
    // the one in TurnPixels so that pHYs follows the swapped sides.
    if (!WriteRows(h, pixels, encoded) ||
        !CImgPngChunks::WithImageOf(png, encoded, kind == 1 || kind == 3, out))
        return EImgStatus::Corrupt;
    return EImgStatus::Ok;
}
