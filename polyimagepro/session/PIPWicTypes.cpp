/*
 * Keeps a process-wide set of file extensions and reads image bytes through QImageReader, with the
 * extension as the format name. Add, Contains and All share one lock on the set. Decode and
 * ReadFacts do not consult it, so the caller has to check that a type is registered. Decode tests
 * size and abort flag before it reads pixels.
 */
#include "PIPWicTypes.h"

#include <QBuffer>
#include <QImageReader>
#include <mutex>
#include <set>

namespace {

struct SRegistry {
    std::mutex mutex;
    std::set<QByteArray> extensions;
};

SRegistry& Registry() {
    static SRegistry registry;
    return registry;
}

// Qt's limit is in whole MiB; at least one, so a small limit still admits small images.
int AllocationLimitMiB(int64_t bytes) {
    // The shift divides by 1 MiB and rounds down: 5,000,000 bytes give 4, and 1,000 bytes give 0,
    // raised to 1. Qt takes 0 as no limit at all, so the lower bound also keeps the limit in
    // force.
    return int(std::clamp<int64_t>(bytes >> 20, 1, std::numeric_limits<int>::max()));
}

void FillFacts(const QImageReader& reader, const QSize& size, SImgFileFacts& facts) {
    facts.formatId = EImgFormatId::Registered;
    facts.libraryFormat = ImgLibraryCode::Other;
    facts.fullWidth = size.width();
    facts.fullHeight = size.height();
    // Qt gives 0 when the count is not known and -1 on an error; both become one page.
    facts.pageCount = std::max(1, reader.imageCount());
}

} // namespace

bool CPIPWicTypes::Add(const QByteArray& extension) {
    // Case and outer blanks are removed, so " JP2 " and "jp2" are one entry. Adding it again
    // changes nothing and still returns true.
    const QByteArray key = extension.trimmed().toLower();
    if (key.isEmpty())
        return false;
    std::lock_guard lock(Registry().mutex);
    Registry().extensions.insert(key);
    return true;
}

bool CPIPWicTypes::Contains(const QByteArray& extension) {
    std::lock_guard lock(Registry().mutex);
    return Registry().extensions.count(extension.toLower()) != 0;
}

QStringList CPIPWicTypes::All() {
    std::lock_guard lock(Registry().mutex);
    QStringList all;
    for (const QByteArray& extension : Registry().extensions)
        all.append(QString::fromLatin1(extension));
    return all;
}

EImgStatus CPIPWicTypes::Decode(const QByteArray& bytes, const QByteArray& extension,
                                const SImgDecodeRequest& request, CImgImage& out) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, extension.toLower());
    reader.setAllocationLimit(AllocationLimitMiB(request.limits.maxPixelBytes));
    const QSize size = reader.size();
    if (!size.isValid())
        return EImgStatus::Corrupt;
    // One side is widened first, as 70000 x 70000 is 4,900,000,000 and overflows a 32-bit int.
    if (int64_t(size.width()) * size.height() > request.limits.maxPixels)
        return EImgStatus::TooLarge;
    if (request.abort && request.abort->load())
        return EImgStatus::Aborted;
    QImage pixels;
    if (!reader.read(&pixels) || pixels.isNull())
        return reader.error() == QImageReader::InvalidDataError ? EImgStatus::Corrupt
                                                                : EImgStatus::TooLarge;
    CImgImage image(std::move(pixels));
    if (image.IsNull())
        return EImgStatus::OutOfMemory;
    FillFacts(reader, size, image.Facts());
    image.Facts().page = request.page;
    if (request.progress)
        request.progress(100);
    // Assigned last, so a failed decode leaves the caller's image as it was.
    out = std::move(image);
    return EImgStatus::Ok;
}

EImgStatus CPIPWicTypes::ReadFacts(const QByteArray& bytes, const QByteArray& extension,
                                   SImgFileFacts& facts) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, extension.toLower());
    const QSize size = reader.size();
    if (!size.isValid())
        return EImgStatus::Corrupt;
    FillFacts(reader, size, facts);
    const QImage::Format format = reader.imageFormat();
    // Depths are reduced to three: 32 with alpha, 8 for up to 8 bits, else 24. RGB32 has 32 bits
    // but ignores alpha, so it gives 24; so does an unknown format.
    facts.headerBitsPerPixel = format == QImage::Format_Invalid ? 24
                               : QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha
                                   ? 32
                                   : QImage::toPixelFormat(format).bitsPerPixel() <= 8 ? 8 : 24;
    return EImgStatus::Ok;
}
