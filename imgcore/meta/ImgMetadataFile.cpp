/*
 * Rewrites the metadata of image files: EXIF, IPTC, XMP, comment and ICC profile. Merge and
 * EmbedProfile take paths, read the whole file, change it in memory and pass the new bytes to
 * Replace, so a failure before that leaves the file as it was. WithExif and ResetOrientation go
 * from bytes to bytes and let Exiv2's exceptions reach the caller, whereas Merge and EmbedProfile
 * turn them into an error text and TiffExif into an empty block. Edits run through an Exiv2 image,
 * except that PNG and WebP profiles take routes of their own.
 */
#include "ImgMetadataFile.h"

#include "ImgExiv2.h"
#include "ImgFileReader.h"
#include "ImgIccProfile.h"
#include "ImgLimits.h"
#include "ImgLoader.h"
#include "ImgPngChunks.h"
#include "ImgSniffer.h"

#include "TQException.h"
#include "TQFileReplacer.h"

#include <QFileInfo>
#include <algorithm>
#include <webp/mux.h>

namespace {

// An APP1 segment holds at most 65,533 bytes after its length field.
constexpr qsizetype kMaxApp1Payload = 65533;
// The length is given because the string holds null bytes; taken as a C string it would count 4
// bytes instead of 6 in FitsInApp1.
const QByteArray kExifHeader("Exif\0\0", 6);

QString ExifTooLarge() { return QStringLiteral("EXIF block too large"); }

// The id is set only after a successful read. The suffix goes to the sniffer in lower case, so
// Photo.JPG gives jpg.
EImgStatus ReadFile(const QString& path, QByteArray& bytes, EImgFormatId& id) {
    uint32_t crc = 0;
    const EImgStatus status = CImgFileReader::ReadAll(path, SImgLimits().maxFileBytes, bytes, crc);
    if (status == EImgStatus::Ok)
        id = CImgSniffer::Detect(bytes, QFileInfo(path).suffix().toLower().toUtf8());
    return status;
}

// What a merge takes from the source besides the given blocks.
struct SSourceExtras {
    std::string xmp;
    std::string comment;
};

// HEIF and AVIF come through libheif: Exiv2 0.27 finds no EXIF in their files.
SSourceExtras ExtrasOf(const QString& path, const QByteArray& bytes, EImgFormatId id) {
    SSourceExtras extras;
    if (id == EImgFormatId::HEIF || id == EImgFormatId::AVIF) {
        SImgFileFacts facts;
        // A failed read leaves xmp empty, and the merge goes on without it.
        if (CImgLoader::ReadFacts(path, SImgDecodeRequest(), facts) == EImgStatus::Ok)
            extras.xmp = facts.xmp.toStdString();
        return extras;
    }
    // A source Exiv2 cannot read has nothing more to give.
    try {
        const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
        extras.xmp = image->xmpPacket();
        extras.comment = image->comment();
    } catch (const Exiv2::AnyError&) {
    }
    return extras;
}

bool Writes(const Exiv2::Image& image, Exiv2::MetadataId kind) {
    return (image.checkMode(kind) & Exiv2::amWrite) != 0;
}

// Exiv2 drops the largest tags (maker note, preview) from EXIF that would not fit in
// one APP1 segment; the tags it dropped tell how large the whole would have been.
bool FitsInApp1(const Exiv2::ExifData& exif, Exiv2::ByteOrder order) {
    const QByteArray encoded = CImgExiv2::EncodeExif(exif, order);
    const Exiv2::ExifData kept = CImgExiv2::DecodeExif(encoded);
    // Each dropped tag adds its 12-byte directory entry and its value. If 60,000 bytes were
    // encoded and an 8,000-byte maker note was dropped, the sum is 6 + 60,000 + 12 + 8,000 =
    // 68,018. That is over 65,533, so Merge refuses instead of losing the note silently.
    qsizetype size = kExifHeader.size() + encoded.size();
    for (const Exiv2::Exifdatum& datum : exif)
        if (kept.findKey(Exiv2::ExifKey(datum.key())) == kept.end())
            size += 12 + datum.size();
    return size <= kMaxApp1Payload;
}

// Exiv2 0.27.6 names the ICCP chunk "VP8X" when it adds a profile to a simple WebP (one
// without a VP8X chunk), which damages the file; libwebpmux writes the extended form.
bool WebpWithProfile(const QByteArray& webp, const QByteArray& icc, QByteArray& out) {
    const WebPData in{reinterpret_cast<const uint8_t*>(webp.constData()), size_t(webp.size())};
    // The 0 tells libwebpmux not to copy its input, here and for the chunk, so webp and icc must
    // stay alive until the file is assembled.
    const std::unique_ptr<WebPMux, void (*)(WebPMux*)> mux(WebPMuxCreate(&in, 0), WebPMuxDelete);
    const WebPData profile{reinterpret_cast<const uint8_t*>(icc.constData()), size_t(icc.size())};
    WebPData assembled{};
    if (!mux || WebPMuxSetChunk(mux.get(), "ICCP", &profile, 0) != WEBP_MUX_OK ||
        WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK)
        return false;
    // The assembled buffer belongs to libwebp, so its bytes are copied out before WebPDataClear
    // frees it.
    out = QByteArray(reinterpret_cast<const char*>(assembled.bytes), qsizetype(assembled.size));
    WebPDataClear(&assembled);
    return true;
}

// IFD0 tags that describe a TIFF's own image data; in an EXIF block they would describe
// nothing, or point into a file they no longer belong to.
bool IsStructureTag(uint16_t tag) {
    static constexpr uint16_t kTags[] = {
        0x00FE, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109,
        0x010A, 0x0111, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011C, 0x0122, 0x0123,
        0x0124, 0x0125, 0x013D, 0x0140, 0x0142, 0x0143, 0x0144, 0x0145, 0x014A, 0x0152,
        0x0153, 0x0154, 0x0155, 0x015B, 0x0211, 0x0212, 0x0213, 0x02BC, 0x83BB, 0x8649,
        0x8773, 0xC612, 0xC614};
    return std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags);
}

// The result is always false, so a caller can set the text and return in one statement.
bool Fail(QString& error, const QString& text) {
    error = text;
    return false;
}

} // namespace

QByteArray CImgMetadataFile::TiffExif(const QString& path) {
    QByteArray bytes;
    EImgFormatId id = EImgFormatId::Unknown;
    return ReadFile(path, bytes, id) == EImgStatus::Ok ? TiffExif(bytes) : QByteArray();
}

QByteArray CImgMetadataFile::TiffExif(const QByteArray& bytes) {
    try {
        const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
        // This is a copy, so erasing from it leaves the image alone. Only the Image group, which
        // is IFD0, is filtered: the same tag number in another group, such as Photo, stays. Since
        // erase returns the next element, the loop must not advance after it.
        Exiv2::ExifData exif = image->exifData();
        for (auto it = exif.begin(); it != exif.end();)
            it = it->groupName() == "Image" && IsStructureTag(it->tag()) ? exif.erase(it) : std::next(it);
        return CImgExiv2::EncodeExif(exif, image->byteOrder());
    } catch (const Exiv2::AnyError&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool CImgMetadataFile::Replace(const QString& path, const QByteArray& bytes, QString& error) {
    try {
        // A CTQException from creating the replacer, writing or committing ends as false with its
        // message.
        CTQFileReplacer replacer(path);
        replacer.Write(bytes);
        replacer.Commit();
        return true;
    } catch (const CTQException& e) {
        return Fail(error, e.GetErrorMessage());
    }
}

bool CImgMetadataFile::Merge(const QString& source, const QString& target, const QByteArray& exif,
                             const QByteArray& iptc, QString& error) {
    try {
        QByteArray sourceBytes, targetBytes;
        EImgFormatId sourceId = EImgFormatId::Unknown, targetId = EImgFormatId::Unknown;
        if (EImgStatus s = ReadFile(source, sourceBytes, sourceId); s != EImgStatus::Ok)
            return Fail(error, CImgStatus::Text(s));
        if (EImgStatus s = ReadFile(target, targetBytes, targetId); s != EImgStatus::Ok)
            return Fail(error, CImgStatus::Text(s));
        const SSourceExtras extras = ExtrasOf(source, sourceBytes, sourceId);
        // The extras are copies, so the source's bytes can be released before the target is
        // opened.
        sourceBytes.clear();
        if (targetId == EImgFormatId::HEIF || targetId == EImgFormatId::AVIF)
            return Fail(error, CImgStatus::Text(EImgStatus::Unsupported));
        CImgExiv2::ImagePtr image = CImgExiv2::Open(targetBytes);
        // Exiv2 may write a TIFF's fields in place into the buffer it reads. Dropping this
        // reference leaves the image as the only holder, which gives the effect of OpenOwn without
        // a second copy of the file.
        targetBytes.clear();
        // A target that cannot take EXIF fails the merge, whereas IPTC, XMP and comment are left
        // out when the format has no support for them.
        if (!Writes(*image, Exiv2::mdExif))
            return Fail(error, CImgStatus::Text(EImgStatus::Unsupported));
        // The block replaces the image's tags instead of being added to them, so an empty block
        // leaves none. The IPTC block is treated the same way.
        const Exiv2::ExifData exifData = CImgExiv2::DecodeExif(exif);
        // Exiv2 writes the EXIF of these through its APP1-sized encoder, PNG and WebP too.
        const bool app1Sized = targetId == EImgFormatId::JPEG || targetId == EImgFormatId::PNG ||
                               targetId == EImgFormatId::WebP;
        if (app1Sized && !FitsInApp1(exifData, Exiv2::littleEndian))
            return Fail(error, ExifTooLarge());
        image->setExifData(exifData);
        if (Writes(*image, Exiv2::mdIptc))
            image->setIptcData(CImgExiv2::DecodeIptc(iptc));
        if (Writes(*image, Exiv2::mdXmp)) {
            // With the flag set, the source's raw packet is written instead of one built anew from
            // the parsed properties.
            image->setXmpPacket(extras.xmp);
            image->writeXmpFromPacket(true);
        }
        if (Writes(*image, Exiv2::mdComment))
            image->setComment(extras.comment);
        image->writeMetadata();
        return Replace(target, CImgExiv2::Bytes(*image), error);
    } catch (const Exiv2::AnyError& e) {
        return Fail(error, QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        return Fail(error, CImgStatus::Text(EImgStatus::OutOfMemory));
    }
}

bool CImgMetadataFile::EmbedProfile(const QString& path, const QByteArray& icc, QString& error) {
    try {
        QByteArray bytes;
        EImgFormatId id = EImgFormatId::Unknown;
        if (EImgStatus s = ReadFile(path, bytes, id); s != EImgStatus::Ok)
            return Fail(error, CImgStatus::Text(s));
        // Tested ahead of the choice by format, so bytes that Little CMS rejects are not embedded
        // in any of them.
        if (!CImgIccProfile::IsValid(icc))
            return Fail(error, QStringLiteral("Invalid ICC profile"));
        if (id == EImgFormatId::PNG || id == EImgFormatId::WebP) {
            QByteArray out;
            const bool ok = id == EImgFormatId::PNG ? CImgPngChunks::WithProfile(bytes, icc, out)
                                                    : WebpWithProfile(bytes, icc, out);
            if (!ok)
                return Fail(error, CImgStatus::Text(EImgStatus::Corrupt));
            return Replace(path, out, error);
        }
        if (id != EImgFormatId::JPEG && id != EImgFormatId::TIFF)
            return Fail(error, CImgStatus::Text(EImgStatus::Unsupported));
        CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
        // As in Merge, the image must be the sole holder of its buffer before a TIFF is written.
        bytes.clear();
        Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte*>(icc.constData()), long(icc.size()));
        // The true has Exiv2 test the profile as well; a failure throws and ends as the error
        // text.
        image->setIccProfile(profile, true);
        image->writeMetadata();
        return Replace(path, CImgExiv2::Bytes(*image), error);
    } catch (const Exiv2::AnyError& e) {
        return Fail(error, QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        return Fail(error, CImgStatus::Text(EImgStatus::OutOfMemory));
    }
}

QByteArray CImgMetadataFile::WithExif(const QByteArray& bytes, const QByteArray& exif, int width,
                                       int height, bool orientationApplied) {
    // Exiv2 may write into the buffer, and the caller's array must not change, hence a private
    // copy.
    CImgExiv2::ImagePtr image = CImgExiv2::OpenOwn(bytes);
    Exiv2::ExifData data = CImgExiv2::DecodeExif(exif);
    // If the pixels were already turned, a leftover orientation would make viewers turn them
    // again; 1 means shown as stored. An absent tag means the same, so none is added.
    if (orientationApplied && data.findKey(Exiv2::ExifKey("Exif.Image.Orientation")) != data.end())
        data["Exif.Image.Orientation"] = uint16_t(1);
    // The block may describe an image of another size, so both dimensions are overwritten, or
    // added if absent. A negative size becomes 0.
    data["Exif.Photo.PixelXDimension"] = uint32_t(std::max(width, 0));
    data["Exif.Photo.PixelYDimension"] = uint32_t(std::max(height, 0));
    image->setExifData(data);
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

QByteArray CImgMetadataFile::ResetOrientation(const QByteArray& bytes, bool swapDimensions) {
    CImgExiv2::ImagePtr image = CImgExiv2::OpenOwn(bytes);
    // A reference into the image, so the changes reach writeMetadata without a call to
    // setExifData.
    Exiv2::ExifData& exif = image->exifData();
    // Without EXIF there is no orientation to undo, and the bytes go back without being rewritten.
    if (exif.empty())
        return bytes;
    exif["Exif.Image.Orientation"] = uint16_t(1);
    const auto x = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
    const auto y = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
    // Both tags must be present for a swap. With 4000 by 3000, x's value is cloned first, because
    // setting x to 3000 overwrites it; y then gets 4000 from the clone.
    if (swapDimensions && x != exif.end() && y != exif.end()) {
        const Exiv2::Value::AutoPtr oldX = x->getValue();
        x->setValue(y->getValue().get());
        y->setValue(oldX.get());
    }
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}
