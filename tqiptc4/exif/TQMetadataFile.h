#pragma once

#include "TQExiv2.h"

#include <QString>
#include <QStringList>
#include <functional>

class CTQExifFileIo;

// The one way the metadata classes reach an image file through Exiv2: reads go through a
// bounded pread input (nothing mapped, no length trusted beyond the file's size), writes
// change the image in memory and replace the file whole, synced, through a temporary file
// beside it. A CRW's metadata lives in the THM file of the same name.
class CTQMetadataFile {
public:
    enum EOpen {
        eOpened,
        eMissing,     // no such regular file, or it cannot be opened
        eEmpty,       // the file has no bytes
        eTooLarge,    // beyond what the reader takes
        eUnknownType, // no image structure Exiv2 knows
        eDamaged,     // Exiv2 failed on the structure
        eReadFailed,  // a read failed or the file shrank while it was read
    };

    // Opens a bounded input over a file.
    static EOpen OpenInput(CTQExifFileIo& io);
    // Opens the file and reads its metadata; image is set only for eOpened.
    static EOpen Read(const QString& path, Exiv2::Image::AutoPtr& image);
    // Reads the whole file, lets change alter the image's metadata, writes the metadata
    // and replaces the file. eMissing when the file cannot be read whole, eUnknownType
    // when Exiv2 knows no such image, eDamaged when it cannot read it; the failures of the
    // change, of Exiv2's writer and of the replacer are thrown (Exiv2::AnyError,
    // CTQException). What was written is read back first: unless it holds every EXIF
    // field with values and every IPTC dataset that the changed image holds, and no other
    // dataset, the file stays as it was and lost names what is missing or added (Exiv2
    // keys); lost is empty when the file was replaced. A JPEG's Photoshop segments are
    // joined first, so that the writer replaces every one the IPTC reader reads.
    static EOpen Rewrite(const QString& path, const std::function<void(Exiv2::Image&)>& change,
                         QStringList& lost);
    // Rewrite on a file's bytes in memory: the same answers, and on eOpened with lost empty
    // the bytes become what Rewrite would have put in the file; else they stay as they were.
    static EOpen RewriteBytes(QByteArray& bytes, const std::function<void(Exiv2::Image&)>& change,
                              QStringList& lost);
    // The THM file beside a CRW, its name compared in any letter case; empty when none.
    static QString ThmBeside(const QString& crw);
};
