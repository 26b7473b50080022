#include "ImgDecodedTurn.h"

#include "ImgExifBlock.h"
#include "ImgLoader.h"
#include "ImgSaver.h"
#include "ImgTiffMemory.h"

#include <algorithm>

namespace {

// The EXIF orientation that stands for each kind: the quarter turns, the mirror, the flip.
constexpr int kOrientationOfKind[] = {1, 6, 3, 8, 2, 4};

uint16_t TiffField(TIFF* tif, ttag_t tag) {
    uint16_t value = 0;
    TIFFGetFieldDefaulted(tif, tag, &value);
    return value;
}

// What a file must keep through the turn: how its samples and palette are stored and
// compressed. Empty when the bytes cannot be read that far.
QByteArray Layout(const QByteArray& bytes, EImgFormatId id) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    switch (id) {
    case EImgFormatId::BMP:
        // The info header's size (a larger header may carry a colour space or profile
        // the writer has no place for), bit count and compression.
        return bytes.size() >= 34 ? bytes.mid(14, 4) + bytes.mid(28, 6) : QByteArray();
    case EImgFormatId::TGA:
        // Colour map type, image type and pixel depth.
        return bytes.size() >= 18 ? QByteArray(1, char(p[1])) + char(p[2]) + char(p[16]) : QByteArray();
    case EImgFormatId::TIFF: {
        CImgTiffMemory memory(bytes);
        const ImgTiffPtr tif = memory.Open(0);
        if (!tif)
            return {};
        QByteArray layout;
        for (ttag_t tag : {TIFFTAG_BITSPERSAMPLE, TIFFTAG_SAMPLESPERPIXEL, TIFFTAG_PHOTOMETRIC,
                           TIFFTAG_COMPRESSION, TIFFTAG_PLANARCONFIG}) {
            const uint16_t value = TiffField(tif.get(), tag);
            layout.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
        return layout;
    }
    default:
        return {};
    }
}

// Tags of a TIFF's first directory that the writer may leave out without loss: where
// the data lies and how it is cut, and what it takes as default or decides itself; and
// the link to the interoperability directory, which holds only a compatibility mark.
constexpr uint16_t kLayoutTags[] = {254, 266, 273, 278, 279, 280, 281, 297, 317, 322, 323, 324, 325,
                                    339, 0xA005};

// Every tag of the source's first directory and its EXIF and GPS directories is in the
// turned file's too, or says only how the data is laid out: the writer dropped nothing
// the file held.
bool KeepsEveryTag(const QByteArray& source, const QByteArray& turned) {
    const CImgExifBlock before(source), after(turned);
    for (EImgExifIfd ifd : {EImgExifIfd::Main, EImgExifIfd::Exif, EImgExifIfd::Gps}) {
        std::vector<uint16_t> kept = after.Tags(ifd);
        std::sort(kept.begin(), kept.end());
        for (uint16_t tag : before.Tags(ifd))
            if (!std::binary_search(kept.begin(), kept.end(), tag) &&
                std::find(std::begin(kLayoutTags), std::end(kLayoutTags), tag) == std::end(kLayoutTags))
                return false;
    }
    return true;
}

} // namespace

EImgStatus CImgDecodedTurn::Turn(const QByteArray& bytes, EImgFormatId id, int kind,
                                 QByteArray& out) {
    const QByteArray layout = Layout(bytes, id);
    if (layout.isEmpty())
        return EImgStatus::Unsupported;
    CImgImage image;
    const QByteArray extension = id == EImgFormatId::TGA ? "tga" : "";
    if (EImgStatus s = CImgLoader::LoadBytes(bytes, extension, SImgDecodeRequest(), image);
        s != EImgStatus::Ok)
        return s;
    if (image.Facts().pageCount > 1)
        return EImgStatus::Unsupported;
    CImgLoader::ApplyOrientation(image, kOrientationOfKind[kind]);
    SImgEncodeRequest request;
    request.formatCode = image.Facts().libraryFormat;
    QByteArray turned;
    if (CImgSaver::EncodeToBytes(image, request, turned) != EImgStatus::Ok ||
        Layout(turned, id) != layout || (id == EImgFormatId::TIFF && !KeepsEveryTag(bytes, turned)))
        return EImgStatus::Unsupported;
    out = std::move(turned);
    return EImgStatus::Ok;
}
