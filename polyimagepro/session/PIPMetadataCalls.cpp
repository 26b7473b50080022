// The calls that write metadata into files and turn files.
#include "PolyImagePro.h"

#include "PIPBlock.h"

#include "ImgFileRotator.h"
#include "ImgFormatTable.h"
#include "ImgLoader.h"
#include "ImgMetadataFile.h"

#include <algorithm>

namespace {

// The bytes of a block handle: 0 is an empty block, a stale handle none.
template <class Block>
bool BlockBytes(uint32_t handle, QByteArray& bytes) {
    if (handle == 0)
        return true;
    const auto block = Block::FromHandle(handle);
    if (block)
        bytes = block->Bytes();
    return block != nullptr;
}

int32_t Result(bool ok, const QString& error, QString* text) {
    if (text)
        *text = ok ? QString() : error;
    return ok ? 1 : 0;
}

} // namespace

int32_t cMergeMetadataW(const QString& source, const QString& target, uint32_t exif,
                        uint32_t iptc, QString* text) {
    QByteArray exifBytes, iptcBytes;
    if (!BlockBytes<CPIPExifBlock>(exif, exifBytes) || !BlockBytes<CPIPIptcBlock>(iptc, iptcBytes))
        return Result(false, QStringLiteral("Invalid handle"), text);
    QString error;
    return Result(CImgMetadataFile::Merge(source, target, exifBytes, iptcBytes, error), error, text);
}

int32_t cRotateImageFileExW(const QString& source, const QString& target, int32_t kind,
                            int32_t trim, int32_t resetOrientation, int32_t keepTime,
                            QString* text) {
    CImgFileRotator::SOptions options;
    options.trim = trim != 0;
    options.resetOrientation = resetOrientation != 0;
    options.keepTime = keepTime != 0;
    QString error;
    const EImgStatus status = CImgFileRotator::Rotate(source, target, kind, options, error);
    return Result(status == EImgStatus::Ok, error, text);
}

int32_t cGetImageFileInfoExW(const QString& path, int16_t page, int32_t, int32_t* format,
                             uint32_t* width, uint32_t* height, uint8_t* bitsPerPixel,
                             uint32_t* pages, QString* description, QString* text2,
                             QString* text3, QString* text4, uint32_t* exif, uint32_t* iptc,
                             int16_t* value1, int16_t* value2, QString* text5) {
    for (QString* text : {description, text2, text3, text4, text5})
        if (text)
            text->clear();
    if (exif)
        *exif = 0;
    if (iptc)
        *iptc = 0;
    try {
        // The smallest decode the type allows tells the depth with the facts.
        SImgDecodeRequest request;
        request.page = page;
        request.minWidth = request.minHeight = 1;
        CImgImage image;
        if (CImgLoader::LoadFile(path, request, image) != EImgStatus::Ok)
            return 0;
        const SImgFileFacts& facts = image.Facts();
        if (format) *format = facts.libraryFormat;
        if (width) *width = uint32_t(facts.fullWidth);
        if (height) *height = uint32_t(facts.fullHeight);
        if (bitsPerPixel) *bitsPerPixel = uint8_t(image.BitsPerPixel());
        if (pages) *pages = uint32_t(std::max(1, facts.pageCount));
        if (value1) *value1 = 0;
        if (value2) *value2 = 0;
        if (const SImgFormatInfo* info = CImgFormatTable::Find(facts.formatId); info && description)
            *description = QString::fromLatin1(info->name);
        if (exif && !facts.exif.isEmpty())
            *exif = CPIPHandleTable::Instance().Add(std::make_shared<CPIPExifBlock>(facts.exif));
        if (iptc && !facts.iptc.isEmpty())
            *iptc = CPIPHandleTable::Instance().Add(std::make_shared<CPIPIptcBlock>(facts.iptc));
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
