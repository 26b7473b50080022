#include "TQImgEngine.h"

#include "ImgFileReader.h"
#include "ImgFormatTable.h"
#include "ImgLoader.h"
#include "../kit/LKitStatus.h"
#include "TQImgCaptureDate.h"
#include "TQImgPreview.h"
#include "TQProfile.h"
#include "TQResultCodes.h"

#include <QFileInfo>
#include <QHash>

namespace {

const QString kFormatSection = QStringLiteral("FileFormats");

// Every extension of the format table with its id, built once.
const QHash<QByteArray, EImgFormatId>& ExtensionIds() {
    static const QHash<QByteArray, EImgFormatId> ids = [] {
        QHash<QByteArray, EImgFormatId> map;
        for (const SImgFormatInfo& info : CImgFormatTable::All())
            for (const QByteArray& ext : QByteArray(info.extensions).split(';'))
                if (!ext.isEmpty())
                    map.insert(ext, info.id);
        return map;
    }();
    return ids;
}

QByteArray ExtensionOf(const QString& path) {
    return QFileInfo(path).suffix().toLower().toUtf8();
}

// A known type whose pixels the system cannot decode.
bool HasNoPixels(const QByteArray& extension) {
    const auto it = ExtensionIds().constFind(extension);
    if (it == ExtensionIds().cend())
        return false;
    const SImgFormatInfo* info = CImgFormatTable::Find(*it);
    return info && !info->readable;
}

bool AllowSmallerPreviews() {
    return CTQProfile::GetInt(kFormatSection, QStringLiteral("AllowSmallerThumbnails"), 1) != 0;
}

uint32_t Fail(int kitCode) { return CTQImgEngine::MapVOVAErrorCode(LBase::Report(kitCode)); }

uint32_t Fail(EImgStatus status) { return Fail(LKitStatus::CodeOf(status)); }

// The coverage of an image with alpha, one byte a pixel; null when it has none.
QImage AlphaOf(const CImgImage& image) {
    const QImage& pixels = image.Pixels();
    if (!pixels.hasAlphaChannel())
        return image.AlphaPlane();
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

} // namespace

uint32_t CTQImgEngine::GetTQImgFormatID(const QString& path) {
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
    request.minWidth = request.minHeight = std::max(0, size);
    request.autoRotate = CTQProfile::GetInt(kFormatSection, QStringLiteral("UseEXIFOrientation"), 1) != 0;
    request.abort = abort;
    QByteArray bytes;
    uint32_t fileCrc = 0;
    if (EImgStatus s = CImgFileReader::ReadAll(path, request.limits.maxFileBytes, bytes, fileCrc);
        s != EImgStatus::Ok)
        return Fail(s);
    const QByteArray extension = ExtensionOf(path);
    STQImgFileInfo loaded;
    LBitmap pixels;
    STQImgLoadExtras kept;
    int pageCount = 0;
    if (HasNoPixels(extension)) {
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
    }
    image = std::move(pixels);
    if (extras)
        *extras = std::move(kept);
    info = loaded;
    pages = pageCount;
    if (crc)
        *crc = fileCrc;
    return TQErr::Ok;
}
