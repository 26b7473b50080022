/*
 * Holds the fixed table of image file types and answers lookups in it by scanning from the front.
 * The table is a compile-time constant, so the spans and pointers handed out stay valid for the
 * whole run. A separate switch maps thumbnail factors to quality values.
 */
#include "ImgFormatTable.h"

#include <QByteArrayList>
#include <array>
#include <cstring>

namespace {

using F = EImgFormatId;

// Extensions must be lower case, without a dot and separated by single semicolons, because
// RawIdForExtension lowers only its argument and compares it with whole pieces. Ids must be
// unique: Find returns the first match and would never reach a second entry.
constexpr std::array kFormats{
    SImgFormatInfo{F::JPEG, "JPEG (JFIF, Exif)", "jpg;jpeg;jpe;jfif", true},
    SImgFormatInfo{F::TIFF, "TIFF (Tagged Image File Format)", "tif;tiff", true},
    SImgFormatInfo{F::PNG, "PNG (Portable Network Graphics)", "png", true},
    SImgFormatInfo{F::GIF, "GIF (Graphics Interchange Format)", "gif", true},
    SImgFormatInfo{F::BMP, "BMP (Windows Bitmap)", "bmp;dib", true},
    SImgFormatInfo{F::PSD, "PSD (Photoshop)", "psd", true},
    SImgFormatInfo{F::TGA, "TGA (Truevision Targa)", "tga", true},
    SImgFormatInfo{F::ICO, "ICO (Windows Icon)", "ico", true},
    SImgFormatInfo{F::WebP, "WebP (WebP image)", "webp", true},
    SImgFormatInfo{F::HEIF, "HEIF (High Efficiency Image File)", "heic;heif", true},
    SImgFormatInfo{F::AVIF, "AVIF (AV1 Image File)", "avif", true},
    SImgFormatInfo{F::DNG, "DNG (Digital Negative)", "dng", true},
    SImgFormatInfo{F::CRW, "CRW (Canon raw)", "crw", true},
    SImgFormatInfo{F::CR2, "CR2 (Canon raw)", "cr2", true},
    SImgFormatInfo{F::CR3, "CR3 (Canon raw)", "cr3", true},
    SImgFormatInfo{F::NEF, "NEF (Nikon raw)", "nef", true},
    SImgFormatInfo{F::NRW, "NRW (Nikon raw)", "nrw", true},
    SImgFormatInfo{F::RAF, "RAF (Fujifilm raw)", "raf", true},
    SImgFormatInfo{F::ORF, "ORF (Olympus raw)", "orf", true},
    SImgFormatInfo{F::ARW, "ARW (Sony raw)", "arw", true},
    SImgFormatInfo{F::SR2, "SR2 (Sony raw)", "sr2", true},
    SImgFormatInfo{F::SRF, "SRF (Sony raw)", "srf", true},
    SImgFormatInfo{F::PEF, "PEF (Pentax raw)", "pef", true},
    SImgFormatInfo{F::RW2, "RW2 (Panasonic raw)", "rw2", true},
    SImgFormatInfo{F::RWL, "RWL (Leica raw)", "rwl", true},
    SImgFormatInfo{F::SRW, "SRW (Samsung raw)", "srw", true},
    SImgFormatInfo{F::DCR, "DCR (Kodak raw)", "dcr", true},
    SImgFormatInfo{F::KDC, "KDC (Kodak raw)", "kdc", true},
    SImgFormatInfo{F::DCS, "DCS (Kodak raw)", "dcs", true},
    SImgFormatInfo{F::MRW, "MRW (Minolta raw)", "mrw", true},
    // The system's raw library is built without this type.
    SImgFormatInfo{F::X3F, "X3F (Sigma raw)", "x3f", false},
    SImgFormatInfo{F::R3FR, "3FR (Hasselblad raw)", "3fr", true},
    SImgFormatInfo{F::IIQ, "IIQ (Phase One raw)", "iiq", true},
    SImgFormatInfo{F::MEF, "MEF (Mamiya raw)", "mef", true},
    SImgFormatInfo{F::MOS, "MOS (Leaf raw)", "mos", true},
    SImgFormatInfo{F::ERF, "ERF (Epson raw)", "erf", true},
    SImgFormatInfo{F::Registered, "Registered (added file types)", "", true},
};

} // namespace

std::span<const SImgFormatInfo> CImgFormatTable::All() { return kFormats; }

// The pointer leads into the table and must not be freed. It is null for an id without an entry,
// such as Unknown, so callers have to test it.
const SImgFormatInfo* CImgFormatTable::Find(EImgFormatId id) {
    for (const SImgFormatInfo& info : kFormats)
        if (info.id == id)
            return &info;
    return nullptr;
}

EImgFormatId CImgFormatTable::RawIdForExtension(const char* extension) {
    const QByteArray wanted = QByteArray(extension).toLower();
    for (const SImgFormatInfo& info : kFormats) {
        // An extension that belongs only to types outside IsRaw ends as Unknown, even though the
        // table lists it.
        if (!IsRaw(info.id))
            continue;
        // Whole pieces are compared, not prefixes: "CR2" is lowered and matches "cr2", while "cr"
        // matches nothing.
        for (const QByteArray& ext : QByteArray(info.extensions).split(';'))
            if (ext == wanted)
                return info.id;
    }
    return EImgFormatId::Unknown;
}

int CImgFormatTable::ThumbQuality(int factor) {
    // The factors are codes, not a scale to calculate with: -4 gives 70 and -7 gives 50, but -5
    // and -6 are not listed and give 0. A result of 0 therefore means that the factor has no
    // quality, not the lowest one.
    switch (factor) {
    case -1: return 95;
    case -2: return 88;
    case -3: return 80;
    case -4: return 70;
    case -7: return 50;
    case -8: return 35;
    default: return 0;
    }
}
