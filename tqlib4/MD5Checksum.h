#pragma once

#include <QCryptographicHash>
#include <QString>
#include <cstdint>

class CWFile;

// The MD5 digest (RFC 1321) of a file, a byte buffer or a named file as 32 lower-case
// hexadecimal digits.
class CMD5Checksum {
public:
    // Digests the file from its current position to its end. A read failure throws
    // CTQException 10203 with the system error.
    static QString GetMD5(CWFile& file);
    static QString GetMD5(const unsigned char* data, uint32_t n);
    // Opens the file for reading with writing denied to others; a file that cannot be
    // opened throws CTQException 10211 (sharing violation) or 10201 with the system error.
    static QString GetMD5(const QString& path);

    virtual ~CMD5Checksum() = default;

protected:
    CMD5Checksum() = default;

    void Update(const unsigned char* data, uint32_t n);
    QString Final();

private:
    QCryptographicHash m_hash{QCryptographicHash::Md5};
};
