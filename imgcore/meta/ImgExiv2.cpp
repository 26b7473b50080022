/*
 * Wraps Exiv2 so that images and EXIF or IPTC blocks pass in and out as byte arrays. Init does its
 * work through a call_once, and the functions that open, encode, decode or set the log run it
 * first, so a caller needs no setup of its own. Open yields an image that the caller may change
 * and write, after which Bytes copies the file out of the image's memory. Warnings travel from
 * Exiv2's handler to the log held in an atomic pointer.
 */
#include "ImgExiv2.h"

#include "QDLLogfile.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<CQDLLogfile*> g_log{nullptr};
std::mutex g_xmpMutex;

// Exiv2 calls this around every use of its XMP toolkit.
void LockXmp(void*, bool lock) {
    // Lock and unlock arrive as two separate calls, so no scope guard can hold the mutex here.
    if (lock)
        g_xmpMutex.lock();
    else
        g_xmpMutex.unlock();
}

void OnMessage(int level, const char* text) {
    // Loaded once, so the null test and the call use the same log even if SetLog stores another in
    // between.
    CQDLLogfile* log = g_log.load();
    if (!log || level < Exiv2::LogMsg::warn || !text)
        return;
    QString line = QString::fromUtf8(text).trimmed();
    log->AddWarning(QStringLiteral("Exiv2: ") + line, 1);
}

} // namespace

void CImgExiv2::Init() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::LogMsg::setHandler(OnMessage);
        Exiv2::XmpParser::initialize(LockXmp, nullptr);
        // Exiv2 0.27 reads CR3 (and HEIF boxes) only when asked to.
        Exiv2::enableBMFF(true);
    });
}

void CImgExiv2::SetLog(CQDLLogfile* log) {
    Init();
    g_log.store(log);
}

CImgExiv2::ImagePtr CImgExiv2::Open(const QByteArray& bytes) {
    Init();
    Exiv2::Image* opened = Exiv2::ImageFactory::open(
        reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size())).release();
    // The deleter captures a byte array that shares its data with the argument, so the buffer
    // lives until the last pointer to the image goes.
    ImagePtr image(opened, [bytes](Exiv2::Image* owned) { delete owned; });
    if (!image)
        throw Exiv2::Error(Exiv2::kerFileContainsUnknownImageType);
    image->readMetadata();
    return image;
}

CImgExiv2::ImagePtr CImgExiv2::OpenOwn(QByteArray bytes) {
    // Once this parameter is gone, the image's deleter is the only holder of the detached buffer.
    bytes.detach();
    return Open(bytes);
}

QByteArray CImgExiv2::Bytes(Exiv2::Image& image) {
    Exiv2::BasicIo& io = image.io();
    const long size = io.size();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    // Earlier reads or writes may have moved the position. A short read throws, so uninitialised
    // bytes are not returned.
    io.seek(0, Exiv2::BasicIo::beg);
    if (size > 0 && io.read(reinterpret_cast<Exiv2::byte*>(bytes.data()), size) != size)
        throw Exiv2::Error(Exiv2::kerFailedToReadImageData);
    return bytes;
}

QByteArray CImgExiv2::EncodeExif(const Exiv2::ExifData& data, Exiv2::ByteOrder order) {
    Init();
    // No tags give an empty block, which DecodeExif turns back into empty data.
    if (data.empty())
        return {};
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order, data);
    return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

Exiv2::ExifData CImgExiv2::DecodeExif(const QByteArray& block) {
    Init();
    Exiv2::ExifData data;
    if (!block.isEmpty()) {
        Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte*>(block.constData()),
                                  uint32_t(block.size()));
    }
    return data;
}

QByteArray CImgExiv2::EncodeIptc(const Exiv2::IptcData& data) {
    Init();
    const Exiv2::DataBuf buf = Exiv2::IptcParser::encode(data);
    return QByteArray(reinterpret_cast<const char*>(buf.pData_), qsizetype(buf.size_));
}

Exiv2::IptcData CImgExiv2::DecodeIptc(const QByteArray& block) {
    Init();
    Exiv2::IptcData data;
    // The IPTC parser reports a bad block through its return value; it is raised as an exception
    // to match DecodeExif.
    if (!block.isEmpty() &&
        Exiv2::IptcParser::decode(data, reinterpret_cast<const Exiv2::byte*>(block.constData()),
                                  uint32_t(block.size())) != 0)
        throw Exiv2::Error(Exiv2::kerCorruptedMetadata);
    return data;
}
