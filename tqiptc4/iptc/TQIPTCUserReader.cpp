/*
 * Copies the given bytes into a memory file and takes typed values from its front. The fixed-size
 * getters ask Need for their bytes before they extract, and Count weighs a stated number of
 * entries against what Left reports. The getters advance one shared position, so callers must ask
 * in the order in which the file was written.
 */
#include "TQIPTCUserReader.h"

#include <algorithm>

CTQIPTCUserReader::CTQIPTCUserReader(const QByteArray& bytes) {
    m_file.SetSize(uint32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), m_file.GetBuffer());
    m_file.Rewind();
}

uint64_t CTQIPTCUserReader::Left() {
    int64_t position = 0;
    m_file.GetFilePosition(position);
    // A position past the end must give 0; a negative difference cast to unsigned would look like
    // a huge remainder.
    return uint64_t(std::max<int64_t>(m_file.GetFileSize() - position, 0));
}

void CTQIPTCUserReader::Need(uint64_t bytes) {
    if (Left() < bytes)
        throw SDamaged{QStringLiteral("ends early")};
}

uint16_t CTQIPTCUserReader::GetU16() {
    Need(2);
    uint16_t value = 0;
    m_file >> value;
    return value;
}

uint32_t CTQIPTCUserReader::GetU32() {
    Need(4);
    uint32_t value = 0;
    m_file >> value;
    return value;
}

int32_t CTQIPTCUserReader::GetI32() {
    // The same 32 bits are taken as signed, so 0xFFFFFFC4 comes back as -60.
    return int32_t(GetU32());
}

bool CTQIPTCUserReader::GetBool() {
    Need(1);
    bool value = false;
    m_file >> value;
    return value;
}

uint32_t CTQIPTCUserReader::Count(uint32_t itemBytes) {
    const uint32_t count = GetU32();
    // The product needs 64 bits: 0x20000000 entries of 8 bytes would wrap to 0 in 32 bits and
    // pass.
    if (uint64_t(count) * itemBytes > Left())
        throw SDamaged{QStringLiteral("states more entries than it holds")};
    return count;
}

CTQProperty CTQIPTCUserReader::Value() {
    Need(MinValueBytes);
    CTQProperty value;
    m_file >> value;
    return value;
}

QList<CTQProperty> CTQIPTCUserReader::Values() {
    QList<CTQProperty> values;
    // Count runs once, before the first value is read.
    for (uint32_t n = Count(MinValueBytes); n > 0; --n)
        values.append(Value());
    return values;
}

// A stored text starts with a 32-bit length or marker.
QString CTQIPTCUserReader::Text() {
    Need(4);
    QString text;
    m_file >> text;
    return text;
}
