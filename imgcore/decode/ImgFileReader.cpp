/*
 * Loads a regular file whole, with a checksum, or only its head. One fstat at the start fixes the
 * buffer size, and a file that turns out to end sooner is reported as Corrupt. The output bytes
 * are filled only on success and stay empty after a failure.
 */
#include "ImgFileReader.h"

#include "CCITT32.h"
#include "TQUniqueFd.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

EImgStatus CImgFileReader::ReadAll(const QString& path, int64_t maxBytes, QByteArray& bytes,
                                   uint32_t& crc, const std::function<void(int64_t)>& afterChunk) {
    bytes.clear();
    crc = 0;
    CTQUniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd.IsValid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return EImgStatus::CannotOpen;
    if (st.st_size > maxBytes || st.st_size > int64_t(INT32_MAX) - 1)
        return EImgStatus::TooLarge;
    QByteArray buffer(qsizetype(st.st_size), Qt::Uninitialized);
    constexpr int64_t kChunk = 1 << 20;
    for (int64_t offset = 0; offset < st.st_size;) {
        const int64_t want = std::min(kChunk, st.st_size - offset);
        const ssize_t got = ::pread(fd.Get(), buffer.data() + offset, size_t(want), offset);
        // A signal can interrupt the read before any byte arrives; the same range is then asked
        // for again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? EImgStatus::Corrupt : EImgStatus::CannotOpen;
        // The running crc goes back in with each chunk, and only the bytes really read are
        // counted, as pread may return fewer than asked.
        crc = CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(buffer.constData()) +
                                         offset, crc, uint32_t(got));
        offset += got;
        if (afterChunk)
            afterChunk(offset);
    }
    bytes = std::move(buffer);
    return EImgStatus::Ok;
}

EImgStatus CImgFileReader::ReadHead(const QString& path, int64_t maxBytes, QByteArray& bytes,
                                    bool& whole) {
    bytes.clear();
    whole = false;
    CTQUniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd.IsValid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return EImgStatus::CannotOpen;
    // A negative maxBytes counts as 0. For a 10-byte file, a maxBytes of 4 reads 4 bytes and
    // leaves whole false, while 64 reads all 10 and sets it.
    const int64_t want = std::min<int64_t>(std::max<int64_t>(maxBytes, 0), st.st_size);
    QByteArray buffer(qsizetype(want), Qt::Uninitialized);
    int64_t offset = 0;
    while (offset < want) {
        const ssize_t got = ::pread(fd.Get(), buffer.data() + offset, size_t(want - offset), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? EImgStatus::Corrupt : EImgStatus::CannotOpen;
        offset += got;
    }
    whole = want == st.st_size;
    bytes = std::move(buffer);
    return EImgStatus::Ok;
}
