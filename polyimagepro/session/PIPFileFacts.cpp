#include "PIPFileFacts.h"

#include "PIPWicTypes.h"

#include "ImgFileReader.h"
#include "ImgFormatTable.h"
#include "ImgLoader.h"
#include "ImgMetadataFile.h"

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

SImgDecodeRequest FactsRequest(int page, bool metadata) {
    SImgDecodeRequest request;
    request.page = page;
    request.factsOnly = true;
    request.metadata = metadata;
    request.minWidth = request.minHeight = 1;
    return request;
}

} // namespace

EImgStatus CPIPFileFacts::Read(const QString& path, int page, bool metadata, SImgFileFacts& facts) {
    const QByteArray extension = QFileInfo(path).suffix().toLower().toUtf8();
    for (const int64_t length : kHeadBytes) {
        QByteArray head;
        bool whole = false;
        if (EImgStatus s = CImgFileReader::ReadHead(path, length, head, whole); s != EImgStatus::Ok)
            return s;
        const EImgFormatId id = CImgLoader::DetectFormat(head, extension);
        if (id == EImgFormatId::Unknown)
            return CPIPWicTypes::Contains(extension) ? CPIPWicTypes::ReadFacts(head, extension, facts)
                                                     : EImgStatus::UnknownFormat;
        if (!whole && !FactsInHead(id))
            break;
        CImgImage image;
        const EImgStatus status = CImgLoader::LoadBytes(head, extension, FactsRequest(page, metadata), image);
        if (status == EImgStatus::Ok || whole) {
            facts = image.Facts();
            return status;
        }
    }
    return CImgLoader::ReadFacts(path, FactsRequest(page, metadata), facts);
}

EImgStatus CPIPFileFacts::ReadWithExif(const QString& path, int page, SImgFileFacts& facts) {
    const EImgStatus status = Read(path, page, true, facts);
    if (status == EImgStatus::Ok && facts.exif.isEmpty() &&
        (facts.formatId == EImgFormatId::TIFF || CImgFormatTable::IsRaw(facts.formatId)))
        facts.exif = CImgMetadataFile::TiffExif(path);
    return status;
}
