#pragma once

#include <QByteArray>
#include <QString>

// Walks the frames of a file's ID3v2 tag (versions 2.2 to 2.4, with unsynchronisation,
// extended headers and compressed frames) before any tag library parses them: a tag is
// outside input, and a frame that states more bytes than the tag has left, or a
// compressed frame, which the library cannot read safely, fails the whole tag. The frames
// are found where id3lib finds them; an extended header that states another size than
// id3lib skips fails the tag too.
class KSPIID3TagCheck {
public:
    // True when the file has no ID3v2 tag or every frame of it fits.
    static bool CheckFile(const QString& path);
    // The same over the bytes of a tag from its "ID3" header on; fewer bytes than the
    // header states are a cut tag, whose frames must end within what is there.
    static bool CheckTag(const QByteArray& tag);
};
