#include "TQMetadataFormats.h"

#include <QByteArrayList>
#include <QFileInfo>
#include <array>

namespace {

using F = EImgFormatId;

constexpr CTQMetadataFormats::SEntry Rw{F::Unknown, true, true, true, true};

constexpr CTQMetadataFormats::SEntry With(F id, CTQMetadataFormats::SEntry kinds) {
    kinds.id = id;
    return kinds;
}

// Raw files are never written: their makers' readers expect their own layouts. HEIF and
// AVIF EXIF comes from libheif; Exiv2 0.27 writes neither.
constexpr CTQMetadataFormats::SEntry RawRead{F::Unknown, true, false, false, true};
constexpr CTQMetadataFormats::SEntry kEntries[] = {
    With(F::JPEG, Rw),
    With(F::TIFF, Rw),
    With(F::PNG, Rw),
    {F::WebP, true, true, false, true},
    {F::PSD, true, false, true, true},
    {F::HEIF, true, false, false, false},
    {F::AVIF, true, false, false, false},
    With(F::DNG, RawRead), With(F::CRW, RawRead), With(F::CR2, RawRead),
    With(F::CR3, RawRead), With(F::NEF, RawRead), With(F::NRW, RawRead),
    With(F::RAF, RawRead), With(F::ORF, RawRead), With(F::ARW, RawRead),
    With(F::SR2, RawRead), With(F::SRF, RawRead), With(F::PEF, RawRead),
    With(F::RW2, RawRead), With(F::RWL, RawRead), With(F::SRW, RawRead),
    With(F::DCR, RawRead), With(F::KDC, RawRead), With(F::MRW, RawRead),
    With(F::R3FR, RawRead), With(F::IIQ, RawRead), With(F::MEF, RawRead),
    With(F::MOS, RawRead), With(F::ERF, RawRead),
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
