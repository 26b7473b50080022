/*
 * Moves metadata from a source image file to a target whose pixels are already written. Carry
 * reads the source's facts, merges them into the target, then opens the result again to see what
 * survived and to correct the entries that describe the pixels. The target file is therefore
 * rewritten twice, and the corrections rest on the merge having come first.
 */
#include "imageeditor/TQImgSaveMetadata.h"

#include "meta/ImgExiv2.h"
#include "ImgLoader.h"
#include "ImgMetadataFile.h"
#include "LBitmap.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace {

constexpr int kThumbnailSide = 160;
constexpr int kThumbnailQuality = 85;

bool FactsOf(const QString& path, SImgFileFacts& facts) {
    SImgDecodeRequest request;
    request.factsOnly = true;
    return CImgLoader::ReadFacts(path, request, facts) == EImgStatus::Ok;
}

// Fits the picture into a 160 x 160 square with its proportions kept: 4000 x 3000 becomes 160 x
// 120. Smaller pictures are enlarged to the same limit.
QByteArray Thumbnail(const LBitmap& written) {
    const QImage small = written.Image().scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    small.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", kThumbnailQuality);
    return jpeg;
}

// The EXIF of the written file: its size, upright, and a thumbnail of its own pixels.
void DescribeWritten(Exiv2::Image& image, const LBitmap& written, bool turned) {
    // Setting sizes in an empty EXIF would create a block that the file did not have.
    Exiv2::ExifData& exif = image.exifData();
    if (exif.empty())
        return;
    // Looked up first because operator[] adds a missing key.
    if (turned && exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation")) != exif.end())
        exif["Exif.Image.Orientation"] = uint16_t(1);
    exif["Exif.Photo.PixelXDimension"] = uint32_t(written.GetWidth());
    exif["Exif.Photo.PixelYDimension"] = uint32_t(written.GetHeight());
    // The resolution the pixels were written with, so that the EXIF says what the JFIF
    // density or the file's own resolution says.
    if (written.GetXResolution() > 0 && written.GetYResolution() > 0) {
        exif["Exif.Image.XResolution"] = Exiv2::URational(uint32_t(written.GetXResolution()), 1);
        exif["Exif.Image.YResolution"] = Exiv2::URational(uint32_t(written.GetYResolution()), 1);
        exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
    }
    // Must be read before the erase below; a file without a thumbnail does not gain one.
    const bool hadThumbnail = Exiv2::ExifThumbC(exif).copy().size_ > 0;
    Exiv2::ExifThumb thumb(exif);
    thumb.erase();
    if (hadThumbnail) {
        const QByteArray jpeg = Thumbnail(written);
        thumb.setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
    }
    Exiv2::XmpData& xmp = image.xmpData();
    if (turned && xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")) != xmp.end())
        xmp["Xmp.tiff.Orientation"] = "1";
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool CTQImgSaveMetadata::Carry(const QString& source, const QString& target, const LBitmap& written,
                               bool turnedOnLoad, bool& lost, QString& error) {
    lost = false;
    SImgFileFacts facts;
    // A source that cannot be read or has none of the three kinds counts as success with nothing
    // lost.
    if (!FactsOf(source, facts) || (facts.exif.isEmpty() && facts.iptc.isEmpty() && facts.xmp.isEmpty()))
        return true;
    if (!CImgMetadataFile::Merge(source, target, facts.exif, facts.iptc, error)) {
        // A type without room for metadata keeps the pixels; the user is told what is lost.
        lost = true;
        // The call still succeeds, so the loss is told by the flag alone and no error text is left
        // behind.
        error.clear();
        return true;
    }
    try {
        CImgExiv2::ImagePtr image = CImgExiv2::Open(ReadAll(target));
        // Compares by kind, not by entry: a kind counts as lost only when the source had it and
        // the target has none of it. XMP kept only as a raw packet still counts as present.
        lost = (!facts.exif.isEmpty() && image->exifData().empty()) ||
               (!facts.iptc.isEmpty() && image->iptcData().empty()) ||
               (!facts.xmp.isEmpty() && image->xmpData().empty() && image->xmpPacket().empty());
        DescribeWritten(*image, written, turnedOnLoad);
        // The image was opened from bytes in memory, so this updates those bytes; the file itself
        // changes only with Replace.
        image->writeMetadata();
        return CImgMetadataFile::Replace(target, CImgExiv2::Bytes(*image), error);
    } catch (const Exiv2::AnyError& e) {
        error = QString::fromStdString(e.what());
        return false;
    }
}
