// The calls that tell facts of files without loading them, and the readable types.
#include "PolyImagePro.h"

#include "PIPSession.h"
#include "PIPWicTypes.h"

#include "ImgFileReader.h"
#include "ImgLoader.h"

#include <QFileInfo>

namespace {

// Heads read in turn before a file is read whole: the first holds nearly every header,
// the second the rest but for files with huge metadata segments.
constexpr int64_t kHeadBytes[] = {64 * 1024, 1024 * 1024};

// Types whose facts all stand in the file's head, so a read of the head that succeeds is
// the answer (TIFF, GIF and the container types count pages or keep directories anywhere).
bool FactsInHead(EImgFormatId id) {
    return id == EImgFormatId::JPEG || id == EImgFormatId::PNG || id == EImgFormatId::BMP ||
           id == EImgFormatId::TGA || id == EImgFormatId::PSD;
}

// Gives the last suffix in lower case, "jpg" for "photo.JPG", and an empty array for a name
// without one.
QByteArray ExtensionOf(const QString& path) {
    return QFileInfo(path).suffix().toLower().toUtf8();
}

// Asks for facts only; the minimum size of 1 by 1 matters to DecodedDepth, which reuses this
// request for a real decode and wants it as small as possible.
SImgDecodeRequest FactsRequest(int page) {
    SImgDecodeRequest request;
    request.page = page;
    request.factsOnly = true;
    request.metadata = false;
    request.minWidth = request.minHeight = 1;
    return request;
}

// The depth of a type whose header does not tell it: a decode as small as the type allows.
uint8_t DecodedDepth(const QString& path, int page) {
    SImgDecodeRequest request = FactsRequest(page);
    request.factsOnly = false;
    CImgImage image;
    return CImgLoader::LoadFile(path, request, image) == EImgStatus::Ok
               ? uint8_t(image.BitsPerPixel())
               : 0;
}

// The facts from heads of growing length, then from the whole file.
EImgStatus ReadHeadFacts(const QString& path, int page, SImgFileFacts& facts) {
    const QByteArray extension = ExtensionOf(path);
    // A 200 KB JPEG whose header lies beyond 64 KB fails in the first round and is decided in the
    // second, whose head holds all of it.
    for (const int64_t length : kHeadBytes) {
        QByteArray head;
        bool whole = false;
        if (EImgStatus s = CImgFileReader::ReadHead(path, length, head, whole); s != EImgStatus::Ok)
            return s;
        const EImgFormatId id = CImgLoader::DetectFormat(head, extension);
        // Without a known format only a registered WIC type can still answer; no longer head is
        // tried.
        if (id == EImgFormatId::Unknown)
            return CPIPWicTypes::Contains(extension) ? CPIPWicTypes::ReadFacts(head, extension, facts)
                                                     : EImgStatus::UnknownFormat;
        // For the other types a partial head could give a wrong page count, so they go straight to
        // the full read below the loop.
        if (!whole && !FactsInHead(id))
            break;
        CImgImage image;
        const EImgStatus status = CImgLoader::LoadBytes(head, extension, FactsRequest(page), image);
        // A failure on a partial head may only mean that it was too short, so the loop goes on.
        // Once the head is the whole file, the status is final either way.
        if (status == EImgStatus::Ok || whole) {
            facts = image.Facts();
            return status;
        }
    }
    return CImgLoader::ReadFacts(path, FactsRequest(page), facts);
}

EImgStatus ReadFileFacts(const QString& path, int page, SImgFileFacts& facts) {
    const EImgStatus status = ReadHeadFacts(path, page, facts);
    // The extra decode runs only when the header left the depth at 0. If it fails, the depth stays
    // 0 but the status stays Ok, since the other facts still hold.
    if (status == EImgStatus::Ok && facts.headerBitsPerPixel == 0)
        facts.headerBitsPerPixel = DecodedDepth(path, page);
    return status;
}

// Several library codes share a name because the answer is the method and not the file type: PNG
// and zipped TIFF both give "Deflate". Codes not listed give an empty text.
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
    // JPEG has no palette, so eight bits mean grey there; the other codes answer "Indexed".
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
    SImgFileFacts facts;
    try {
        // The outputs are written only after this read succeeds, so unreadable files leave them
        // untouched. Each output may be null when the caller does not need it.
        if (ReadFileFacts(path, page, facts) != EImgStatus::Ok)
            return 0;
        if (format) *format = facts.libraryFormat;
        // Clamped before the cast, as -1 would otherwise turn into 4294967295.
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
    // A registered WIC extension is accepted by name alone, even when `sniff` is set, and the file
    // is not opened.
    if (CPIPWicTypes::Contains(extension))
        return 1;
    // Without `sniff` only the name counts, so the file need not exist.
    if (!sniff)
        return cGetSupportedFileExtensions().contains(QString::fromUtf8(extension)) ? 1 : 0;
    QByteArray head;
    bool whole = false;
    try {
        // 64 bytes are read just to detect the format; a file that cannot be read counts as not
        // supported.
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
    // The session serves to check the handle and to record a failure. The type itself is
    // registered with CPIPWicTypes, so it also counts for the calls above that take no session.
    return CPIPWicTypes::Add(extension) ? 1 : s->Fail(EImgStatus::Unsupported);
}
