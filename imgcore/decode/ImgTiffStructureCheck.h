#pragma once

#include <QByteArray>

// Whether every value a TIFF-structured file points to lies inside the file. LibRaw 0.20
// reads tag values from wherever an entry points and indexes its tables with what it
// finds there, so a damaged offset crashes it; raw files are checked before it sees them.
// Walks the IFD chain, SubIFDs and the EXIF, GPS and interoperability directories.
class CImgTiffStructureCheck {
public:
    // True for bytes without a TIFF header: other raw types are not this check's to judge.
    static bool ValuesInside(const QByteArray& bytes);
};
