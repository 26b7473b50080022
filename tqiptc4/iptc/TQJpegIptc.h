#pragma once

#include "TQMetadataFile.h"

#include <QString>

// The IPTC datasets of a JPEG read the way Exiv2's JPEG reader finds them (every APP13
// Photoshop block before the scan, joined, and each IPTC resource in it), without
// decoding the file's EXIF and XMP: a folder's IPTC comes several times faster. Reads
// are bounded by the file, a segment that runs past the end is damage.
class CTQJpegIptc {
public:
    // eOpened with the datasets (empty when the file has none, or a record Exiv2 cannot
    // decode, as Exiv2's reader leaves it); eUnknownType when the file is no JPEG.
    static CTQMetadataFile::EOpen Read(const QString& path, Exiv2::IptcData& data);
    // The JPEG with every Photoshop segment that Read joins put together in one run of
    // segments at the place of the first, every resource kept in its order: a writer that
    // replaces the record in the first run then replaces all that Read finds. Other bytes
    // stay as they are; the bytes come back unchanged when they hold fewer than two such
    // segments or the walk meets damage.
    static QByteArray JoinBlocks(const QByteArray& jpeg);
};
