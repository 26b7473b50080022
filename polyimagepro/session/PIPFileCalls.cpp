// The calls that tell facts of files without loading them, and the readable types.
#include "PolyImagePro.h"

#include "PIPBlock.h"
#include "PIPFileFacts.h"
#include "PIPSession.h"
#include "PIPWicTypes.h"

#include "ImgFileReader.h"
#include "ImgLoader.h"

#include <QFileInfo>

namespace {

QByteArray ExtensionOf(const QString& path) {
    return QFileInfo(path).suffix().toLower().toUtf8();
}

// The depth of a type whose header does not tell it: a decode as small as the type allows.
uint8_t DecodedDepth(const QString& path, int page) {
    SImgDecodeRequest request;
    request.page = page;
    request.minWidth = request.minHeight = 1;
    CImgImage image;
    return CImgLoader::LoadFile(path, request, image) == EImgStatus::Ok
               ? uint8_t(image.BitsPerPixel())
               : 0;
}

EImgStatus ReadFileFacts(const QString& path, int page, bool withExif, SImgFileFacts& facts) {
    const EImgStatus status = withExif ? CPIPFileFacts::ReadWithExif(path, page, facts)
                                       : CPIPFileFacts::Read(path, page, false, facts);
    if (status == EImgStatus::Ok && facts.headerBitsPerPixel == 0)
        facts.headerBitsPerPixel = DecodedDepth(path, page);
    return status;
}

QString CompressionOf(int32_t code) {
    switch (code) {
    case ImgLibraryCode::JpegBaseline: return QStringLiteral("JPEG baseline");
    case ImgLibraryCode::JpegProgressive: return QStringLiteral("JPEG progressive");
    case ImgLibraryCode::Png:
    case ImgLibraryCode::TiffZip: return QStringLiteral("Deflate");
    case ImgLibraryCode::Bmp:
    case ImgLibraryCode::Tga:
    case ImgLibraryCode::TiffNone: return QStringLiteral("None");
    case ImgLibraryCode::TgaRle: return QStringLiteral("RLE");
    case ImgLibraryCode::TiffRle: return QStringLiteral("PackBits");
    case ImgLibraryCode::TiffLzw:
    case ImgLibraryCode::Gif:
    case ImgLibraryCode::GifInterlaced: return QStringLiteral("LZW");
    case ImgLibraryCode::Heif: return QStringLiteral("HEVC");
    case ImgLibraryCode::Avif: return QStringLiteral("AV1");
    default: return {};
    }
}

QString ColourModelOf(uint8_t bitsPerPixel, int32_t code) {
    switch (bitsPerPixel) {
    case 8: return code == ImgLibraryCode::JpegBaseline || code == ImgLibraryCode::JpegProgressive
                       ? QStringLiteral("Grey") : QStringLiteral("Indexed");
    case 16: return QStringLiteral("Grey");
    case 24:
    case 48: return QStringLiteral("RGB");
    case 32: return QStringLiteral("RGBA");
    default: return {};
    }
}

void SetText(QString* out, const QString& text) {
    if (out)
        *out = text;
}

} // namespace

int32_t cGetImageFileInfoW(const QString& path, int16_t page, int32_t* format, uint32_t* width,
                           uint32_t* height, uint8_t* bitsPerPixel, uint32_t* pages,
                           QString* name, QString* compression, QString* colourModel,
                           QString* fourth, QString* fifth) {
    return cGetImageFileInfoExW(path, page, 0, format, width, height, bitsPerPixel, pages, name,
                                compression, colourModel, fourth, nullptr, nullptr, nullptr,
                                nullptr, fifth);
}

int32_t cGetImageFileInfoExW(const QString& path, int16_t page, int32_t, int32_t* format,
                             uint32_t* width, uint32_t* height, uint8_t* bitsPerPixel,
                             uint32_t* pages, QString* name, QString* compression,
                             QString* colourModel, QString* fourth, uint32_t* exif, uint32_t* iptc,
                             int16_t* value1, int16_t* value2, QString* fifth) {
    SImgFileFacts facts;
    for (uint32_t* block : {exif, iptc})
        if (block)
            *block = 0;
    try {
        if (ReadFileFacts(path, page, exif != nullptr, facts) != EImgStatus::Ok)
            return 0;
        if (value1) *value1 = 0;
        if (value2) *value2 = 0;
        if (exif && !facts.exif.isEmpty())
            *exif = CPIPHandleTable::Instance().Add(std::make_shared<CPIPExifBlock>(facts.exif));
        if (iptc && !facts.iptc.isEmpty())
            *iptc = CPIPHandleTable::Instance().Add(std::make_shared<CPIPIptcBlock>(facts.iptc));
        if (format) *format = facts.libraryFormat;
        if (width) *width = uint32_t(std::max(facts.fullWidth, 0));
        if (height) *height = uint32_t(std::max(facts.fullHeight, 0));
        if (bitsPerPixel) *bitsPerPixel = facts.headerBitsPerPixel;
        if (pages) *pages = uint32_t(std::max(facts.pageCount, 0));
        const SImgFormatInfo* info = CImgFormatTable::Find(facts.formatId);
        SetText(name, info ? QString::fromLatin1(info->name) : QString());
        SetText(compression, CompressionOf(facts.libraryFormat));
        SetText(colourModel, ColourModelOf(facts.headerBitsPerPixel, facts.libraryFormat));
        SetText(fourth, QString(""));
        SetText(fifth, QString(""));
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t cIsSupportedImageFileW(const QString& path, int32_t, int32_t sniff) {
    const QByteArray extension = ExtensionOf(path);
    if (CPIPWicTypes::Contains(extension))
        return 1;
    if (!sniff)
        return cGetSupportedFileExtensions().contains(QString::fromUtf8(extension)) ? 1 : 0;
    QByteArray head;
    bool whole = false;
    try {
        if (CImgFileReader::ReadHead(path, 64, head, whole) != EImgStatus::Ok)
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return CImgLoader::DetectFormat(head, extension) != EImgFormatId::Unknown ? 1 : 0;
}

QStringList cGetSupportedFileExtensions() {
    QStringList all;
    for (const SImgFormatInfo& info : CImgFormatTable::All())
        if (info.readable && *info.extensions)
            all += QString::fromLatin1(info.extensions).split(u';');
    all += CPIPWicTypes::All();
    all.append(QString(""));
    return all;
}

int32_t cAddWicFileType(uint32_t session, const QByteArray& extension) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    return CPIPWicTypes::Add(extension) ? 1 : s->Fail(EImgStatus::Unsupported);
}
