/*
 * Decodes a JPEG in memory through libjpeg, at a reduced scale when a smaller image will do.
 * DecodeJpeg owns the library's structures and the job's buffers, and Run makes the fallible
 * decoding calls under one setjmp, to which the callbacks jump back on an error or an abort. When
 * an embedded thumbnail may stand in, Run stops after the header and passes its bytes up; Decode
 * then decodes those, and returns to the main image if they fail.
 */
#include "ImgJpegDecoder.h"

#include "ImgCmyk.h"
#include "ImgExifBlock.h"
#include "ImgJpegSegments.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <vector>

namespace {

// A progressive file of more scans than this is taken as hostile: each scan costs a
// pass over the whole coefficient buffer.
constexpr int kMaxScans = 500;
// Also the height of the CMYK buffer and the number of rows between two calls of Band, so it sets
// how soon an abort is noticed while rows are read.
constexpr int kBandRows = 16;

// The manager must stay the first member: libjpeg knows only its address, and the callbacks cast
// that address back to the whole struct.
struct SJpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    EImgStatus status;
    bool truncated;
};

// The manager comes first here for the same reason, as OnProgress casts it back.
struct SJpegProgress {
    jpeg_progress_mgr mgr;
    SJpegError* error;
    CImgDecodeContext* context;
};

// Everything with a destructor lives here, in the caller's frame, out of longjmp's way.
struct SJpegJob {
    const QByteArray& bytes;
    CImgDecodeContext& context;
    CImgImage& out;
    QImage pixels;
    std::vector<uint8_t> cmykRows;
    CImgCmyk cmyk;
    QByteArray embedded;  // an EXIF thumbnail that stands in for the image
};

// Leaves the status in the error struct, because longjmp carries only an int, and lands in Run. It
// may be called only while Run is still active, since its frame holds the jump target.
[[noreturn]] void Fail(j_common_ptr cinfo, EImgStatus status) {
    auto* error = reinterpret_cast<SJpegError*>(cinfo->err);
    error->status = status;
    longjmp(error->jump, 1);
}

void OnError(j_common_ptr cinfo) { Fail(cinfo, EImgStatus::Corrupt); }

// Takes the place of the library's own handler, so other warnings and trace messages are dropped.
// Decoding goes on after an early end; Run looks at the flag once the last row is out.
void OnMessage(j_common_ptr cinfo, int level) {
    // Data that ends early is filled with grey by the library; the image is damaged.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<SJpegError*>(cinfo->err)->truncated = true;
}

// For a progressive file jpeg_start_decompress reads all scans in a single call, before ReadRows
// gets to its first band. This callback is what lets an abort or the scan limit stop that work.
void OnProgress(j_common_ptr cinfo) {
    auto* progress = reinterpret_cast<SJpegProgress*>(cinfo->progress);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        Fail(cinfo, EImgStatus::Corrupt);
    if (progress->context->AbortRequested())
        Fail(cinfo, EImgStatus::Aborted);
}

// Resolution from the JFIF segment; metadata, when wanted, from the segments themselves.
// A turn reads the EXIF orientation, so without metadata the EXIF block is still kept for it.
void ReadMetadata(j_decompress_ptr cinfo, const QByteArray& bytes, const SImgDecodeRequest& request,
                  SImgFileFacts& facts) {
    if (request.metadata) {
        CImgJpegSegments::ReadMetadata(bytes, facts);
    } else if (request.autoRotate) {
        // Read into a scratch object, so that the XMP, IPTC and ICC blocks nobody asked for do not
        // reach the caller's facts.
        SImgFileFacts blocks;
        CImgJpegSegments::ReadMetadata(bytes, blocks);
        facts.exif = std::move(blocks.exif);
    }
    if (cinfo->saw_JFIF_marker && cinfo->X_density > 0 && cinfo->Y_density > 0) {
        // Unit 1 is dots per inch and unit 2 dots per centimetre: 118 per centimetre gives 299.72,
        // rounded to 300. With any other unit the two numbers are only an aspect ratio, and the
        // result is 0.
        const double perInch = cinfo->density_unit == 1 ? 1.0 : cinfo->density_unit == 2 ? 2.54 : 0;
        facts.dpiX = uint16_t(cinfo->X_density * perInch + 0.5);
        facts.dpiY = uint16_t(cinfo->Y_density * perInch + 0.5);
    }
}

// Fills the image in bands: 40 output rows are read as 16, 16 and 8. Needs a started decompressor
// and pixels allocated at its output size.
EImgStatus ReadRows(j_decompress_ptr cinfo, SJpegJob& job) {
    const bool cmyk = cinfo->out_color_space == JCS_CMYK;
    const size_t cmykStride = size_t(cinfo->output_width) * 4;
    // CMYK rows have four bytes per pixel and the image rows three, so they cannot be decoded in
    // place and go through this buffer.
    if (cmyk)
        job.cmykRows.resize(cmykStride * kBandRows);
    JSAMPROW rows[kBandRows];
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION first = cinfo->output_scanline;
        const int band = int(std::min<JDIMENSION>(kBandRows, cinfo->output_height - first));
        for (int i = 0; i < band; ++i)
            rows[i] = cmyk ? job.cmykRows.data() + cmykStride * size_t(i)
                           : job.pixels.scanLine(int(first) + i);
        JDIMENSION done = 0;
        // The library may return fewer rows than asked for, so the call is repeated from the first
        // row still missing until the band is full.
        while (done < JDIMENSION(band))
            done += jpeg_read_scanlines(cinfo, rows + done, JDIMENSION(band) - done);
        if (cmyk)
            for (int i = 0; i < band; ++i)
                job.cmyk.ToBgr(rows[i], job.pixels.scanLine(int(first) + i), int(cinfo->output_width));
        if (!job.context.Band(cinfo->output_scanline, cinfo->output_height))
            return EImgStatus::Aborted;
    }
    return EImgStatus::Ok;
}

EImgStatus Run(j_decompress_ptr cinfo, SJpegError& error, SJpegJob& job) {
    // Control comes back here after a jump. Only error.status is read then: it lives in
    // DecodeJpeg's frame and keeps its value, while locals of this function changed since setjmp
    // could not be relied on.
    if (setjmp(error.jump))
        return error.status;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(job.bytes.constData()),
                 static_cast<unsigned long>(job.bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    SImgFileFacts& facts = job.out.Facts();
    // Has to follow jpeg_read_header, which sets the JFIF fields it reads.
    ReadMetadata(cinfo, job.bytes, job.context.Request(), facts);
    facts.fullWidth = int32_t(cinfo->image_width);
    facts.fullHeight = int32_t(cinfo->image_height);
    facts.libraryFormat = cinfo->progressive_mode ? ImgLibraryCode::JpegProgressive
                                                  : ImgLibraryCode::JpegBaseline;
    if (job.context.Request().factsOnly) {
        // CMYK is turned into 24-bit colour on load, as every other colour model.
        facts.headerBitsPerPixel = cinfo->jpeg_color_space == JCS_GRAYSCALE ? 8 : 24;
        return EImgStatus::Ok;
    }
    if (EImgStatus s = job.context.CheckSize(cinfo->image_width, cinfo->image_height, 3);
        s != EImgStatus::Ok)
        return s;
    const SImgDecodeRequest& request = job.context.Request();
    // Ends before decompression starts, with the size facts still those of the main image.
    // DecodeJpeg sees the bytes in job.embedded and sets no pixels.
    if (request.allowEmbedded) {
        job.embedded = CImgExifBlock(facts.exif).Thumbnail();
        if (!job.embedded.isEmpty())
            return EImgStatus::Ok;
    }
    // Scale and output colour space must be set after the header is read and before the output
    // size is calculated, as both that size and the row layout depend on them.
    cinfo->scale_num = unsigned(CImgJpegDecoder::ScaleNumerator(
        int(cinfo->image_width), int(cinfo->image_height), request.minWidth, request.minHeight));
    cinfo->scale_denom = 8;
    QImage::Format format = QImage::Format_BGR888;
    // libjpeg does not convert CMYK to RGB itself. Both four-channel models are therefore read as
    // CMYK and turned into BGR by job.cmyk, which has to be set up before ReadRows.
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
        cinfo->out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo->out_color_space = JCS_CMYK;
        if (!job.cmyk.Init(facts.icc, cinfo->saw_Adobe_marker))
            return EImgStatus::OutOfMemory;
        break;
    default:
        // libjpeg-turbo fills the fourth byte with 255.
        cinfo->out_color_space = request.opaqueArgb ? JCS_EXT_BGRA : JCS_EXT_BGR;
        format = request.opaqueArgb ? QImage::Format_ARGB32 : QImage::Format_BGR888;
        break;
    }
    // Gives the scaled size before decompression starts, so the image can be allocated and refused
    // first: 4000 x 3000 at 1/8 becomes 500 x 375.
    jpeg_calc_output_dimensions(cinfo);
    if (EImgStatus s = job.context.Allocate(int(cinfo->output_width), int(cinfo->output_height),
                                            format, job.pixels);
        s != EImgStatus::Ok)
        return s;
    jpeg_start_decompress(cinfo);
    if (EImgStatus s = ReadRows(cinfo, job); s != EImgStatus::Ok)
        return s;
    // Called only when all rows have been read, as the library treats an earlier call as an error.
    // It reads on to the end marker and can still set the truncated flag, so the flag is tested
    // afterwards.
    jpeg_finish_decompress(cinfo);
    return error.truncated ? EImgStatus::Corrupt : EImgStatus::Ok;
}

} // namespace

// One covered side is enough, because an image fitted into the box touches it with one side first.
// 1000 x 800 for a 300 x 300 box gives 125 x 100, 250 x 200, then 375 x 300, so 3 is returned.
// Sides round up as in libjpeg; with no limits set the result is 8, full size.
int CImgJpegDecoder::ScaleNumerator(int width, int height, int minWidth, int minHeight) {
    for (int m = 1; m < 8; ++m) {
        const int64_t w = (int64_t(width) * m + 7) / 8;
        const int64_t h = (int64_t(height) * m + 7) / 8;
        if ((minWidth > 0 && w >= minWidth) || (minHeight > 0 && h >= minHeight))
            return m;
    }
    return 8;
}

namespace {

EImgStatus DecodeJpeg(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out,
                      QByteArray& embedded) {
    jpeg_decompress_struct cinfo {};
    SJpegError error {};
    error.status = EImgStatus::Corrupt;
    cinfo.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnError;
    error.mgr.emit_message = OnMessage;
    SJpegProgress progress {};
    progress.mgr.progress_monitor = OnProgress;
    progress.error = &error;
    progress.context = &context;
    SJpegJob job{bytes, context, out, {}, {}, {}, {}};
    jpeg_create_decompress(&cinfo);
    // Set only now because jpeg_create_decompress clears the struct, apart from the error manager.
    cinfo.progress = &progress.mgr;
    const EImgStatus status = Run(&cinfo, error, job);
    // Reached on every status, also after a jump or an abort halfway, so Run itself never has to
    // release the library's memory.
    jpeg_destroy_decompress(&cinfo);
    embedded = std::move(job.embedded);
    if (status == EImgStatus::Ok && embedded.isEmpty())
        out.SetPixels(std::move(job.pixels));
    return status;
}

} // namespace

EImgStatus CImgJpegDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                   CImgImage& out) {
    QByteArray embedded;
    const EImgStatus status = DecodeJpeg(bytes, context, out, embedded);
    if (status != EImgStatus::Ok || embedded.isEmpty() || DecodeEmbedded(embedded, context, out))
        return status;
    // The thumbnail did not decode. A new context without allowEmbedded makes the second pass go
    // on to the main image and not stop at the same thumbnail again.
    SImgDecodeRequest request = context.Request();
    request.allowEmbedded = false;
    CImgDecodeContext full(request);
    return DecodeJpeg(bytes, full, out, embedded);
}

bool CImgJpegDecoder::DecodeEmbedded(const QByteArray& embedded, const CImgDecodeContext& context,
                                     CImgImage& out) {
    SImgDecodeRequest request = context.Request();
    request.allowEmbedded = false;
    // No box means scale 8/8, and without the progress callback the small decode does not report
    // as if it were the main one.
    request.minWidth = request.minHeight = 0;
    request.progress = nullptr;
    CImgDecodeContext inner(request);
    CImgImage thumb;
    QByteArray none;
    if (DecodeJpeg(embedded, inner, thumb, none) != EImgStatus::Ok)
        return false;
    // Only the pixels are taken, so the facts of the main file stay in place.
    out.SetPixels(thumb.Pixels());
    return true;
}
