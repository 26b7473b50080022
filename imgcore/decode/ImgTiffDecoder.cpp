/*
 * Decodes one page of a TIFF, or a reduced copy of that page, into a QImage. Decode opens the
 * bytes, lists the directories, picks one for the requested box and passes it to ReadDirectory.
 * That fills in the facts and then uses ReadDirect for the layouts LayoutOf recognises and
 * ReadRgba for the others. The helpers read from the handle's current directory, so
 * TIFFSetDirectory must have selected the right one before they run. The decode context checks
 * sizes, allocates the image and can stop the work after a band.
 */
#include "ImgTiffDecoder.h"

#include "ImgBoxReducer.h"
#include "ImgCmyk.h"
#include "ImgMetadataFile.h"
#include "ImgTiffMemory.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <tiffio.h>
#include <vector>

namespace {

constexpr int kFallbackBandRows = 64;

// TIFFGetFieldDefaulted writes through an untyped variable argument, so T must be exactly the type
// libtiff stores for the tag: uint16_t for compression, uint32_t for the width. A wrong type
// compiles but corrupts the value or the stack. The fallback serves tags that are absent and have
// no default in libtiff.
template <typename T>
T Field(TIFF* tif, ttag_t tag, T fallback) {
    T value = fallback;
    return TIFFGetFieldDefaulted(tif, tag, &value) ? value : fallback;
}

struct SDirectory {
    tdir_t index;
    uint32_t width;
    uint32_t height;
    // Of a reduced copy: the page it follows in the chain, whose image it reduces.
    size_t page = 0;
};

// Pages and reduced copies; a directory that cannot be read ends the list. A reduced copy
// before the first page belongs to none and is never chosen.
void ListDirectories(TIFF* tif, std::vector<SDirectory>& pages, std::vector<SDirectory>& reduced) {
    // Expects the handle at the first directory and leaves it further down the chain. The index
    // counts pages and copies alike, as TIFFSetDirectory does: for page, copy, copy, page the
    // pages get indices 0 and 3, and both copies get page 0.
    for (tdir_t i = 0;; ++i) {
        SDirectory d{i, Field<uint32_t>(tif, TIFFTAG_IMAGEWIDTH, 0),
                     Field<uint32_t>(tif, TIFFTAG_IMAGELENGTH, 0)};
        if (!(Field<uint32_t>(tif, TIFFTAG_SUBFILETYPE, 0) & FILETYPE_REDUCEDIMAGE)) {
            pages.push_back(d);
        } else if (!pages.empty()) {
            d.page = pages.size() - 1;
            reduced.push_back(d);
        }
        if (!TIFFReadDirectory(tif))
            return;
    }
}

// The reduced copies of one page smaller than the page, largest first.
std::vector<SDirectory> ReductionsOf(size_t page, const std::vector<SDirectory>& pages,
                                     const std::vector<SDirectory>& reduced) {
    std::vector<SDirectory> own;
    // Widened to 64 bits before multiplying, since 100000 x 100000 does not fit in 32.
    const uint64_t area = uint64_t(pages[page].width) * pages[page].height;
    for (const SDirectory& d : reduced)
        if (d.page == page && uint64_t(d.width) * d.height < area && d.width > 0 && d.height > 0)
            own.push_back(d);
    std::stable_sort(own.begin(), own.end(), [](const SDirectory& a, const SDirectory& b) {
        return uint64_t(a.width) * a.height > uint64_t(b.width) * b.height;
    });
    return own;
}

// The smallest reduced copy of the page that covers the box.
tdir_t ChooseForBox(const SDirectory& page, const std::vector<SDirectory>& reduced, int minWidth,
                    int minHeight) {
    // The page itself is the answer until a covering copy with a smaller area turns up. For a 200
    // x 200 box, a 4000 x 3000 page with copies of 1000 x 750 and 250 x 188 yields the 1000 x 750
    // one, as 188 rows are too few. A side of 0 or less sets no demand, and with neither side set
    // the page is read in full.
    tdir_t chosen = page.index;
    uint64_t area = uint64_t(page.width) * page.height;
    if (minWidth <= 0 && minHeight <= 0)
        return chosen;
    for (const SDirectory& d : reduced) {
        const bool covers = (minWidth <= 0 || d.width >= uint32_t(minWidth)) &&
                            (minHeight <= 0 || d.height >= uint32_t(minHeight));
        if (covers && uint64_t(d.width) * d.height < area) {
            chosen = d.index;
            area = uint64_t(d.width) * d.height;
        }
    }
    return chosen;
}

int32_t LibraryCode(int compression) {
    switch (compression) {
    case COMPRESSION_NONE: return ImgLibraryCode::TiffNone;
    case COMPRESSION_LZW: return ImgLibraryCode::TiffLzw;
    case COMPRESSION_PACKBITS: return ImgLibraryCode::TiffRle;
    case COMPRESSION_DEFLATE: case COMPRESSION_ADOBE_DEFLATE: return ImgLibraryCode::TiffZip;
    default: return ImgLibraryCode::TiffOther;
    }
}

// For tags that libtiff returns as a count and a pointer. The memory belongs to the handle and
// lasts no longer than the current directory, so the bytes are copied. A missing tag gives an
// empty array.
QByteArray Blob(TIFF* tif, ttag_t tag) {
    uint32_t count = 0;
    void* data = nullptr;
    if (!TIFFGetField(tif, tag, &count, &data) || !data)
        return {};
    return QByteArray(static_cast<const char*>(data), qsizetype(count));
}

// Must run while the chosen directory is current. ReadDirect later uses the ICC profile stored
// here for CMYK.
void ReadFacts(TIFF* tif, SImgFileFacts& facts) {
    facts.icc = Blob(tif, TIFFTAG_ICCPROFILE);
    facts.xmp = Blob(tif, TIFFTAG_XMLPACKET);
    facts.iptc = Blob(tif, TIFFTAG_RICHTIFFIPTC);
    float x = 0, y = 0;
    const int unit = Field<uint16_t>(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // Without a unit, or with one of the two resolutions missing, the dpi fields keep their
    // earlier values.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) &&
        unit != RESUNIT_NONE) {
        // Dots per centimetre become dots per inch: 118 x 2.54 = 299.72, which the added 0.5
        // rounds to 300. The clamp keeps the result within 16 bits.
        const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        facts.dpiX = uint16_t(std::clamp(x * perInch + 0.5, 0.0, 65535.0));
        facts.dpiY = uint16_t(std::clamp(y * perInch + 0.5, 0.0, 65535.0));
    }
    facts.libraryFormat = LibraryCode(Field<uint16_t>(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE));
    const uint16_t orientation = Field<uint16_t>(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Values outside 1 to 8 are treated as top-left, meaning no turn.
    facts.pixelOrientation = uint8_t(orientation >= 1 && orientation <= 8 ? orientation : ORIENTATION_TOPLEFT);
}

// The layout of one directory as the direct path reads it.
struct STiffLayout {
    uint32_t width = 0, height = 0;
    int spp = 1, bps = 8, photometric = PHOTOMETRIC_MINISBLACK;
    bool alpha = false;       // a fourth RGB sample holds alpha
    bool associated = false;  // that alpha is premultiplied
    QImage::Format format = QImage::Format_Invalid;  // Invalid: only RGBA conversion reads it
};

// Chooses the image format, which also chooses the path: Format_Invalid sends the directory to
// ReadRgba. The alpha flags are set before the early return because ReadRgba uses them as well.
STiffLayout LayoutOf(TIFF* tif) {
    STiffLayout l;
    l.width = Field<uint32_t>(tif, TIFFTAG_IMAGEWIDTH, 0);
    l.height = Field<uint32_t>(tif, TIFFTAG_IMAGELENGTH, 0);
    l.spp = Field<uint16_t>(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    l.bps = Field<uint16_t>(tif, TIFFTAG_BITSPERSAMPLE, 1);
    l.photometric = Field<uint16_t>(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    // Only the first extra sample is considered, the one right after the colours; an unspecified
    // kind does not count as alpha.
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra) {
        l.alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
        l.associated = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    // The direct path needs interleaved, unsigned samples of 8 or 16 bits. Separate planes, 1- or
    // 4-bit samples and floating point fail here and leave the format invalid.
    const bool direct = Field<uint16_t>(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == PLANARCONFIG_CONTIG &&
                        (l.bps == 8 || l.bps == 16) &&
                        Field<uint16_t>(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) == SAMPLEFORMAT_UINT;
    if (!direct)
        return l;
    const bool deep = l.bps == 16;
    switch (l.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        l.format = deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8;
        break;
    case PHOTOMETRIC_RGB:
        // More samples than the format holds are fine, since the converter steps by spp and
        // ignores the rest.
        if (l.spp >= 3) {
            const bool alpha = l.alpha && l.spp >= 4;
            l.format = deep ? (alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64)
                            : (alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
        }
        break;
    case PHOTOMETRIC_SEPARATED:
        // Separated images with inks other than CMYK stay invalid, because ToBgr is given cyan,
        // magenta, yellow and black.
        if (l.spp >= 4 && Field<uint16_t>(tif, TIFFTAG_INKSET, INKSET_CMYK) == INKSET_CMYK)
            l.format = QImage::Format_BGR888;
        break;
    case PHOTOMETRIC_PALETTE:
        if (!deep)
            l.format = QImage::Format_Indexed8;
        break;
    default:
        break;
    }
    return l;
}

// One decoded row of samples into the image's layout.
class CTiffRowConverter {
public:
    // Keeps a reference to the layout, which must outlive the converter. The CMYK converter and
    // its row buffer are set up for separated images alone; for the others Ready stays true.
    CTiffRowConverter(const STiffLayout& l, const QByteArray& icc) : m_l(l) {
        if (l.photometric == PHOTOMETRIC_SEPARATED) {
            m_cmykRow.resize(size_t(l.width) * 4);
            m_ready = m_cmyk.Init(icc, false);
        }
    }
    bool Ready() const { return m_ready; }

    // The source holds width x spp samples, 16-bit ones in machine byte order as libtiff delivers
    // them. The destination must have room for one row of m_l.format.
    void Convert(const uchar* src, uchar* dst) {
        const auto* s16 = reinterpret_cast<const uint16_t*>(src);
        const int spp = m_l.spp;
        const bool deep = m_l.bps == 16;
        const bool invert = m_l.photometric == PHOTOMETRIC_MINISWHITE;
        for (uint32_t x = 0; x < m_l.width; ++x) {
            const size_t i = size_t(x) * size_t(spp);
            switch (m_l.format) {
            case QImage::Format_Grayscale16:
                // Min-is-white stores white as 0, so the complement makes it 0xFFFF; the 8-bit
                // case below does the same with 255.
                reinterpret_cast<uint16_t*>(dst)[x] = invert ? uint16_t(~s16[i]) : s16[i];
                break;
            case QImage::Format_Grayscale8:
            case QImage::Format_Indexed8:
                dst[x] = invert ? uchar(~src[i]) : src[i];
                break;
            case QImage::Format_RGBX64:
                for (int c = 0; c < 3; ++c)
                    reinterpret_cast<uint16_t*>(dst)[x * 4 + c] = s16[i + size_t(c)];
                // RGBX64 still has a fourth word, which Qt expects to be fully opaque.
                reinterpret_cast<uint16_t*>(dst)[x * 4 + 3] = 0xFFFF;
                break;
            case QImage::Format_RGBA64:
                Straight64(s16 + i, reinterpret_cast<uint16_t*>(dst) + size_t(x) * 4);
                break;
            case QImage::Format_ARGB32:
                reinterpret_cast<QRgb*>(dst)[x] = Straight(src[i], src[i + 1], src[i + 2], src[i + 3]);
                break;
            case QImage::Format_BGR888:
                if (m_l.photometric == PHOTOMETRIC_SEPARATED) {
                    // CMYK samples are collected here and converted after the loop in one call for
                    // the row. Of 16-bit samples the high byte is kept: 0xABCD becomes 0xAB.
                    for (int c = 0; c < 4; ++c)
                        m_cmykRow[size_t(x) * 4 + size_t(c)] = deep ? uchar(s16[i + size_t(c)] >> 8) : src[i + size_t(c)];
                } else {
                    // The file stores red first and BGR888 blue first, hence the index 2 - c.
                    for (int c = 0; c < 3; ++c)
                        dst[x * 3 + 2 - c] = deep ? uchar(s16[i + size_t(c)] >> 8) : src[i + size_t(c)];
                }
                break;
            default:
                break;
            }
        }
        if (m_l.photometric == PHOTOMETRIC_SEPARATED)
            m_cmyk.ToBgr(m_cmykRow.data(), dst, int(m_l.width));
    }

private:
    // Divides premultiplied colours by alpha: red 64 at alpha 128 becomes 64 * 255 / 128 = 127.
    // Alpha 0 is left out to avoid dividing by zero, and 255 needs no change. The clamp catches
    // colours larger than their alpha, which would otherwise spill into the neighbouring channel
    // of the QRgb.
    QRgb Straight(int r, int g, int b, int a) const {
        if (m_l.associated && a > 0 && a < 255) {
            r = std::min(255, r * 255 / a);
            g = std::min(255, g * 255 / a);
            b = std::min(255, b * 255 / a);
        }
        return qRgba(r, g, b, a);
    }

    // Red, green, blue and alpha of 16 bits each, with premultiplied colours made straight.
    void Straight64(const uint16_t* src, uint16_t* dst) const {
        const uint32_t a = src[3];
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = src[c];
            // Rounds to nearest: 0x4000 at alpha 0x8000 becomes 0x8000. The largest sum, 0xFFFF *
            // 0xFFFF plus half of alpha, still fits in 32 bits, so no wider type is needed.
            dst[c] = m_l.associated && a > 0 && a < 0xFFFF ? uint16_t(std::min<uint32_t>(0xFFFF, (v * 0xFFFF + a / 2) / a))
                                                           : uint16_t(v);
        }
        dst[3] = uint16_t(a);
    }

    const STiffLayout& m_l;
    std::vector<uchar> m_cmykRow;
    CImgCmyk m_cmyk;
    bool m_ready = true;
};

// Strips or rows of tiles as bands of whole rows; with a factor above 1 each row goes
// through the box reducer instead of into the image.
EImgStatus ReadDirect(TIFF* tif, const STiffLayout& l, const QByteArray& icc, int factor,
                      CImgDecodeContext& context, QImage& pixels) {
    CTiffRowConverter converter(l, icc);
    if (!converter.Ready())
        return EImgStatus::OutOfMemory;
    // The length of a full image row, for tiled files too, so strips and tiles can share the band
    // buffer.
    const tmsize_t rowBytes = TIFFScanlineSize(tif);
    const bool tiled = TIFFIsTiled(tif);
    const uint32_t tileWidth = tiled ? Field<uint32_t>(tif, TIFFTAG_TILEWIDTH, 0) : l.width;
    // Capped at the height because a file may declare more rows per strip than it has, up to the
    // tag's default of 2^32 - 1; the band buffer would otherwise be sized by that number.
    const uint32_t bandRows = std::min(l.height, tiled ? Field<uint32_t>(tif, TIFFTAG_TILELENGTH, 0)
                                                       : Field<uint32_t>(tif, TIFFTAG_ROWSPERSTRIP, l.height));
    const tmsize_t blockBytes = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
    const int64_t pixelBytes = int64_t(l.spp) * (l.bps / 8);
    // These sizes come from the file and drive the allocations and loops below. A zero band height
    // or tile width would keep the loops from advancing, and a short row would let the converter
    // read beyond its samples.
    if (rowBytes < int64_t(l.width) * pixelBytes || bandRows == 0 || tileWidth == 0 || blockBytes <= 0 ||
        blockBytes > context.Request().limits.maxPixelBytes)
        return EImgStatus::Corrupt;
    std::vector<uchar> band(size_t(rowBytes) * bandRows);
    std::vector<uchar> block(tiled ? size_t(blockBytes) : 0);
    std::optional<CImgBoxReducer> reducer;
    // With a factor above 1, pixels already has the reduced size, so rows must not be written to
    // it by their full-size index.
    if (factor > 1)
        reducer.emplace(int(l.width), int(l.height), factor, pixels);
    for (uint32_t y = 0; y < l.height; y += bandRows) {
        // The last band may be shorter: 100 rows in strips of 64 give bands of 64 and 36.
        const uint32_t rows = std::min(bandRows, l.height - y);
        if (!tiled && TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y, 0), band.data(), tmsize_t(band.size())) < 0)
            return EImgStatus::Corrupt;
        for (uint32_t x = 0; tiled && x < l.width; x += tileWidth) {
            if (TIFFReadTile(tif, block.data(), x, y, 0, 0) < 0)
                return EImgStatus::Corrupt;
            // Tiles at the right edge are stored at full width, but only the part inside the image
            // is copied. In a 300-pixel row with 128-pixel tiles, the third tile starts at 256 and
            // supplies 44 pixels.
            const size_t span = size_t(std::min(tileWidth, l.width - x) * pixelBytes);
            for (uint32_t r = 0; r < rows; ++r)
                memcpy(band.data() + size_t(r) * size_t(rowBytes) + size_t(x * pixelBytes),
                       block.data() + size_t(r) * size_t(tileWidth * pixelBytes), span);
        }
        for (uint32_t r = 0; r < rows; ++r) {
            // The reducer takes full-size rows strictly from top to bottom, with one Push after
            // each row written to its input.
            converter.Convert(band.data() + size_t(r) * size_t(rowBytes),
                              reducer ? reducer->Input() : pixels.scanLine(int(y + r)));
            if (reducer)
                reducer->Push();
        }
        if (!context.Band(y + rows, l.height))
            return EImgStatus::Aborted;
    }
    return EImgStatus::Ok;
}

// The map holds 16-bit values in three separate arrays of 2^bps entries; the high byte of each is
// kept, so 0xFFFF becomes 255. LayoutOf admits palettes at 8 bits alone, which makes 256 colours.
// Without a map the list is empty.
QList<QRgb> ColorMap(TIFF* tif, int bps) {
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    QList<QRgb> colors;
    if (TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b))
        for (int i = 0; i < (1 << bps); ++i)
            colors.append(qRgb(r[i] >> 8, g[i] >> 8, b[i] >> 8));
    return colors;
}

// Every other kind through libtiff's RGBA conversion, band by band, top row first.
EImgStatus ReadRgba(TIFF* tif, const STiffLayout& l, CImgDecodeContext& context, QImage& pixels) {
    char message[1024] = {};
    TIFFRGBAImage rgba {};
    if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&rgba, tif, 0, message))
        return EImgStatus::Unsupported;
    // Created once Begin has succeeded, so that each return below releases libtiff's state.
    std::unique_ptr<TIFFRGBAImage, void (*)(TIFFRGBAImage*)> end(&rgba, TIFFRGBAImageEnd);
    // The rows and columns as stored, like the direct path: the loader turns by the tag once.
    rgba.req_orientation = rgba.orientation;
    // For single-sample grey the conversion yields equal red, green and blue, so one byte per
    // pixel is enough.
    const bool grey = (l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE) &&
                      l.spp == 1;
    QImage premultiplied;
    // libtiff delivers colours already multiplied by alpha, whichever kind the file stores, so the
    // image is labelled that way until the final conversion.
    const QImage::Format format = grey ? QImage::Format_Grayscale8
                                : l.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_BGR888;
    if (EImgStatus s = context.Allocate(int(l.width), int(l.height), format, premultiplied); s != EImgStatus::Ok)
        return s;
    std::vector<uint32_t> raster(size_t(l.width) * kFallbackBandRows);
    for (uint32_t y = 0; y < l.height; y += kFallbackBandRows) {
        const uint32_t rows = std::min<uint32_t>(kFallbackBandRows, l.height - y);
        // Moves the conversion window down the image, which keeps the raster at 64 rows: a height
        // of 150 is read as 64, 64 and 22.
        rgba.row_offset = int(y);
        if (!TIFFRGBAImageGet(&rgba, raster.data(), l.width, rows))
            return EImgStatus::Corrupt;
        for (uint32_t r = 0; r < rows; ++r) {
            uchar* dst = premultiplied.scanLine(int(y + r));
            for (uint32_t x = 0; x < l.width; ++x) {
                const uint32_t p = raster[size_t(r) * l.width + x];
                if (grey) {
                    dst[x] = uchar(TIFFGetR(p));
                } else if (l.alpha) {
                    reinterpret_cast<QRgb*>(dst)[x] = qRgba(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p));
                }                else {
                    dst[x * 3] = uchar(TIFFGetB(p));
                    dst[x * 3 + 1] = uchar(TIFFGetG(p));
                    dst[x * 3 + 2] = uchar(TIFFGetR(p));
                }
            }
        }
        if (!context.Band(y + rows, l.height))
            return EImgStatus::Aborted;
    }
    // Callers get straight alpha, the same ARGB32 that ReadDirect produces.
    pixels = l.alpha ? premultiplied.convertToFormat(QImage::Format_ARGB32) : std::move(premultiplied);
    return EImgStatus::Ok;
}

EImgStatus ReadDirectory(TIFF* tif, CImgDecodeContext& context, SImgFileFacts& facts, QImage& pixels) {
    const STiffLayout l = LayoutOf(tif);
    ReadFacts(tif, facts);
    // Returns before the codec check, so facts are available even for a compression this libtiff
    // build cannot decode.
    if (context.Request().factsOnly)
        return EImgStatus::Ok;
    if (!TIFFIsCODECConfigured(Field<uint16_t>(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE)))
        return EImgStatus::UnsupportedCompression;
    // Precedes both paths, so the casts of width and height to int below work on sizes the context
    // has accepted.
    if (EImgStatus s = context.CheckSize(l.width, l.height, 8); s != EImgStatus::Ok)
        return s;
    if (l.format == QImage::Format_Invalid)
        return ReadRgba(tif, l, context, pixels);
    const SImgDecodeRequest& request = context.Request();
    // Factor 1 means full size. Palette indices, for instance, cannot be averaged into meaningful
    // colours, so the format has a say before the box does.
    const int factor = CImgBoxReducer::CanReduce(l.format)
                           ? CImgBoxReducer::FactorFor(int(l.width), int(l.height), request.minWidth, request.minHeight)
                           : 1;
    if (EImgStatus s = context.Allocate(CImgBoxReducer::Reduced(int(l.width), factor),
                                        CImgBoxReducer::Reduced(int(l.height), factor), l.format, pixels);
        s != EImgStatus::Ok)
        return s;
    if (l.format == QImage::Format_Indexed8)
        pixels.setColorTable(ColorMap(tif, l.bps));
    return ReadDirect(tif, l, facts.icc, factor, context, pixels);
}

} // namespace

EImgStatus CImgTiffDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                   CImgImage& out) {
    // Declared before the handle and so destroyed after it: libtiff's callbacks use this object
    // for as long as the handle is open.
    CImgTiffMemory source(bytes);
    const ImgTiffPtr tif = source.Open(context.Request().limits.maxPixelBytes);
    if (!tif)
        return EImgStatus::Corrupt;
    std::vector<SDirectory> pages, reduced;
    ListDirectories(tif.get(), pages, reduced);
    const SImgDecodeRequest& request = context.Request();
    // A file without pages is corrupt, while a page number outside the list of a readable file is
    // merely unsupported.
    if (request.page < 0 || size_t(request.page) >= pages.size())
        return pages.empty() ? EImgStatus::Corrupt : EImgStatus::Unsupported;
    const SDirectory& page = pages[size_t(request.page)];
    SImgFileFacts& facts = out.Facts();
    // The full size is the page's own, even when a smaller copy is decoded; values beyond
    // INT32_MAX are capped so they do not turn negative.
    facts.fullWidth = int32_t(std::min<uint32_t>(page.width, INT32_MAX));
    facts.fullHeight = int32_t(std::min<uint32_t>(page.height, INT32_MAX));
    facts.pageCount = int32_t(pages.size());
    const std::vector<SDirectory> own = ReductionsOf(size_t(request.page), pages, reduced);
    for (const SDirectory& d : own)
        facts.storedResolutions.push_back(QSize(int(std::min<uint32_t>(d.width, INT32_MAX)),
                                                int(std::min<uint32_t>(d.height, INT32_MAX))));
    // Facts come from the page itself: reduced copies seldom carry its metadata.
    const tdir_t chosen = request.factsOnly ? page.index
                                            : ChooseForBox(page, own, request.minWidth, request.minHeight);
    // Needed even for the first page, because listing the directories has moved the handle along
    // the chain.
    if (!TIFFSetDirectory(tif.get(), chosen))
        return EImgStatus::Corrupt;
    QImage pixels;
    if (EImgStatus s = ReadDirectory(tif.get(), context, facts, pixels); s != EImgStatus::Ok)
        return s;
    // EXIF readers see the first page's tags only.
    if (request.metadata && request.page == 0)
        facts.exif = CImgMetadataFile::TiffExif(bytes);
    out.SetPixels(std::move(pixels));
    return EImgStatus::Ok;
}
