#include "TQMetadataFormats.h"

#include <QByteArrayList>
#include <QFileInfo>

namespace {

using F = EImgFormatId;
using Entry = CTQMetadataFormats::SEntry;

// Raw files are never written: their makers' own readers expect their own layouts.
constexpr Entry Raw(F id) {
    return {id, true, false, false, true};
}

// HEIF and AVIF EXIF comes from libheif; Exiv2 0.27 writes neither.
constexpr Entry kEntries[] = {
    {F::JPEG, true, true, true, true},
    {F::TIFF, true, true, true, true},
    {F::PNG, true, true, true, true},
    {F::WebP, true, true, false, true},
    {F::PSD, true, false, true, true},
    {F::HEIF, true, false, false, false},
    {F::AVIF, true, false, false, false},
    Raw(F::DNG), Raw(F::CRW), Raw(F::CR2), Raw(F::CR3), Raw(F::NEF), Raw(F::NRW),
    Raw(F::RAF), Raw(F::ORF), Raw(F::ARW), Raw(F::SR2), Raw(F::SRF), Raw(F::PEF),
    Raw(F::RW2), Raw(F::RWL), Raw(F::SRW), Raw(F::DCR), Raw(F::KDC), Raw(F::MRW),
    Raw(F::R3FR), Raw(F::IIQ), Raw(F::MEF), Raw(F::MOS), Raw(F::ERF),
};

} // namespace

EImgFormatId CTQMetadataFormats::IdForPath(const QString& path) {
    const QByteArray extension = QFileInfo(path).suffix().toLower().toUtf8();
    // A camera's THM file beside its raw file is a small JPEG.
    if (extension == "thm")
        return F::JPEG;
    for (const SImgFormatInfo& info : CImgFormatTable::All())
        for (const QByteArray& ext : QByteArray(info.extensions).split(';'))
            if (!ext.isEmpty() && ext == extension)
                return info.id;
    return F::Unknown;
}

const CTQMetadataFormats::SEntry* CTQMetadataFormats::ForPath(const QString& path) {
    const F id = IdForPath(path);
    for (const SEntry& entry : kEntries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}
