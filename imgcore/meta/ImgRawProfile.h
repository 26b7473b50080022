#pragma once

#include <QByteArray>

// The hex text form in which PNG text chunks carry binary metadata
// ("Raw profile type exif"): a newline, the type, a newline, the byte count and the
// bytes as hex digits broken into lines.
class CImgRawProfile {
public:
    // The bytes of the text; empty when it is not of that form or holds fewer digits
    // than its count says.
    static QByteArray Decode(const QByteArray& text);
    // The EXIF block (a TIFF structure) of such a text, without a leading "Exif\0\0".
    static QByteArray ExifBlock(const QByteArray& text);
};
