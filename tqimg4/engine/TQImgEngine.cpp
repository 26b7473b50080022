/*
 * Loads image files into bitmaps and reports what their headers say. Both load methods build a
 * decode request, let the loader decode, and move pixels and metadata into a kit bitmap.
 * LoadImageForProcessing reads the whole file into memory for its checksum and can use an embedded
 * preview, while LoadImageW adds page choice, colour conversion, RAW toning and a chosen depth.
 * Statuses of the loader are first turned into kit codes and then into the engine's result
 * numbers. Results reach the caller's arguments only after the last step that can fail.
 */
#include "TQImgEngine.h"

#include "ImgExifBlock.h"
#include "ImgFileReader.h"
#include "ImgFormatTable.h"
#include "ImgLoader.h"
#include "../kit/LKitStatus.h"
#include "TQEmbeddedProfile.h"
#include "TQImgCaptureDate.h"
#include "TQImgPreview.h"
#include "TQRawDevelopment.h"
#include "RAWParameters.h"
#include "TQProfile.h"
#include "TQResultCodes.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <vector>

namespace {

const QString kFormatSection = QStringLiteral("FileFormats");

// Every extension of the format table with its id, built once.
const QHash<QByteArray, EImgFormatId>& ExtensionIds() {
    static const QHash<QByteArray, EImgFormatId> ids = [] {
        // insert() replaces an existing entry, so an extension listed under two formats keeps the
        // id of the later one.
        QHash<QByteArray, EImgFormatId> map;
        for (const SImgFormatInfo& info : CImgFormatTable::All())
            for (const QByteArray& ext : QByteArray(info.extensions).split(';'))
                if (!ext.isEmpty())
                    map.insert(ext, info.id);
        return map;
    }();
    return ids;
}

// Lower case lets "PHOTO.JPG" match; the lookup compares bytes, so the table's extensions must be
// in lower case too.
QByteArray ExtensionOf(const QString& path) {
    return QFileInfo(path).suffix().toLower().toUtf8();
}

// A known type whose pixels the system cannot decode.
bool HasNoPixels(const QByteArray& extension) {
    const auto it = ExtensionIds().constFind(extension);
    // An unknown extension is not refused here: the load goes on and the decoder decides.
    if (it == ExtensionIds().cend())
        return false;
    const SImgFormatInfo* info = CImgFormatTable::Find(*it);
    return info && !info->readable;
}

bool AllowSmallerPreviews() {
    return CTQProfile::GetInt(kFormatSection, QStringLiteral("AllowSmallerThumbnails"), 1) != 0;
}

// The single way from a loader status to a result number: status to kit code, through
// LBase::Report, then to the engine's number.
uint32_t Fail(int kitCode) { return CTQImgEngine::MapVOVAErrorCode(LBase::Report(kitCode)); }

uint32_t Fail(EImgStatus status) { return Fail(LKitStatus::CodeOf(status)); }

// The coverage of an image with alpha, one byte a pixel; null when it has none.
QImage AlphaOf(const CImgImage& image) {
    const QImage& pixels = image.Pixels();
    if (!pixels.hasAlphaChannel())
        return image.AlphaPlane();
    // Each pixel is read below as a four-byte QRgb, so an image with an alpha channel must come in
    // a 32-bit ARGB layout.
    QImage alpha(pixels.size(), QImage::Format_Grayscale8);
    if (alpha.isNull())
        return alpha;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        uchar* target = alpha.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x)
            target[x] = uchar(qAlpha(source[x]));
    }
    return alpha;
}

// The kit file format SaveImage writes a decoded type as; 0 for a type it does not write.
int32_t KitFormatOf(EImgFormatId id) {
    switch (id) {
    case EImgFormatId::JPEG: return 10;
    case EImgFormatId::TIFF: return 17;
    case EImgFormatId::PNG: return 75;
    case EImgFormatId::GIF: return 2;
    case EImgFormatId::PSD: return 76;
    case EImgFormatId::TGA: return 4;
    case EImgFormatId::BMP: return 6;
    default: return 0;
    }
}

// The depth of the bitmap a load gives: 24 and 32 as asked; 0 keeps the decoded layout
// (grey 8, alpha 32, else 24); a depth the kit holds no layout for gives 8 for grey, else 24.
int BitmapDepth(int asked, const CImgImage& decoded) {
    if (asked == 24 || asked == 32)
        return asked;
    if (decoded.IsGrey())
        return 8;
    const bool alpha = decoded.Pixels().hasAlphaChannel() || !decoded.AlphaPlane().isNull();
    return asked == 0 && alpha ? 32 : 24;
}

// The decode box of a load: the requested size when the load resolution asks for it,
// else the resolution's box (0 = full size).
void SetBox(int resolution, int width, int height, SImgDecodeRequest& request) {
    if (resolution == CTQImgEngine::UseRequestedSize) {
        // One side alone makes no box: 1600 x 0 loads at full size.
        const bool both = width > 0 && height > 0;
        request.minWidth = both ? width : 0;
        request.minHeight = both ? height : 0;
        return;
    }
    request.minWidth = request.minHeight = std::max(0, resolution);
}

// `bitsPerPixel` is the file's depth as decoded.
STQImgFileInfo InfoOf(const CImgImage& decoded, int bitsPerPixel) {
    const SImgFileFacts& facts = decoded.Facts();
    STQImgFileInfo info;
    // The size is that of the full image, even when a box made the decoded pixels smaller.
    info.Width = facts.fullWidth;
    info.Height = facts.fullHeight;
    info.BitsPerPixel = bitsPerPixel;
    info.PageCount = facts.pageCount;
    if (!facts.layered)
        info.Flags |= STQImgFileInfo::FlagWholeImage;
    // Uses the depth set above, so it has to come after it.
    if (CTQImgEngine::IsWritable(KitFormatOf(facts.formatId), info.BitsPerPixel, decoded.IsGrey()))
        info.Flags |= STQImgFileInfo::FlagWritable;
    return info;
}

// A resolution in dots per inch that the bitmap keeps: 1..65535, else 0.
int DotsPerInch(double value) { return std::isfinite(value) && value >= 0.5 && value < 65535.5 ? int(value + 0.5) : 0; }

// The resolution the file names: its own fields (JFIF density, TIFF and PNG resolution),
// else the EXIF X/YResolution of the main directory; 0 and 0 when it names none.
std::pair<int, int> ResolutionOf(const SImgFileFacts& facts) {
    if (facts.dpiX > 0 && facts.dpiY > 0)
        return {facts.dpiX, facts.dpiY};
    if (facts.exif.isEmpty())
        return {0, 0};
    const CImgExifBlock exif(facts.exif);
    std::vector<double> x;
    std::vector<double> y;
    if (!exif.Numbers({EImgExifIfd::Main, 0x011A}, 1, x) || !exif.Numbers({EImgExifIfd::Main, 0x011B}, 1, y))
        return {0, 0};
    // ResolutionUnit: 2 inches (also when missing), 3 centimetres; 1 names no unit.
    int64_t unit = 2;
    exif.Integer({EImgExifIfd::Main, 0x0128}, unit);
    // 118.11 dots per centimetre become 299.9994 and round to 300. A unit of 1 gives the factor 0,
    // which ends as no resolution.
    const double perInch = unit == 2 ? 1.0 : unit == 3 ? 2.54 : 0.0;
    const int dpiX = DotsPerInch(x.front() * perInch);
    const int dpiY = DotsPerInch(y.front() * perInch);
    return dpiX > 0 && dpiY > 0 ? std::pair{dpiX, dpiY} : std::pair{0, 0};
}

} // namespace

uint32_t CTQImgEngine::GetTQImgFormatID(const QString& path) {
    // Goes by the name alone; the file is not opened and need not exist. An unknown extension
    // gives 0.
    const auto it = ExtensionIds().constFind(ExtensionOf(path));
    return it == ExtensionIds().cend() ? 0 : uint32_t(*it);
}

uint32_t CTQImgEngine::MapVOVAErrorCode(int code) {
    switch (code) {
    case LBase::Success:
        return TQErr::Ok;
    case LBase::ErrorFileFormat:
        return 10900;
    case LBase::ErrorCorrupt:
        return 10901;
    case LBase::ErrorFileOpen:
        return 16005;
    case LBase::ErrorNoMemory:
    case LBase::ErrorImageTooLarge:
        return 18001;
    case LBase::ErrorUserAbort:
        return 10010;
    case LBase::ErrorNotSupported:
    case LBase::ErrorInvalidParameter:
        return 10008;
    case LBase::ErrorNoBitmap:
        return 18002;
    case LBase::ErrorCompression:
        return 18146;
    default:
        return 10903;
    }
}

uint32_t CTQImgEngine::LoadImageForProcessing(const QString& path, CTQImgBitmap& image,
                                              STQImgFileInfo& info, int& pages, uint32_t* crc,
                                              int size, bool embeddedPreview,
                                              const std::atomic<bool>* abort,
                                              STQImgLoadExtras* extras) const {
    SImgDecodeRequest request;
    // A single number for both sides; 0 or less asks for the full size.
    request.minWidth = request.minHeight = std::max(0, size);
    request.autoRotate = CTQProfile::GetInt(kFormatSection, QStringLiteral("UseEXIFOrientation"), 1) != 0;
    request.abort = abort;
    QByteArray bytes;
    uint32_t fileCrc = 0;
    // The checksum comes from this read, so it is there even for a type without pixels.
    if (EImgStatus s = CImgFileReader::ReadAll(path, request.limits.maxFileBytes, bytes, fileCrc);
        s != EImgStatus::Ok)
        return Fail(s);
    const QByteArray extension = ExtensionOf(path);
    STQImgFileInfo loaded;
    LBitmap pixels;
    STQImgLoadExtras kept;
    int pageCount = 0;
    if (HasNoPixels(extension)) {
        // Such a file still counts as loaded: the caller gets an empty bitmap, 0 pages, this flag
        // and the checksum.
        loaded.Flags = STQImgFileInfo::FlagNoPixels;
    } else {
        CImgImage decoded;
        bool preview = false;
        const EImgStatus status =
            embeddedPreview
                ? CTQImgPreview::Load(bytes, extension, request, AllowSmallerPreviews(), decoded,
                                      preview)
                : CImgLoader::LoadBytes(bytes, extension, request, decoded);
        if (status != EImgStatus::Ok)
            return Fail(status);
        if (int code = pixels.SetImage(decoded.Pixels()); code != LBase::Success)
            return MapVOVAErrorCode(code);
        const SImgFileFacts& facts = decoded.Facts();
        pixels.SetExifBlock(facts.exif, facts.orientationApplied);
        // The capture date and the alpha copy cost time and memory, so they are made only for a
        // caller that takes them.
        if (extras) {
            kept.CaptureDate = CTQImgCaptureDate::Of(facts.exif, facts.xmp);
            kept.Alpha = AlphaOf(decoded);
        }
        loaded.Width = facts.fullWidth;
        loaded.Height = facts.fullHeight;
        loaded.BitsPerPixel = decoded.BitsPerPixel();
        loaded.Flags = preview ? uint32_t(STQImgFileInfo::FlagEmbeddedPreview) : 0u;
        loaded.ThumbMarker = preview ? 1 : 0;
        pageCount = facts.pageCount;
        loaded.PageCount = facts.pageCount;
    }
    // Nothing below can return an error, so a failed load leaves all of the caller's arguments
    // untouched.
    image = std::move(pixels);
    if (extras)
        *extras = std::move(kept);
    info = loaded;
    pages = pageCount;
    if (crc)
        *crc = fileCrc;
    return TQErr::Ok;
}

uint32_t CTQImgEngine::LoadImageW(const QString& path, CTQImgBitmap& bitmap, STQImgFileInfo& info,
                                  const SLoadFileInfo& load, int bitsPerPixel, int page, int width,
                                  int height, uint32_t) const {
    SImgDecodeRequest request;
    // Callers count pages from 1 and the decoder from 0; 0 and negative numbers give the first
    // page.
    request.page = std::max(1, page) - 1;
    SetBox(m_loadResolution, width, height, request);
    request.autoRotate = CTQProfile::GetInt(kFormatSection, QStringLiteral("UseEXIFOrientation"), 1) != 0;
    request.abort = load.Abort;
    request.progress = load.Progress;
    request.opaqueArgb = bitsPerPixel == 32;
    // Declared outside the block because the request keeps a pointer to it, which must hold until
    // the decoding is done.
    SImgRawOptions raw;
    if (load.RawParameters) {
        raw = CTQRawDevelopment::OptionsOf(*load.RawParameters);
        request.raw = &raw;
    }
    CImgImage decoded;
    if (EImgStatus s = CImgLoader::LoadFile(path, request, decoded); s != EImgStatus::Ok)
        return Fail(s);
    // A JPEG has no alpha of its own: four-byte pixels came from the request.
    const bool opaque = decoded.Facts().formatId == EImgFormatId::JPEG && decoded.Pixels().format() == QImage::Format_ARGB32;
    if (EImgStatus s = CTQEmbeddedProfile::Apply(decoded, load.ColorSpaceFlags, request); s != EImgStatus::Ok)
        return Fail(s);
    // RAW parameters passed with a file of another type take no part in the toning here or the
    // sharpening further down.
    const bool developed = load.RawParameters && CImgFormatTable::IsRaw(decoded.Facts().formatId);
    if (developed) {
        QImage pixels = decoded.Pixels();
        CTQRawDevelopment::Tone(*load.RawParameters, pixels);
        decoded.SetPixels(std::move(pixels));
    }
    // The file information, the depth and the facts must be taken before `decoded` is cleared. A
    // JPEG loaded for 32 bits still reports 24 as the depth of the file.
    const STQImgFileInfo loaded = InfoOf(decoded, opaque ? 24 : decoded.BitsPerPixel());
    const int depth = BitmapDepth(bitsPerPixel, decoded);
    const SImgFileFacts facts = decoded.Facts();
    // The only reference left to the pixels, so the reinterpretation copies nothing.
    QImage image = decoded.Pixels();
    decoded = CImgImage();
    // Both layouts use four bytes a pixel, which the reinterpretation requires; only the meaning
    // of the fourth byte changes.
    if (opaque)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    LBitmap pixels;
    if (int code = pixels.SetImage(image); code != LBase::Success)
        return MapVOVAErrorCode(code);
    // Gives up the local hold on the pixels before the steps that rewrite the bitmap.
    image = QImage();
    if (depth != pixels.GetBitsPerPixel())
        if (int code = pixels.ColorRes(depth, LBitmap::OrderBGR); code != LBase::Success)
            return MapVOVAErrorCode(code);
    // Sharpening comes after the change of depth, so it works on the layout the caller receives.
    if (developed)
        if (int code = CTQRawDevelopment::Sharpen(*load.RawParameters, pixels); code != LBase::Success)
            return MapVOVAErrorCode(code);
    pixels.SetExifBlock(facts.exif, facts.orientationApplied);
    const auto [dpiX, dpiY] = ResolutionOf(facts);
    pixels.SetResolution(dpiX, dpiY);
    info = loaded;
    bitmap = std::move(pixels);
    return TQErr::Ok;
}

uint32_t CTQImgEngine::GetLoadResolutions(const QString& path, std::vector<SResolution>& resolutions,
                                          int& pageCount) {
    SImgDecodeRequest request;
    SImgFileFacts facts;
    if (EImgStatus s = CImgLoader::ReadFacts(path, request, facts); s != EImgStatus::Ok)
        return Fail(s);
    std::vector<SResolution> stored;
    for (const QSize& size : facts.storedResolutions)
        stored.push_back({uint32_t(size.width()), uint32_t(size.height())});
    // Replaces what the caller's list held; on an error both arguments stay as they were.
    resolutions = std::move(stored);
    pageCount = facts.pageCount;
    return TQErr::Ok;
}

uint32_t CTQImgEngine::GetFileInfo(const QString& path, STQImgFileInfo& info) {
    SImgFileFacts facts;
    if (EImgStatus s = CImgLoader::ReadFacts(path, SImgDecodeRequest(), facts); s != EImgStatus::Ok)
        return Fail(s);
    // Overwrites the whole record, so fields not named here, the flags among them, return to their
    // defaults. The depth is the one from the header, as no pixels are decoded.
    info = {.Width = facts.fullWidth, .Height = facts.fullHeight,
            .BitsPerPixel = facts.headerBitsPerPixel, .PageCount = facts.pageCount};
    return TQErr::Ok;
}
