#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Finds the first attached picture in a file's ID3v2 tag (versions 2.2 to 2.4, with
// unsynchronisation, extended headers and compressed frames). Tags are outside input:
// every stated size is checked against the bytes that are left before it is used.
class KSPIID3PictureReader {
public:
    // Pictures of 32 MiB or more are passed over, as are those under 4 bytes.
    static constexpr qsizetype kMaxPicture = 33554432;
    static constexpr qsizetype kMinPicture = 4;

    // The data of the first qualifying picture frame of the file's tag.
    static bool FirstPicture(const QString& path, QByteArray& picture);
    // The same over the bytes of a tag (from its "ID3" header on).
    static bool FirstPictureOfTag(const QByteArray& tag, QByteArray& picture);
};
