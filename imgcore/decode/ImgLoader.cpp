/*
 * Loads an image from a file or from bytes. LoadFile reads the file and passes it to LoadBytes,
 * which detects the format, runs the matching decoder and then turns the pixels upright if that is
 * wanted and the decoder has not done it. ReadFacts takes the same path with a request that asks
 * for facts only. Each step works on a local image, and the caller's result is assigned only when
 * all went well.
 */
#include "ImgLoader.h"

#include "ImgBmpDecoder.h"
#include "ImgDecodeContext.h"
#include "ImgExifBlock.h"
#include "ImgFileReader.h"
#include "ImgGifDecoder.h"
#include "ImgHeifDecoder.h"
#include "ImgIcoDecoder.h"
#include "ImgJpegDecoder.h"
#include "ImgPngDecoder.h"
#include "ImgPsdDecoder.h"
#include "ImgRawDecoder.h"
#include "ImgTgaDecoder.h"
#include "ImgTiffDecoder.h"
#include "ImgWebpDecoder.h"
#include "ImgSniffer.h"

#include <QFileInfo>
#include <QTransform>

namespace {

using DecodeFn = EImgStatus (*)(const QByteArray&, CImgDecodeContext&, CImgImage&);

// Null means the format is recognised but has no decoder here, which LoadBytes reports as
// Unsupported. Raw types are sorted out by the table before the switch, so they need no cases of
// their own.
DecodeFn DecoderFor(EImgFormatId id) {
    if (CImgFormatTable::IsRaw(id))
        return CImgRawDecoder::Decode;
    switch (id) {
    case EImgFormatId::JPEG:
        return CImgJpegDecoder::Decode;
    case EImgFormatId::PNG:
        return CImgPngDecoder::Decode;
    case EImgFormatId::BMP:
        return CImgBmpDecoder::Decode;
    case EImgFormatId::ICO:
        return CImgIcoDecoder::Decode;
    case EImgFormatId::TGA:
        return CImgTgaDecoder::Decode;
    case EImgFormatId::PSD:
        return CImgPsdDecoder::Decode;
    case EImgFormatId::TIFF:
        return CImgTiffDecoder::Decode;
    case EImgFormatId::GIF:
        return CImgGifDecoder::Decode;
    case EImgFormatId::WebP:
        return CImgWebpDecoder::Decode;
    case EImgFormatId::HEIF:
    case EImgFormatId::AVIF:
        return CImgHeifDecoder::Decode;
    default:
        return nullptr;
    }
}

// Types whose decoders turn the image themselves (HEIF's transform boxes, raw flips).
bool TurnsItself(EImgFormatId id) {
    return id == EImgFormatId::HEIF || id == EImgFormatId::AVIF || CImgFormatTable::IsRaw(id);
}

// Takes the EXIF values 1 to 8. Values 5 and 7 are a quarter turn followed by a flip: for 5, in an
// image of height h, pixel (x, y) goes to (h - 1 - y, x) and the flip brings it to (y, x), so the
// top left corner stays where it is.
QImage Orient(const QImage& image, int orientation) {
    if (image.isNull())
        return image;
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.transformed(QTransform().rotate(180));
    case 4: return image.mirrored(false, true);
    case 5: return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

// The orientation the pixels are to be turned by; 0 when the file names none.
int OrientationOf(const SImgFileFacts& facts) {
    // A value the decoder set itself wins over the one in the EXIF block.
    if (facts.pixelOrientation != 0)
        return facts.pixelOrientation;
    return facts.exif.isEmpty() ? 0 : CImgExifBlock(facts.exif).Orientation();
}

} // namespace

void CImgLoader::ApplyOrientation(CImgImage& image, int orientation) {
    // 1 means already upright, and values outside the EXIF range are ignored; the image is not
    // touched in either case.
    if (orientation < 2 || orientation > 8)
        return;
    // The alpha plane gets the same turn as the pixels, so the two still match point for point. An
    // image without one passes a null image through Orient.
    QImage alpha = Orient(image.AlphaPlane(), orientation);
    image.SetPixels(Orient(image.Pixels(), orientation));
    image.SetAlphaPlane(std::move(alpha));
    // Values 5 to 8 exchange the sides: 4000 x 3000 with orientation 6 is reported as 3000 x 4000.
    if (orientation >= 5)
        std::swap(image.Facts().fullWidth, image.Facts().fullHeight);
}

EImgStatus CImgLoader::LoadBytes(const QByteArray& bytes, const QByteArray& extension,
                                 const SImgDecodeRequest& request, CImgImage& out) {
    const EImgFormatId id = CImgSniffer::Detect(bytes, extension);
    if (id == EImgFormatId::Unknown)
        return EImgStatus::UnknownFormat;
    const DecodeFn decode = DecoderFor(id);
    if (!decode)
        return EImgStatus::Unsupported;
    CImgDecodeContext context(request);
    CImgImage image;
    image.Facts().formatId = id;
    image.Facts().page = request.page;
    if (EImgStatus status = decode(bytes, context, image); status != EImgStatus::Ok)
        return status;
    // Types of one page decode it whatever page is asked.
    if (request.page >= image.Facts().pageCount)
        return EImgStatus::Unsupported;
    // These images must not go through ApplyOrientation, or they would be turned twice. The flag
    // is set for them even when autoRotate is off.
    if (TurnsItself(id)) {
        image.Facts().orientationApplied = true;
    } else if (request.autoRotate) {
        // Orientation 1 turns nothing but still counts as applied; with 0, no orientation known,
        // the flag is left alone.
        if (const int orientation = OrientationOf(image.Facts()); orientation > 0) {
            ApplyOrientation(image, orientation);
            image.Facts().orientationApplied = true;
        }
    }
    out = std::move(image);
    return EImgStatus::Ok;
}

EImgStatus CImgLoader::LoadFile(const QString& path, const SImgDecodeRequest& request,
                                CImgImage& out) {
    QByteArray bytes;
    uint32_t crc = 0;
    if (EImgStatus s = CImgFileReader::ReadAll(path, request.limits.maxFileBytes, bytes, crc);
        s != EImgStatus::Ok)
        return s;
    // The suffix is what follows the last dot, in lower case, so IMG.JPG gives jpg; a name without
    // a dot gives an empty extension.
    const QByteArray extension = QFileInfo(path).suffix().toLower().toUtf8();
    CImgImage image;
    if (EImgStatus s = LoadBytes(bytes, extension, request, image); s != EImgStatus::Ok)
        return s;
    // Written after LoadBytes, which replaces the whole image along with its facts.
    image.Facts().fileCrc = crc;
    out = std::move(image);
    return EImgStatus::Ok;
}

EImgFormatId CImgLoader::DetectFormat(const QByteArray& head, const QByteArray& extension) {
    return CImgSniffer::Detect(head, extension);
}

// The request is taken by value, so the changes below do not reach the caller's copy.
EImgStatus CImgLoader::ReadFacts(const QString& path, SImgDecodeRequest request,
                                 SImgFileFacts& facts) {
    request.factsOnly = true;
    request.allowEmbedded = false;
    // LoadBytes then does not swap the sides, and its size facts stay as the decoder gave them.
    request.autoRotate = false;
    // Types that cannot stop before the pixels decode as small as they can.
    request.minWidth = request.minHeight = 1;
    CImgImage image;
    if (EImgStatus s = LoadFile(path, request, image); s != EImgStatus::Ok)
        return s;
    facts = image.Facts();
    return EImgStatus::Ok;
}
