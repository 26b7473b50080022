/*
 * Construction does all the parsing: the byte order mark, then IFD0 for the orientation and IFD1
 * for the thumbnail's place. A failed read ends the walk and leaves the defaults or what was found
 * before it.
 */
#include "ImgExifReader.h"

// Only a reference to the block is kept, so it must outlive the reader: Thumbnail still copies
// from it.
CImgExifReader::CImgExifReader(const QByteArray& exif) : m_exif(exif) {
    if (exif.startsWith(QByteArray("MM\0*", 4)))
        m_bigEndian = true;
    else if (!exif.startsWith(QByteArray("II*\0", 4)))
        return;
    uint32_t ifd0 = 0;
    if (!ReadU32(4, ifd0))
        return;
    const uint32_t ifd1 = ReadIfd(ifd0, true);
    if (ifd1 != 0 && ifd1 != ifd0)
        ReadIfd(ifd1, false);
}

bool CImgExifReader::ReadU16(qsizetype at, uint32_t& value) const {
    // The size is signed, so a block shorter than two bytes gives a negative limit and is refused.
    if (at < 0 || at > m_exif.size() - 2)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(m_exif.constData()) + at;
    value = m_bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
    return true;
}

bool CImgExifReader::ReadU32(qsizetype at, uint32_t& value) const {
    uint32_t a = 0, b = 0;
    if (!ReadU16(at, a) || !ReadU16(at + 2, b))
        return false;
    value = m_bigEndian ? (a << 16 | b) : (b << 16 | a);
    return true;
}

uint32_t CImgExifReader::ReadIfd(uint32_t offset, bool first) {
    uint32_t count = 0;
    if (!ReadU16(offset, count))
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const qsizetype entry = qsizetype(offset) + 2 + qsizetype(i) * 12;
        uint32_t tag = 0, type = 0, value = 0;
        if (!ReadU16(entry, tag) || !ReadU16(entry + 2, type))
            return 0;
        // A 16-bit value fills the first two of the four value bytes; read as 32 bits, a
        // big-endian 6 would become 0x00060000.
        const bool ok = type == 3 ? ReadU16(entry + 8, value) : ReadU32(entry + 8, value);
        if (!ok)
            return 0;
        if (first && tag == 0x0112 && value >= 1 && value <= 8)
            m_orientation = int(value);
        else if (!first && tag == 0x0201)
            m_thumbOffset = value;
        else if (!first && tag == 0x0202)
            m_thumbLength = value;
    }
    uint32_t next = 0;
    ReadU32(qsizetype(offset) + 2 + qsizetype(count) * 12, next);
    return next;
}

QByteArray CImgExifReader::Thumbnail() const {
    // Testing the offset first keeps the subtraction from wrapping: in 100 bytes, offset 90 allows
    // a length of up to 10.
    if (m_thumbOffset == 0 || m_thumbLength == 0 || m_thumbOffset > uint32_t(m_exif.size()) ||
        m_thumbLength > uint32_t(m_exif.size()) - m_thumbOffset)
        return {};
    return m_exif.mid(m_thumbOffset, m_thumbLength);
}
