/*
 * Compresses grey or BGR rows with libjpeg, whose output passes through a 64 KB buffer to the
 * encode context. Encode sets up the error handler, the destination and the row source, and Run
 * makes the libjpeg calls in the order the library demands. Errors, failed writes and stops all
 * leave through Fail, which stores a status and jumps back to the setjmp in Run. Encode then
 * destroys the compressor on every path.
 */
#include "ImgJpegEncoder.h"

#include "ImgPhotoshopResources.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace {

constexpr JDIMENSION kMaxSide = 65500;
// A marker's 16-bit length counts its own two bytes, so 65535 - 2 are left for data.
constexpr size_t kMaxMarkerData = 65533;
constexpr int kIptcResource = 0x0404;
constexpr size_t kOutputBytes = 64 * 1024;

// mgr must stay the first member: libjpeg knows only its address, and Fail casts that back to the
// whole struct. SJpegOutput relies on the same layout.
struct SJpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    EImgStatus status;
};

struct SJpegOutput {
    jpeg_destination_mgr mgr;
    CImgEncodeContext* context;
    JOCTET buffer[kOutputBytes];
};

// Never returns. It may be called only while Run is active, since the jump target lies in that
// frame.
[[noreturn]] void Fail(j_common_ptr cinfo, EImgStatus status) {
    auto* error = reinterpret_cast<SJpegError*>(cinfo->err);
    error->status = status;
    longjmp(error->jump, 1);
}

// Whatever error libjpeg raises itself ends as OutOfMemory; failed writes and stops bring their
// own status.
void OnError(j_common_ptr cinfo) { Fail(cinfo, EImgStatus::OutOfMemory); }

void InitOutput(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<SJpegOutput*>(cinfo->dest);
    out->mgr.next_output_byte = out->buffer;
    out->mgr.free_in_buffer = kOutputBytes;
}

boolean EmptyOutput(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<SJpegOutput*>(cinfo->dest);
    // libjpeg wants the whole buffer written here, whatever free_in_buffer says at this moment.
    if (!out->context->Write(out->buffer, kOutputBytes))
        Fail(reinterpret_cast<j_common_ptr>(cinfo), EImgStatus::WriteFailed);
    InitOutput(cinfo);
    return TRUE;
}

// Called from jpeg_finish_compress. Only the used part goes out: with 60000 bytes free, that is
// 5536. After a stop it is not called, and the rest is dropped.
void TermOutput(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<SJpegOutput*>(cinfo->dest);
    if (!out->context->Write(out->buffer, kOutputBytes - out->mgr.free_in_buffer))
        Fail(reinterpret_cast<j_common_ptr>(cinfo), EImgStatus::WriteFailed);
}

// A block goes into one marker or not at all: a split EXIF or XMP block is no longer
// what readers look for.
void WriteMarker(j_compress_ptr cinfo, int marker, const QByteArray& head, const QByteArray& body) {
    // The limit covers head and body together, so behind its 6-byte head an EXIF block may have
    // 65527 bytes.
    if (body.isEmpty() || size_t(head.size() + body.size()) > kMaxMarkerData)
        return;
    const QByteArray data = head + body;
    jpeg_write_marker(cinfo, marker, reinterpret_cast<const JOCTET*>(data.constData()),
                      unsigned(data.size()));
}

void WriteMetadata(j_compress_ptr cinfo, const CImgEncodeContext& context) {
    // The lengths are given outright because the heads contain zero bytes, at which a plain C
    // string would end.
    WriteMarker(cinfo, JPEG_APP0 + 1, QByteArray("Exif\0\0", 6), context.Exif());
    WriteMarker(cinfo, JPEG_APP0 + 1, QByteArray("http://ns.adobe.com/xap/1.0/", 29), context.Xmp());
    // libjpeg spreads a profile over as many markers as it needs, so the limit of one marker does
    // not apply.
    if (!context.Icc().isEmpty())
        jpeg_write_icc_profile(cinfo, reinterpret_cast<const JOCTET*>(context.Icc().constData()),
                               unsigned(context.Icc().size()));
    if (!context.Iptc().isEmpty())
        WriteMarker(cinfo, JPEG_APP0 + 13, QByteArray("Photoshop 3.0\0", 14),
                    CImgPhotoshopResources::Resource(kIptcResource, context.Iptc()));
}

void Configure(j_compress_ptr cinfo, const CImgImage& image, const CImgEncodeContext& context) {
    const bool grey = image.BitsPerPixel() == 8;
    cinfo->image_width = JDIMENSION(image.Width());
    cinfo->image_height = JDIMENSION(image.Height());
    cinfo->input_components = grey ? 1 : 3;
    cinfo->in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // The defaults depend on in_color_space and reset the other parameters, so this stands after
    // the input description and before every setting below.
    jpeg_set_defaults(cinfo);
    const int quality = std::clamp(context.Request().quality, 1, 100);
    jpeg_set_quality(cinfo, quality, TRUE);
    cinfo->optimize_coding = TRUE;
    // A luma factor of 2 against chroma's 1 halves the colour resolution both ways: quality 89
    // does so, 90 does not. Grey has a single component and stays at 1.
    const int luma = grey || quality >= 90 ? 1 : 2;
    cinfo->comp_info[0].h_samp_factor = cinfo->comp_info[0].v_samp_factor = luma;
    if (context.FormatCode() == ImgLibraryCode::JpegProgressive)
        jpeg_simple_progression(cinfo);
    // JFIF goes in front of EXIF too: it holds the resolution the image was read with,
    // which the EXIF block may lack.
    const SImgFileFacts& facts = image.Facts();
    if (facts.dpiX > 0 && facts.dpiY > 0) {
        cinfo->density_unit = 1;
        cinfo->X_density = facts.dpiX;
        cinfo->Y_density = facts.dpiY;
    }
}

// The rows libjpeg takes; grey palette images go out through their colour table.
struct SJpegRows {
    const QImage& pixels;
    bool indexed;
    std::array<uchar, 256> greyOf{};
    std::vector<uchar> row;

    explicit SJpegRows(const QImage& image)
        : pixels(image), indexed(image.format() == QImage::Format_Indexed8),
          row(indexed ? size_t(image.width()) : 0) {
        // Takes admits only grey images at 8 bits, so red stands for all three channels. Indexes
        // beyond the table map to 0.
        const QList<QRgb> table = image.colorTable();
        for (qsizetype i = 0; i < table.size() && i < 256; ++i)
            greyOf[size_t(i)] = uchar(qRed(table[i]));
    }

    // The result is valid until the next call when it is the shared row buffer. The cast only
    // meets libjpeg's signature; input rows are not written to.
    JSAMPROW Row(int y) {
        if (!indexed)
            return const_cast<JSAMPROW>(pixels.constScanLine(y));
        const uchar* indexes = pixels.constScanLine(y);
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = greyOf[indexes[x]];
        return row.data();
    }
};

// Runs the compression; nothing with a destructor is made in this frame after setjmp.
EImgStatus Run(j_compress_ptr cinfo, SJpegError& error, SJpegOutput& output,
               const CImgImage& image, CImgEncodeContext& context, SJpegRows& rows) {
    // Reached a second time through Fail. The row buffer and the output live in Encode's frame, so
    // the jump does not pass over their destructors.
    if (setjmp(error.jump))
        return error.status;
    jpeg_create_compress(cinfo);
    // Set after the create call, which clears the struct except for err.
    cinfo->dest = &output.mgr;
    Configure(cinfo, image, context);
    jpeg_start_compress(cinfo, TRUE);
    // Markers are accepted only between the start of compression and the first row.
    WriteMetadata(cinfo, context);
    const int height = image.Height();
    while (cinfo->next_scanline < cinfo->image_height) {
        const int y = int(cinfo->next_scanline);
        JSAMPROW row = rows.Row(y);
        jpeg_write_scanlines(cinfo, &row, 1);
        if ((y + 1) % kImgEncodeBandRows == 0 && !context.Band(y + 1, height))
            Fail(reinterpret_cast<j_common_ptr>(cinfo), context.StopStatus());
    }
    // With optimised Huffman tables the coded image is written here, after the last row, so a
    // write can still fail at this point.
    jpeg_finish_compress(cinfo);
    return EImgStatus::Ok;
}

} // namespace

bool CImgJpegEncoder::Takes(const CImgImage& image) {
    const int bpp = image.BitsPerPixel();
    return bpp == 24 || (bpp == 8 && image.IsGrey());
}

EImgStatus CImgJpegEncoder::Encode(const CImgImage& image, CImgEncodeContext& context) {
    if (EImgStatus s = CImgEncodeContext::CheckSize(image, kMaxSide, 3, INT64_MAX); s != EImgStatus::Ok)
        return s;
    // Zeroed so that the destroy call below also works when creation itself failed.
    jpeg_compress_struct cinfo {};
    SJpegError error {};
    cinfo.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnError;
    auto output = std::make_unique<SJpegOutput>();
    output->mgr.init_destination = InitOutput;
    output->mgr.empty_output_buffer = EmptyOutput;
    output->mgr.term_destination = TermOutput;
    output->context = &context;
    SJpegRows rows(image.Pixels());
    const EImgStatus status = Run(&cinfo, error, *output, image, context, rows);
    jpeg_destroy_compress(&cinfo);
    return status;
}
