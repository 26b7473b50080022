/*
 * Parses the text in one forward pass: type line, decimal byte count, then hex digits paired into
 * bytes. Any malformed part gives an empty array, as does a count of zero.
 */
#include "ImgRawProfile.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

} // namespace

QByteArray CImgRawProfile::Decode(const QByteArray& text) {
    qsizetype at = 0;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    at = text.indexOf('\n', at);  // past the type
    if (at < 0)
        return {};
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    int64_t count = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        count = count * 10 + (text[at] - '0');
        // Each byte needs two digits, so a count above half the text cannot be met; stopping here
        // also bounds the reserve and the multiplication.
        if (count > text.size() / 2)
            return {};
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(count));
    int high = -1;
    for (; at < text.size() && bytes.size() < count; ++at) {
        const int value = HexValue(text[at]);
        if (value < 0) {
            if (!IsSpace(text[at]))
                return {};
            continue;
        }
        // The first digit of a pair waits in `high`, even across a line break: '4' then 'a' gives
        // 4 << 4 | 10 = 74.
        if (high < 0) {
            high = value;
        } else {
            bytes.append(char(high << 4 | value));
            high = -1;
        }
    }
    return bytes.size() == count ? bytes : QByteArray();
}

QByteArray CImgRawProfile::ExifBlock(const QByteArray& text) {
    QByteArray bytes = Decode(text);
    // The explicit length keeps the two zero bytes in the comparison.
    if (bytes.startsWith(QByteArray("Exif\0\0", 6)))
        bytes.remove(0, 6);
    return bytes;
}
