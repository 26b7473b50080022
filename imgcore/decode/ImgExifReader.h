#pragma once

#include <QByteArray>

// The two facts the loader needs from an EXIF block (a TIFF structure): the
// orientation of IFD0 and the JPEG thumbnail of IFD1. Every offset is checked against
// the block; a damaged block yields orientation 1 and no thumbnail.
class CImgExifReader {
public:
    explicit CImgExifReader(const QByteArray& exif);

    int Orientation() const { return m_orientation; }
    // The thumbnail's JPEG bytes; empty when there is none.
    QByteArray Thumbnail() const;

private:
    bool ReadU16(qsizetype at, uint32_t& value) const;
    bool ReadU32(qsizetype at, uint32_t& value) const;
    // Reads the IFD at offset; returns the offset of the next one (0 = none).
    uint32_t ReadIfd(uint32_t offset, bool first);

    const QByteArray& m_exif;
    bool m_bigEndian = false;
    int m_orientation = 1;
    uint32_t m_thumbOffset = 0;
    uint32_t m_thumbLength = 0;
};
