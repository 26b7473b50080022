#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The IFDs of an EXIF block a field can live in.
enum class EImgExifIfd : uint8_t { Main, Exif, Gps, Interop, Thumbnail };

// Where one field lives: its IFD and its tag.
struct SImgExifField {
    EImgExifIfd ifd;
    uint16_t tag;
};

// The fields of an EXIF block (a TIFF structure, "II*\0" or "MM\0*", without "Exif\0\0").
// Reading is bounded by the block: every offset and count is checked against it, a
// damaged IFD ends with what was read before the damage, and each IFD is read once.
//
// Changes keep the block as it is when every changed value has the same type and count
// as before (its bytes are overwritten in place, so offsets inside a maker note stay
// right); otherwise the block is written anew in its byte order, its IFDs one after the
// other. The rewrite keeps every entry of the five IFDs and the JPEG thumbnail; it drops
// offset-bearing entries it cannot follow (strip thumbnails, sub-IFD lists).
class CImgExifBlock {
public:
    // TIFF field types.
    enum EType : uint16_t { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7 };

    explicit CImgExifBlock(const QByteArray& bytes = {});

    // ASCII (up to its first NUL, as UTF-8) or UNDEFINED bytes as text.
    bool Text(SImgExifField field, QString& text) const;
    // At least `count` numbers of any numeric type; false for a zero denominator.
    bool Numbers(SImgExifField field, int count, std::vector<double>& values) const;
    // The first value of an integer type.
    bool Integer(SImgExifField field, int64_t& value) const;
    bool Bytes(SImgExifField field, QByteArray& bytes) const;
    // The tags of one IFD in the order the block holds them.
    std::vector<uint16_t> Tags(EImgExifIfd ifd) const;
    // The JPEG thumbnail of IFD1; empty when there is none.
    const QByteArray& Thumbnail() const { return m_thumbnail; }
    // The orientation of IFD0 (1-8), 1 when it has none or another value.
    int Orientation() const;

    void SetText(SImgExifField field, const QString& text);
    // Unsigned rationals; false (nothing changed) for a negative, infinite or too large value.
    bool SetRationals(SImgExifField field, const std::vector<double>& values);
    // Keeps an integer field's present type when it holds the value, else takes `type`.
    void SetInteger(SImgExifField field, EType type, uint32_t value);
    void SetBytes(SImgExifField field, EType type, const QByteArray& bytes);

    QByteArray ToBytes() const;

private:
    struct SEntry {
        uint16_t tag = 0;
        uint16_t type = 0;
        uint32_t count = 0;
        QByteArray value;  // in the block's byte order
        qsizetype at = -1; // where the value sits in the block; -1 for a new entry
    };
    using Ifd = std::vector<SEntry>;

    void Read();
    // Reads one IFD into `ifd`; returns the offset of the next IFD (0 = none).
    uint32_t ReadIfd(uint32_t offset, EImgExifIfd ifd);
    bool ReadEntry(qsizetype at, SEntry& entry) const;
    void Follow(const SEntry& entry, EImgExifIfd ifd);
    const SEntry* Find(SImgExifField field) const;
    // Every value of a numeric entry; false for a zero denominator.
    bool Values(const SEntry& entry, std::vector<double>& values) const;
    bool FirstInteger(const SEntry& entry, int64_t& value) const;
    void Set(SImgExifField field, uint16_t type, uint32_t count, QByteArray value);

    uint32_t U16(const uchar* p) const;
    uint32_t U32(const uchar* p) const;
    void PutU16(QByteArray& out, uint32_t value) const;
    void PutU32(QByteArray& out, uint32_t value) const;
    void PutU32At(QByteArray& out, qsizetype at, uint32_t value) const;
    // Writes an IFD with its values at the end of `out`; `links` are the offsets of
    // the entries that point to other IFDs, `next` that of the next-IFD field.
    void WriteIfd(QByteArray& out, EImgExifIfd ifd, std::array<qsizetype, 5>& links,
                  qsizetype& next) const;
    QByteArray Rewrite() const;

    QByteArray m_bytes;  // the block, with in-place changes
    bool m_bigEndian = false;
    bool m_rewrite = false;
    std::array<Ifd, 5> m_ifds;
    QByteArray m_thumbnail;
};
