#pragma once

#include <QByteArray>
#include <QString>

// Takes the first attached picture of an audio file's tags through id3lib, once the
// file's ID3v2 tag has passed KSPIID3TagCheck.
class KSPIID3PictureReader {
public:
    // Pictures of 32 MiB or more are passed over, as are those under 4 bytes.
    static constexpr qsizetype kMaxPicture = 33554432;
    static constexpr qsizetype kMinPicture = 4;

    // What takes the first qualifying picture out of a file's tags: id3lib, unless a
    // caller puts something in its place.
    using TagReader = bool (*)(const QString& path, QByteArray& picture);

    // The data of the first qualifying picture frame of the file's tags; the reader never
    // sees a file whose tag fails the check.
    static bool FirstPicture(const QString& path, QByteArray& picture,
                             TagReader reader = &Id3libPicture);

private:
    static bool Id3libPicture(const QString& path, QByteArray& picture);
};
