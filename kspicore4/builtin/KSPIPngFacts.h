#pragma once

#include <QByteArray>
#include <cstdint>

// What the thumbnail cache needs of a PNG file before decoding it: the size in its
// header and one text value. The bytes are outside input: every chunk length is checked
// against the bytes that are left.
class KSPIPngFacts {
public:
    // False when the bytes are not a PNG with a header chunk.
    static bool Read(const QByteArray& png, const QByteArray& textKey, uint32_t& width,
                     uint32_t& height, QByteArray& textValue);
};
