#pragma once

#include <cstdint>
#include <span>

// Numbers that stored records keep. They are never renumbered; a new type takes the
// next free id of its block.
enum class EImgFormatId : uint8_t {
    Unknown = 0,
    JPEG = 1, TIFF = 2, PNG = 3, GIF = 4, BMP = 5, PSD = 6, TGA = 7, ICO = 8, WebP = 9,
    HEIF = 10, AVIF = 11,
    // 12-15 free; raw types 16-47
    DNG = 16, CRW = 17, CR2 = 18, CR3 = 19, NEF = 20, NRW = 21, RAF = 22, ORF = 23, ARW = 24,
    SR2 = 25, SRF = 26, PEF = 27, RW2 = 28, RWL = 29, SRW = 30, DCR = 31, KDC = 32, DCS = 33,
    MRW = 34, X3F = 35, R3FR = 36, IIQ = 37, MEF = 38, MOS = 39, ERF = 40,
    // 41-47 free
    Registered = 48,
    // 49-63 free
};

// The format codes the image library reports for a loaded image and takes for a save.
namespace ImgLibraryCode {
enum : int32_t {
    None = -1,
    Bmp = 2,
    JpegBaseline = 4,
    JpegProgressive = 5,
    Png = 11,            // every loaded PNG, interlaced or not
    PngInterlaced = 12,  // on save only
    Tga = 16,
    TgaRle = 17,
    TiffNone = 18,
    TiffLzw = 24,
    TiffRle = 27,
    Psd = 31,
    TiffZip = 54,
    WebP = 56,           // lossy WebP, on save only (a loaded WebP reports Other)
    GifInterlaced = 66,
    Gif = 67,
    Ico = 80,
    Heif = 81,
    Avif = 82,
    Raw = 83,
    TiffOther = 84,      // saved as LZW
    Other = 85,
};
}

struct SImgFormatInfo {
    EImgFormatId id;
    const char* name;        // "JPEG (JFIF, Exif)"
    const char* extensions;  // "jpg;jpeg;jpe;jfif", lower case, without points
    bool readable;
};

class CImgFormatTable {
public:
    // Every id of the table, in id order.
    static std::span<const SImgFormatInfo> All();
    // The entry of an id; null for a free or unknown one.
    static const SImgFormatInfo* Find(EImgFormatId id);
    // The bit of an id in a one-bit-per-id format set.
    static uint64_t Bit(EImgFormatId id) { return uint64_t(1) << uint8_t(id); }
    static bool IsRaw(EImgFormatId id) { return uint8_t(id) >= 16 && uint8_t(id) <= 47; }
    // The raw id for a file extension (case-insensitive, without the point); Unknown when none.
    static EImgFormatId RawIdForExtension(const char* extension);
    // JPEG quality of the stored thumbnails from their stored factor (-1 -> 95 ... -8 -> 35);
    // 0 for a factor that has none.
    static int ThumbQuality(int factor);
};
