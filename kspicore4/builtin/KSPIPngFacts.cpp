/*
 * Walks the chunks of a PNG held in memory to get the picture size and one text value, without
 * decoding pixels.
 */
#include "KSPIPngFacts.h"

namespace {

uint32_t BigEndian32(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | u[3];
}

} // namespace

bool KSPIPngFacts::Read(const QByteArray& png, const QByteArray& textKey, uint32_t& width,
                        uint32_t& height, QByteArray& textValue) {
    static constexpr QByteArrayView kSignature("\x89PNG\r\n\x1a\n", 8);
    // 33 bytes are the signature (8) and a whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), so the fixed offsets 12, 16 and 20 lie inside the data.
    if (png.size() < 33 || !png.startsWith(kSignature) || QByteArrayView(png).sliced(12, 4) != "IHDR")
        return false;
    width = BigEndian32(png.constData() + 16);
    height = BigEndian32(png.constData() + 20);
    textValue.clear();
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        const uint32_t length = BigEndian32(png.constData() + pos);
        if (length > uint64_t(png.size() - pos - 12))
            break;
        const QByteArrayView type(png.constData() + pos + 4, 4);
        const QByteArrayView data(png.constData() + pos + 8, length);
        // The zero byte after the key must match too: the key "Thumb" does not match a chunk
        // holding "Thumb::MTime". The size test comes first so that the index is valid.
        if (type == "tEXt" && data.startsWith(textKey) && data.size() > textKey.size() &&
            data[textKey.size()] == 0) {
            textValue = data.sliced(textKey.size() + 1).toByteArray();
            return true;
        }
        if (type == "IEND")
            break;
        pos += 12 + qsizetype(length);
    }
    return true;
}
