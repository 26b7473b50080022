#pragma once

// Exiv2 0.27 hands its images out as std::auto_ptr; the deprecation warnings that
// brings are Exiv2's, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <QByteArray>
#include <memory>

class CQDLLogfile;

// Exiv2 as the imaging core uses it: files go to it as bytes in memory, never as paths
// (it would map them and take URL-like paths as network addresses), and what it writes
// comes back as bytes for the caller to put on disk.
class CImgExiv2 {
public:
    // Exiv2 reads the bytes in place: the pointer keeps them alive with the image.
    using ImagePtr = std::shared_ptr<Exiv2::Image>;

    // Sets Exiv2 up once per process. Its XMP toolkit would otherwise start lazily on
    // the first XMP parse, and that start is not thread-safe; its warnings would go to
    // stderr. Every entry below calls it.
    static void Init();
    // The log that receives Exiv2's warnings (level 1); null drops them.
    static void SetLog(CQDLLogfile* log);

    // An image over the bytes, its metadata read. Throws Exiv2::AnyError for
    // bytes Exiv2 does not know or cannot read.
    static ImagePtr Open(const QByteArray& bytes);
    // The same over bytes of its own, for an image whose metadata will be written: Exiv2
    // writes a TIFF's changed fields in place into the buffer it reads, which must not be
    // one the caller (or any array sharing it) still holds.
    static ImagePtr OpenOwn(QByteArray bytes);
    // The image's file as it is now (after writeMetadata).
    static QByteArray Bytes(Exiv2::Image& image);

    // An EXIF block (a TIFF structure without "Exif\0\0") and the data it holds. An empty
    // block is empty data; a block Exiv2 cannot read throws Exiv2::AnyError.
    static QByteArray EncodeExif(const Exiv2::ExifData& data, Exiv2::ByteOrder order);
    static Exiv2::ExifData DecodeExif(const QByteArray& block);
    static QByteArray EncodeIptc(const Exiv2::IptcData& data);
    static Exiv2::IptcData DecodeIptc(const QByteArray& block);
};
