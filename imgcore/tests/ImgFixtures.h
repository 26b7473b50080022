/*
 * Builds JPEG and PNG files and EXIF blocks in memory, so no sample file has to be read from disk.
 * Pattern supplies pixels, MakeJpeg encodes an image with whatever metadata its options hold, and
 * MakePng computes its own samples row by row. MakeExif and MakeExifDates return bare TIFF
 * structures, which fit SJpegOptions::exif because MakeJpeg adds the APP1 prefix itself. The
 * functions share no state.
 */
#pragma once

// Image files made by the libraries' own encoders for the tests, small and
// deterministic.

#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace fixtures {

// A colour gradient with a distinct value in every pixel of small images.
inline QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The uchar casts wrap each channel at 256. Pixel (2, 1) gets R 15, G 35 and B 9.
            row[x * 3] = uchar(x * 7 + y);
            row[x * 3 + 1] = uchar(y * 5 + 30);
            row[x * 3 + 2] = uchar((x ^ y) * 3);
        }
    }
    return image;
}

struct SJpegOptions {
    int quality = 90;
    bool progressive = false;
    bool grey = false;
    QByteArray exif;  // TIFF structure, written as APP1 "Exif\0\0"
    QByteArray icc;
    QByteArray xmp;   // written as APP1 with the XMP namespace
    QByteArray iptc;  // IPTC-IIM datasets, written as resource 0x0404 of APP13
};

// Encodes an RGB888 image (or its grey version) as JPEG.
inline QByteArray MakeJpeg(const QImage& source, const SJpegOptions& options = {}) {
    const QImage image = source.convertToFormat(options.grey ? QImage::Format_Grayscale8
                                                             : QImage::Format_RGB888);
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr error {};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = options.grey ? 1 : 3;
    cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the quality and
    // the scan layout, so the two settings below have to come after this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg accepts markers only between jpeg_start_compress and the first scanline, so all
    // metadata is written here. One marker holds at most 65533 bytes, prefix included; on a longer
    // one the standard error handler ends the process.
    if (!options.exif.isEmpty()) {
        const QByteArray app1 = QByteArray("Exif\0\0", 6) + options.exif;
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.constData()),
                          unsigned(app1.size()));
    }
    if (!options.xmp.isEmpty()) {
        const QByteArray app1 = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + options.xmp;
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.constData()),
                          unsigned(app1.size()));
    }
    if (!options.iptc.isEmpty()) {
        // The explicit length keeps the embedded zero bytes: 14 for the identifier, 4 for the
        // signature, 2 for the resource number and 2 for an empty, padded name.
        QByteArray app13("Photoshop 3.0\0" "8BIM\x04\x04\0\0", 22);
        const uint32_t size = uint32_t(options.iptc.size());
        // The size is big-endian, unlike the EXIF blocks below: 300 is written as 00 00 01 2C.
        for (int shift = 24; shift >= 0; shift -= 8)
            app13.append(char(size >> shift));
        app13.append(options.iptc);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 13, reinterpret_cast<const JOCTET*>(app13.constData()),
                          unsigned(app13.size()));
    }
    // A profile may be larger than one marker, so the library splits it over several APP2 markers.
    if (!options.icc.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(options.icc.constData()),
                               unsigned(options.icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uchar*>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // buffer and size are final only after jpeg_finish_compress, because the library may have
    // moved to a larger block while encoding. The block comes from malloc and belongs to the
    // caller, so it is copied and then freed.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    free(buffer);
    return out;
}

// A little-endian EXIF block: IFD0 with the orientation, IFD1 with a JPEG thumbnail.
inline QByteArray MakeExif(int orientation, const QByteArray& thumbnail = {}) {
    QByteArray out("II*\0", 4);
    auto u16 = [&out](int v) { char b[2]; qToLittleEndian(uint16_t(v), b); out.append(b, 2); };
    auto u32 = [&out](uint32_t v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    u32(8);
    u16(1);
    // A 16-bit value fills the first two bytes of the four-byte value field; the zero after it
    // pads the rest.
    u16(0x0112); u16(3); u32(1); u16(orientation); u16(0);
    // IFD1 directly follows IFD0: 8 header bytes, a 2-byte count, one 12-byte entry and the 4-byte
    // link make 26. Without a thumbnail the link is 0, which ends the chain.
    const uint32_t ifd1 = thumbnail.isEmpty() ? 0 : 8 + 2 + 12 + 4;
    u32(ifd1);
    if (!thumbnail.isEmpty()) {
        // The thumbnail follows the two entries of IFD1, at 26 + 2 + 24 + 4 = 56. Adding an entry
        // changes this sum and the count below.
        const uint32_t data = ifd1 + 2 + 2 * 12 + 4;
        u16(2);
        u16(0x0201); u16(4); u32(1); u32(data);
        u16(0x0202); u16(4); u32(1); u32(uint32_t(thumbnail.size()));
        u32(0);
        out.append(thumbnail);
    }
    return out;
}

// A little-endian EXIF block with dates as ASCII fields: DateTime in IFD0, DateTimeOriginal
// and DateTimeDigitized in the EXIF IFD; an empty text leaves its field out.
inline QByteArray MakeExifDates(const QByteArray& dateTime, const QByteArray& original,
                                const QByteArray& digitized = {}) {
    struct SField {
        uint16_t tag;
        QByteArray text;
    };
    std::vector<SField> main, exif;
    if (!dateTime.isEmpty())
        main.push_back({0x0132, dateTime});
    if (!original.isEmpty())
        exif.push_back({0x9003, original});
    if (!digitized.isEmpty())
        exif.push_back({0x9004, digitized});
    const auto ifdSize = [](size_t entries) { return uint32_t(2 + 12 * entries + 4); };
    const uint32_t mainAt = 8;
    // All offsets are fixed before anything is written, so these sums must match the entries
    // emitted later. With one date in each IFD, IFD0 has two entries (the date and the link), the
    // EXIF IFD starts at 8 + 30 = 38 and the texts start at 38 + 18 = 56.
    const uint32_t exifAt = mainAt + ifdSize(main.size() + (exif.empty() ? 0 : 1));
    uint32_t dataAt = exifAt + (exif.empty() ? 0 : ifdSize(exif.size()));
    QByteArray out("II*\0", 4), data;
    auto u16 = [&out](uint32_t v) { char b[2]; qToLittleEndian(uint16_t(v), b); out.append(b, 2); };
    auto u32 = [&out](uint32_t v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto entries = [&](const std::vector<SField>& fields) {
        for (const SField& field : fields) {
            // The stored count includes the terminating zero, so a 19-character date counts 20.
            const QByteArray text = field.text + '\0';
            u16(field.tag); u16(2); u32(uint32_t(text.size()));
            // TIFF keeps values of up to four bytes in the entry itself; longer ones go to the
            // data area, and the entry holds their offset.
            if (text.size() <= 4) {
                out.append(text.leftJustified(4, '\0'));
            } else {
                // data keeps growing across both calls of entries, so texts of the EXIF IFD land
                // after those of IFD0.
                u32(dataAt + uint32_t(data.size()));
                data.append(text);
            }
        }
    };
    u32(mainAt);
    u16(uint32_t(main.size() + (exif.empty() ? 0 : 1)));
    entries(main);
    if (!exif.empty()) {
        // The link to the EXIF IFD comes after DateTime because TIFF wants the tags of an IFD in
        // ascending order.
        u16(0x8769); u16(4); u32(1); u32(exifAt);
    }
    u32(0);
    if (!exif.empty()) {
        u16(uint32_t(exif.size()));
        entries(exif);
        u32(0);
    }
    return out + data;
}

// libpng calls this for each piece of output; the io pointer is the QByteArray that MakePng
// registered.
inline void PngWrite(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data),
                                                         qsizetype(length));
}

// A PNG of the colour type and depth whose samples come from a simple formula; palette
// images get a palette of `paletteSize` greenish colours, `transparent` adds a tRNS.
inline QByteArray MakePng(int width, int height, int colorType, int depth, bool interlaced = false,
                          bool transparent = false, int paletteSize = 16) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngWrite, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(static_cast<size_t>(paletteSize));
    for (int i = 0; i < paletteSize; ++i)
        palette[size_t(i)] = png_color{png_byte(i * 9), png_byte(200 - i), png_byte(i * 3)};
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), paletteSize);
    // Palette images use the alpha array, which makes entry 0 fully transparent. Grey and RGB
    // images use the zeroed key instead, which makes black transparent.
    png_byte alpha[1] = {0};
    png_color_16 key {};
    if (transparent)
        png_set_tRNS(png, info, alpha, 1, &key);
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // Rounded up to whole bytes: 3 samples of 2 bits are 6 bits and take 1 byte.
    const size_t rowBytes = (size_t(width) * size_t(channels) * size_t(depth) + 7) / 8;
    std::vector<png_byte> row(rowBytes);
    // Palette samples are indices, so they stay below paletteSize even where the depth could hold
    // more.
    const int maxSample = colorType == PNG_COLOR_TYPE_PALETTE ? paletteSize - 1 : (1 << depth) - 1;
    const int passes = png_set_interlace_handling(png);
    // Adam7 takes seven passes, and each one is given every full row; libpng picks the pixels that
    // belong to the pass. Without interlacing there is one pass.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            // Depths below 8 are OR-ed into the row, so bits of the previous row have to be
            // cleared.
            std::fill(row.begin(), row.end(), png_byte(0));
            for (int i = 0; i < width * channels; ++i) {
                const int v = (i * 37 + y * 11) % (maxSample + 1);
                if (depth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    row[size_t(i) * 2] = png_byte(v >> 8);
                    row[size_t(i) * 2 + 1] = png_byte(v);
                } else if (depth == 8) {
                    row[size_t(i)] = png_byte(v);
                } else {
                    // Small samples are packed from the high bits down. At depth 2, sample 1
                    // starts at bit 2 and is shifted left by 4, so the value 3 becomes 0x30.
                    const int bit = i * depth;
                    row[size_t(bit / 8)] |= png_byte(v << (8 - depth - bit % 8));
                }
            }
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace fixtures
