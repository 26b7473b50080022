// The calls that write metadata into files and turn files.
#include "PolyImagePro.h"

#include "PIPBlock.h"

#include "ImgFileRotator.h"
#include "ImgMetadataFile.h"


namespace {

// The bytes of a block handle: 0 is an empty block, a stale handle none.
template <class Block>
bool BlockBytes(uint32_t handle, QByteArray& bytes) {
    if (handle == 0)
        return true;
    // The block is held by a shared pointer while its bytes are read. For a stale handle the bytes
    // are left untouched and false is returned.
    const auto block = Block::FromHandle(handle);
    if (block)
        bytes = block->Bytes();
    return block != nullptr;
}

// Turns an outcome into 1 or 0 and fills the optional text. Success empties it, so a message from
// an earlier call does not remain.
int32_t Result(bool ok, const QString& error, QString* text) {
    if (text)
        *text = ok ? QString() : error;
    return ok ? 1 : 0;
}

} // namespace

int32_t cMergeMetadataW(const QString& source, const QString& target, uint32_t exif,
                        uint32_t iptc, QString* text) {
    QByteArray exifBytes, iptcBytes;
    // Both handles are resolved before Merge runs, so an invalid one is reported before any file
    // is touched.
    if (!BlockBytes<CPIPExifBlock>(exif, exifBytes) || !BlockBytes<CPIPIptcBlock>(iptc, iptcBytes))
        return Result(false, QStringLiteral("Invalid handle"), text);
    QString error;
    // Result takes the error by reference and reads it only after Merge has returned. Taken by
    // value, it could be copied before Merge had filled it in.
    return Result(CImgMetadataFile::Merge(source, target, exifBytes, iptcBytes, error), error, text);
}

int32_t cRotateImageFileExW(const QString& source, const QString& target, int32_t kind,
                            int32_t trim, int32_t resetOrientation, int32_t keepTime,
                            QString* text) {
    CImgFileRotator::SOptions options;
    // Any value other than 0 switches an option on, so -1 and 1 mean the same.
    options.trim = trim != 0;
    options.resetOrientation = resetOrientation != 0;
    options.keepTime = keepTime != 0;
    QString error;
    const EImgStatus status = CImgFileRotator::Rotate(source, target, kind, options, error);
    return Result(status == EImgStatus::Ok, error, text);
}
