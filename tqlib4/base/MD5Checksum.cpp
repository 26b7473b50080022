/*
 * Computes an MD5 digest as 32 lowercase hex digits from memory, an open file or a path. The path
 * form opens the file and passes it to the open-file form, which feeds blocks through Update until
 * the end and then calls Final.
 */
#include "MD5Checksum.h"

#include "TQException.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"
#include "WFile.h"

#include <QByteArrayView>
#include <vector>

namespace {
// Large blocks keep the number of system calls low for big files; the digest does not
// depend on the block size.
constexpr uint32_t kBlockSize = 65536;
} // namespace

// Reads from the current position and leaves the file open. With full reads, 150000 bytes arrive
// as 65536, 65536 and 18928, then 0 ends the loop.
QString CMD5Checksum::GetMD5(CWFile& file) {
    CMD5Checksum md5;
    std::vector<unsigned char> block(kBlockSize);
    for (;;) {
        uint32_t done = 0;
        if (!file.Read(block.data(), kBlockSize, &done))
            TQ_THROW(TQErr::FileRead, 0);
        if (done == 0)
            break;
        md5.Update(block.data(), done);
    }
    return md5.Final();
}

QString CMD5Checksum::GetMD5(const unsigned char* data, uint32_t n) {
    CMD5Checksum md5;
    md5.Update(data, n);
    return md5.Final();
}

QString CMD5Checksum::GetMD5(const QString& path) {
    CWFile file;
    if (!file.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN)) {
        // Fetched at once, before another system call can replace the error.
        const uint32_t system = TQSystemError::Last();
        TQ_THROW(system == TQSystemError::SharingViolation ? TQErr::FileSharing : TQErr::FileOpen,
                 system);
    }
    return GetMD5(file);
}

void CMD5Checksum::Update(const unsigned char* data, uint32_t n) {
    if (n != 0)
        m_hash.addData(QByteArrayView(data, n));
}

QString CMD5Checksum::Final() {
    return QString::fromLatin1(m_hash.result().toHex());
}
