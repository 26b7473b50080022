/*
 * Builds a TIFF in memory with libtiff and hands the finished bytes to the context in one write.
 * The EXIF directories are written first, then the image's fields, its rows and its own directory.
 * LayoutOf decides samples, bits and photometric for both the fields and the row buffer, so the
 * tags and the data agree. Each row is converted into a scratch buffer by CmykRow or FileRow
 * before libtiff gets it.
 */
#include "ImgTiffEncoder.h"

#include "ImgChannels.h"
#include "ImgTiffExifTags.h"
#include "ImgTiffMemory.h"

#include <vector>

namespace {

// Classic TIFF offsets are 32-bit; the pixels alone must leave room for the rest.
constexpr int64_t kMaxPixelBytes = int64_t(0xF0000000);
// The highest offset 32 bits can hold, given to the memory target as its limit.
constexpr int64_t kMaxFileBytes = int64_t(0xFFFFFFFF);

uint16_t CompressionOf(int32_t code) {
    switch (code) {
    case ImgLibraryCode::TiffRle: return COMPRESSION_PACKBITS;
    case ImgLibraryCode::TiffLzw: return COMPRESSION_LZW;
    case ImgLibraryCode::TiffZip: return COMPRESSION_ADOBE_DEFLATE;
    default: return COMPRESSION_NONE;
    }
}

struct STiffLayout {
    uint16_t samples;
    uint16_t bits;
    uint16_t photometric;
};

// CMYK is asked for colour pixels of 8 bits a sample only.
bool WritesCmyk(const QImage& pixels, bool cmyk) {
    // The other formats ignore the request: grey, palette and 48-bit images keep their own layout.
    return cmyk && (pixels.format() == QImage::Format_BGR888 || pixels.format() == QImage::Format_ARGB32);
}

STiffLayout LayoutOf(const QImage& pixels, bool cmyk) {
    if (WritesCmyk(pixels, cmyk))
        return {4, 8, PHOTOMETRIC_SEPARATED};
    switch (pixels.format()) {
    case QImage::Format_Grayscale8: return {1, 8, PHOTOMETRIC_MINISBLACK};
    case QImage::Format_Indexed8: return {1, 8, PHOTOMETRIC_PALETTE};
    case QImage::Format_Grayscale16: return {1, 16, PHOTOMETRIC_MINISBLACK};
    case QImage::Format_ARGB32: return {4, 8, PHOTOMETRIC_RGB};
    case QImage::Format_RGBX64: return {3, 16, PHOTOMETRIC_RGB};
    // With the formats above handled, this is the layout for BGR888.
    default: return {3, 8, PHOTOMETRIC_RGB};
    }
}

void SetBlob(TIFF* tif, ttag_t tag, const QByteArray& bytes) {
    // An empty block leaves its tag out of the file.
    if (!bytes.isEmpty())
        TIFFSetField(tif, tag, uint32_t(bytes.size()), bytes.constData());
}

void SetFields(TIFF* tif, const CImgImage& image, const CImgEncodeContext& context,
               std::vector<uint16_t>& colorMap) {
    const QImage& pixels = image.Pixels();
    const STiffLayout layout = LayoutOf(pixels, context.Request().cmyk);
    const uint16_t compression = CompressionOf(context.FormatCode());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(pixels.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(pixels.height()));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Must come before the predictor below: libtiff knows that tag only once the LZW or Deflate
    // codec is set.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    // CMYK and RGB with alpha both have four samples, so the photometric is tested first;
    // otherwise black would be declared as alpha.
    if (layout.photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    else if (layout.samples == 4) {
        // Unassociated, because the colours of Format_ARGB32 are not multiplied by their alpha.
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // Differences between neighbours compress better than the samples of photographs;
    // palette indexes have no such order.
    if ((compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE) &&
        layout.photometric != PHOTOMETRIC_PALETTE)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        const QList<QRgb> table = pixels.colorTable();
        colorMap.assign(768, 0);
        for (qsizetype i = 0; i < table.size() && i < 256; ++i) {
            // TIFF colour maps are 16-bit; the factor 257 maps 0 to 0 and 255 to 65535, the full
            // range. Unused entries stay 0.
            colorMap[size_t(i)] = uint16_t(qRed(table[i]) * 257);
            colorMap[size_t(256 + i)] = uint16_t(qGreen(table[i]) * 257);
            colorMap[size_t(512 + i)] = uint16_t(qBlue(table[i]) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, colorMap.data(), colorMap.data() + 256,
                     colorMap.data() + 512);
    }
    // The default is worked out from the size of a row, so width, samples and bits have to be set
    // by now.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    const SImgFileFacts& facts = image.Facts();
    // Without a resolution for both axes, none of the three tags is written.
    if (facts.dpiX > 0 && facts.dpiY > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(facts.dpiX));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(facts.dpiY));
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    SetBlob(tif, TIFFTAG_ICCPROFILE, context.Icc());
    SetBlob(tif, TIFFTAG_XMLPACKET, context.Xmp());
    SetBlob(tif, TIFFTAG_RICHTIFFIPTC, context.Iptc());
}

// One row of inks: the alpha of 32-bit pixels has no place among them.
void CmykRow(const QImage& pixels, int y, std::vector<uchar>& bgr, std::vector<uchar>& row) {
    const uchar* in = pixels.constScanLine(y);
    const int width = pixels.width();
    if (pixels.format() == QImage::Format_ARGB32) {
        // On a little-endian machine an ARGB32 pixel lies in memory as blue, green, red, alpha, so
        // its first three bytes are already in BGR order.
        for (int x = 0; x < width; ++x)
            memcpy(&bgr[size_t(x) * 3], in + size_t(x) * 4, 3);
        in = bgr.data();
    }
    CImgChannels::BgrToCmyk(in, row.data(), width);
}

// One row in the file's sample order: red first, the filler of RGBX64 dropped.
void FileRow(const QImage& pixels, int y, std::vector<uchar>& row) {
    const uchar* in = pixels.constScanLine(y);
    const int width = pixels.width();
    switch (pixels.format()) {
    case QImage::Format_BGR888:
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 3] = in[x * 3 + 2];
            row[size_t(x) * 3 + 1] = in[x * 3 + 1];
            row[size_t(x) * 3 + 2] = in[x * 3];
        }
        break;
    case QImage::Format_ARGB32:
        for (int x = 0; x < width; ++x) {
            const QRgb c = reinterpret_cast<const QRgb*>(in)[x];
            uchar* p = &row[size_t(x) * 4];
            p[0] = uchar(qRed(c)), p[1] = uchar(qGreen(c)), p[2] = uchar(qBlue(c)), p[3] = uchar(qAlpha(c));
        }
        break;
    case QImage::Format_RGBX64:
        // Each pixel is four 16-bit samples, 8 bytes; the first 6 are red, green and blue.
        for (int x = 0; x < width; ++x)
            memcpy(&row[size_t(x) * 6], in + size_t(x) * 8, 6);
        break;
    default:
        // Grey and palette rows already have the file's layout. The count is the row's size
        // without the padding of the scan line.
        memcpy(row.data(), in, row.size());
        break;
    }
}

EImgStatus WriteRows(TIFF* tif, const QImage& pixels, CImgEncodeContext& context) {
    const bool cmyk = WritesCmyk(pixels, context.Request().cmyk);
    // The narrowed flag gives the same layout as the raw request does in SetFields, because
    // WritesCmyk is applied to the same pixels again.
    const STiffLayout layout = LayoutOf(pixels, cmyk);
    // 100 pixels of 48 bits take 100 * 3 * 16 / 8 = 600 bytes. libtiff's predictor changes the row
    // it is given in place, so it must get this copy and not the image's own scan line.
    std::vector<uchar> row(size_t(pixels.width()) * layout.samples * layout.bits / 8);
    // Needed only as a stopover for 32-bit pixels on their way to CMYK.
    std::vector<uchar> bgr(cmyk ? size_t(pixels.width()) * 3 : 0);
    const int height = pixels.height();
    for (int y = 0; y < height; ++y) {
        if (cmyk)
            CmykRow(pixels, y, bgr, row);
        else
            FileRow(pixels, y, row);
        if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0)
            return EImgStatus::WriteFailed;
        if ((y + 1) % kImgEncodeBandRows == 0 && !context.Band(y + 1, height))
            return context.StopStatus();
    }
    return EImgStatus::Ok;
}

} // namespace

// Depth alone does not rule out an image here, as LayoutOf has a layout for grey, palette, colour,
// alpha and 48-bit pixels.
bool CImgTiffEncoder::Takes(const CImgImage& image) { return image.BitsPerPixel() != 0; }

EImgStatus CImgTiffEncoder::Encode(const CImgImage& image, CImgEncodeContext& context) {
    const int bytesPerPixel = std::max(1, image.BitsPerPixel() / 8);
    if (EImgStatus s = CImgEncodeContext::CheckSize(image, 0xFFFFFFF, bytesPerPixel, kMaxPixelBytes);
        s != EImgStatus::Ok)
        return s;
    CImgTiffMemory target(kMaxFileBytes);
    {
        // The handle lives only in this block, so it is gone before the finished bytes are taken
        // from target below.
        const ImgTiffPtr tif = target.Open(0);
        if (!tif)
            return EImgStatus::OutOfMemory;
        // The EXIF directories go first, so the image's directory can point to them.
        CImgTiffExifTags exif(context.Exif());
        if (!context.Exif().isEmpty() && !exif.WriteDirectories(tif.get()))
            return EImgStatus::WriteFailed;
        std::vector<uint16_t> colorMap;
        // Has to follow WriteDirectories, which leaves libtiff on a fresh directory after writing
        // its own; fields set earlier would be lost.
        SetFields(tif.get(), image, context, colorMap);
        // Links the EXIF and GPS directories by the offsets WriteDirectories stored; an offset of
        // 0 gives no link.
        exif.SetImageTags(tif.get());
        if (EImgStatus s = WriteRows(tif.get(), image.Pixels(), context); s != EImgStatus::Ok)
            return s;
        if (!TIFFWriteDirectory(tif.get()))
            return EImgStatus::WriteFailed;
    }
    // Nothing reaches the context before this point, so a failure or a stop on the way leaves no
    // partial output.
    return context.Write(target.Made()) ? EImgStatus::Ok : EImgStatus::WriteFailed;
}
