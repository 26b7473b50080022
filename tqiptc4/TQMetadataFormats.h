#pragma once

#include "ImgFormatTable.h"

#include <QString>

// Which kinds of metadata the system reads and writes in which file types, keyed to the
// imaging core's format ids and found by a file's extension. The EXIF reader and
// writer, and the IPTC and XMP classes, ask this one table.
class CTQMetadataFormats {
public:
    struct SEntry {
        EImgFormatId id;
        bool readsExif;
        bool writesExif;
        bool iptc; // read and written
        bool xmp;  // read and written
    };

    // The entry of the file's extension (any case); null for a type without metadata.
    static const SEntry* ForPath(const QString& path);
    // The format id of the extension; Unknown when the table has none.
    static EImgFormatId IdForPath(const QString& path);
};
