#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstring>

// Fixed-size fields of outside bytes, each read checked against what remains. A read
// past the end yields 0 and marks the reader failed, so a parser reads a whole header
// and tests Ok() once.
class CImgByteReader {
public:
    CImgByteReader(const uchar* data, qsizetype size, bool bigEndian)
        : m_data(data), m_size(std::max<qsizetype>(0, size)), m_bigEndian(bigEndian) {}
    CImgByteReader(const QByteArray& bytes, bool bigEndian)
        : CImgByteReader(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), bigEndian) {}

    bool Ok() const { return m_ok; }
    qsizetype Position() const { return m_position; }
    qsizetype Remaining() const { return m_size - m_position; }
    const uchar* Data() const { return m_data; }
    qsizetype Size() const { return m_size; }

    // Moves to an absolute offset; fails beyond the end.
    bool Seek(uint64_t at) {
        if (at > uint64_t(m_size))
            return Fail();
        m_position = qsizetype(at);
        return true;
    }
    bool Skip(uint64_t n) {
        if (n > uint64_t(Remaining()))
            return Fail();
        m_position += qsizetype(n);
        return true;
    }
    // The next n bytes, or null when fewer remain.
    const uchar* Take(uint64_t n) {
        const uchar* at = m_data + m_position;
        return Skip(n) ? at : nullptr;
    }

    uint8_t U8() { const uchar* p = Take(1); return p ? p[0] : 0; }
    uint16_t U16() { return Field<uint16_t>(); }
    uint32_t U32() { return Field<uint32_t>(); }
    uint64_t U64() { return Field<uint64_t>(); }
    int32_t I32() { return int32_t(U32()); }

private:
    template <typename T>
    T Field() {
        const uchar* p = Take(sizeof(T));
        if (!p)
            return 0;
        return m_bigEndian ? qFromBigEndian<T>(p) : qFromLittleEndian<T>(p);
    }
    bool Fail() {
        m_ok = false;
        return false;
    }

    const uchar* m_data;
    qsizetype m_size;
    qsizetype m_position = 0;
    bool m_bigEndian;
    bool m_ok = true;
};
