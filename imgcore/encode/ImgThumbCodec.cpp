/*
 * Compresses an image to a JPEG in memory with libjpeg, at a quality chosen by a negative factor.
 * Encode prepares the pixels and owns the compressor and the output buffer, while Compress makes
 * the calls that can fail. An error inside Compress jumps back to its setjmp and comes out as
 * false, so the cleanup in Encode runs either way.
 */
#include "ImgThumbCodec.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

struct SEncodeError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void OnError(j_common_ptr cinfo) {
    // libjpeg's own error_exit would end the process. The cast from the base manager holds only
    // while mgr is the first member of SEncodeError.
    longjmp(reinterpret_cast<SEncodeError*>(cinfo->err)->jump, 1);
}

// The pixels in the form libjpeg takes: Grayscale8 for grey images, else BGR888.
QImage Input(const CImgImage& image) {
    const QImage::Format format = image.IsGrey() ? QImage::Format_Grayscale8 : QImage::Format_BGR888;
    const QImage& pixels = image.Pixels();
    return pixels.format() == format ? pixels : pixels.convertToFormat(format);
}

// Runs the compression; no object with a destructor lives in this frame.
bool Compress(j_compress_ptr cinfo, SEncodeError& error, const QImage& pixels, int quality,
              unsigned char** buffer, unsigned long* size) {
    if (setjmp(error.jump))
        return false;
    jpeg_mem_dest(cinfo, buffer, size);
    const bool grey = pixels.format() == QImage::Format_Grayscale8;
    cinfo->image_width = JDIMENSION(pixels.width());
    cinfo->image_height = JDIMENSION(pixels.height());
    cinfo->input_components = grey ? 1 : 3;
    cinfo->in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // The defaults depend on in_color_space and overwrite quality, coding and sampling settings,
    // so this call stands after the one and before the others.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    cinfo->optimize_coding = TRUE;
    cinfo->write_JFIF_header = TRUE;
    // Luma at 2x2 against chroma at 1x1 stores colour at half the width and height (4:2:0); grey
    // has a single component.
    cinfo->comp_info[0].h_samp_factor = cinfo->comp_info[0].v_samp_factor = grey ? 1 : 2;
    for (int c = 1; c < cinfo->num_components; ++c)
        cinfo->comp_info[c].h_samp_factor = cinfo->comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo->next_scanline < cinfo->image_height) {
        auto* row = const_cast<JSAMPROW>(pixels.constScanLine(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

int CImgThumbCodec::QualityOf(int factor) {
    switch (factor) {
    case -1: return 95;
    case -2: return 88;
    case -3: return 80;
    case -4: return 70;
    case -7: return 50;
    case -8: return 35;
    // Zero marks a factor without a quality, such as -5, and Encode turns it into Unsupported.
    default: return 0;
    }
}

EImgStatus CImgThumbCodec::Encode(const CImgImage& image, int factor, QByteArray& out) {
    const int quality = QualityOf(factor);
    if (quality == 0 || image.IsNull())
        return EImgStatus::Unsupported;
    const QImage pixels = Input(image);
    if (pixels.isNull())
        return EImgStatus::OutOfMemory;
    jpeg_compress_struct cinfo {};
    SEncodeError error {};
    cinfo.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnError;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = Compress(&cinfo, error, pixels, quality, &buffer, &size);
    jpeg_destroy_compress(&cinfo);
    // Copies the bytes, as the buffer came from libjpeg's malloc and is freed next; on failure out
    // is left alone.
    if (ok)
        out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    free(buffer);
    return ok ? EImgStatus::Ok : EImgStatus::OutOfMemory;
}
