/*
 * Collects fields in a growing byte array; each call returns the writer, so a header can be
 * written as one chain in file order.
 */
#pragma once

#include <QByteArray>
#include <cstdint>

// Fixed-size fields of the file types written by our own code, in either byte order.
class CImgByteWriter {
public:
    explicit CImgByteWriter(bool bigEndian) : m_bigEndian(bigEndian) {}

    CImgByteWriter& U8(uint32_t v) {
        m_bytes.append(char(v));
        return *this;
    }
    CImgByteWriter& U16(uint32_t v) { return Put(v, 2); }
    CImgByteWriter& U32(uint32_t v) { return Put(v, 4); }
    CImgByteWriter& Bytes(const QByteArray& bytes) {
        m_bytes.append(bytes);
        return *this;
    }
    CImgByteWriter& Zeros(qsizetype n) {
        m_bytes.append(n, '\0');
        return *this;
    }
    const QByteArray& Data() const { return m_bytes; }

private:
    // Appends the low n bytes of v and drops the rest. 0x0102 as two bytes becomes 01 02 in
    // big-endian order and 02 01 in little-endian order.
    CImgByteWriter& Put(uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            m_bytes.append(char(v >> (8 * (m_bigEndian ? n - 1 - i : i))));
        return *this;
    }

    bool m_bigEndian;
    QByteArray m_bytes;
};
