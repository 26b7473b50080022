/*
 * Turns or mirrors an image file and writes the result to a target path. Rotate notes the source's
 * times, gets the new bytes from Turned and hands them to CImgMetadataFile::Replace. Turned reads
 * the file, detects its format, lets Turn pick the method for that format and then resets the EXIF
 * orientation if asked. Failures come back as a status, and the target is not touched unless
 * Turned succeeded.
 */
#include "ImgFileRotator.h"

#include "ImgDecodedTurn.h"
#include "ImgExiv2.h"
#include "ImgFileReader.h"
#include "ImgLimits.h"
#include "ImgMetadataFile.h"
#include "ImgPngTurn.h"
#include "ImgSniffer.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <turbojpeg.h>

namespace {

struct STjCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct STjFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// The kind indexes kOperations, so it must lie in 0 to 5. The transform rearranges the JPEG's
// coefficients, so the image is not compressed with loss a second time.
EImgStatus TurnJpeg(const QByteArray& jpeg, int kind, bool trim, QByteArray& out, QString& error) {
    const std::unique_ptr<void, STjCloser> handle(tjInitTransform());
    if (!handle)
        return EImgStatus::OutOfMemory;
    tjtransform transform{};
    constexpr int kOperations[] = {TJXOP_NONE, TJXOP_ROT90, TJXOP_ROT180, TJXOP_ROT270,
                                   TJXOP_HFLIP, TJXOP_VFLIP};
    transform.op = kOperations[kind];
    // Partial blocks at a right or bottom edge cannot be moved to the opposite side. With trim
    // they are cut off: an image 1000 pixels wide with 16-pixel blocks, flipped left to right,
    // keeps 62 blocks, or 992 pixels. Without trim such an image fails.
    transform.options = trim ? TJXOPT_TRIM : TJXOPT_PERFECT;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int result = tjTransform(handle.get(), reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                   (unsigned long)jpeg.size(), 1, &buffer, &size, &transform, 0);
    // TurboJPEG allocates the output because buffer starts null. Ownership is taken before the
    // result is tested, so a failed call frees it too.
    const std::unique_ptr<unsigned char, STjFree> owned(buffer);
    if (result != 0) {
        error = QString::fromUtf8(tjGetErrorStr2(handle.get()));
        return EImgStatus::Corrupt;
    }
    out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    return EImgStatus::Ok;
}

void KeepTime(const QString& path, const struct stat& before) {
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// Keeps a specific message such as TurboJPEG's and fills in the status text only where none was
// set.
EImgStatus Failed(EImgStatus status, QString& error) {
    if (error.isEmpty())
        error = CImgStatus::Text(status);
    return status;
}

} // namespace

EImgStatus CImgFileRotator::Turn(const QByteArray& bytes, EImgFormatId id, int kind, bool trim,
                                 QByteArray& out, QString& error) {
    switch (id) {
    case EImgFormatId::JPEG:
        return TurnJpeg(bytes, kind, trim, out, error);
    case EImgFormatId::PNG:
        return CImgPngTurn::Turn(bytes, kind, SImgLimits(), out);
    case EImgFormatId::TIFF:
    case EImgFormatId::BMP:
    case EImgFormatId::TGA:
        return CImgDecodedTurn::Turn(bytes, id, kind, out);
    default:
        return EImgStatus::Unsupported;
    }
}

EImgStatus CImgFileRotator::Turned(const QString& source, int kind, const SOptions& options,
                                   QByteArray& turned, QString& error) {
    error.clear();
    try {
        QByteArray bytes;
        uint32_t crc = 0;
        if (EImgStatus s = CImgFileReader::ReadAll(source, SImgLimits().maxFileBytes, bytes, crc);
            s != EImgStatus::Ok)
            return Failed(s, error);
        turned = bytes;
        // Any other kind, None among them, hands back the file unchanged, so resetOrientation has
        // no effect then.
        if (kind < Quarter || kind > Flip)
            return EImgStatus::Ok;
        const EImgFormatId id = CImgSniffer::Detect(bytes, QFileInfo(source).suffix().toLower().toUtf8());
        if (EImgStatus s = Turn(bytes, id, kind, options.trim, turned, error); s != EImgStatus::Ok)
            return Failed(s, error);
        // BMP and TGA have no place for EXIF.
        if (options.resetOrientation && id != EImgFormatId::BMP && id != EImgFormatId::TGA)
            turned = CImgMetadataFile::ResetOrientation(turned, SwapsSides(kind));
        return EImgStatus::Ok;
    } catch (const Exiv2::AnyError& e) {
        // ResetOrientation does not catch Exiv2's exceptions itself, so they end here.
        error = QString::fromUtf8(e.what());
        return EImgStatus::Corrupt;
    } catch (const std::bad_alloc&) {
        return Failed(EImgStatus::OutOfMemory, error);
    }
}

EImgStatus CImgFileRotator::Rotate(const QString& source, const QString& target, int kind,
                                   const SOptions& options, QString& error) {
    struct stat before {};
    // Taken before anything is written: when source and target are the same file, its old times
    // are gone after Replace.
    const bool dated = ::stat(QFile::encodeName(source).constData(), &before) == 0;
    QByteArray turned;
    if (EImgStatus s = Turned(source, kind, options, turned, error); s != EImgStatus::Ok)
        return s;
    // Writing a file's own bytes back over it would gain nothing; a different target still gets
    // its copy.
    if (kind == None && source == target)
        return EImgStatus::Ok;
    if (!CImgMetadataFile::Replace(target, turned, error))
        return EImgStatus::CannotOpen;
    if (options.keepTime && dated)
        KeepTime(target, before);
    return EImgStatus::Ok;
}
