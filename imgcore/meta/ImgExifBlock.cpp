/*
 * Reads a TIFF-structured EXIF block into lists of entries, one per directory, answers queries
 * from them and writes changes back. The constructor runs Read, which follows the links from the
 * main directory, and queries then work on copies of the values. Set patches a value inside the
 * original bytes when type and count stay the same; any other change sets m_rewrite, and ToBytes
 * then builds a new block from the lists. Stored values stay in the block's own byte order, so
 * they must be read and made with the U16, U32 and Put helpers.
 */
#include "ImgExifBlock.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

constexpr uint16_t kExifLink = 0x8769;
constexpr uint16_t kGpsLink = 0x8825;
constexpr uint16_t kInteropLink = 0xA005;
constexpr uint16_t kThumbOffset = 0x0201;
constexpr uint16_t kThumbLength = 0x0202;
constexpr uint16_t kOrientation = 0x0112;

constexpr size_t Index(EImgExifIfd ifd) { return size_t(ifd); }

// Bytes per value of the TIFF field types 1-13; 0 for types this reader does not know.
uint32_t TypeSize(uint32_t type) {
    static constexpr uint8_t kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    // Type 5 gives 8 bytes and type 14 gives 0, which ReadEntry takes as a reason to refuse the
    // entry.
    return type < std::size(kSizes) ? kSizes[type] : 0;
}

// The tag in `parent` that points to `child`; 0 when `child` hangs from no IFD tag.
uint16_t LinkTag(EImgExifIfd parent, EImgExifIfd child) {
    if (parent == EImgExifIfd::Main && child == EImgExifIfd::Exif)
        return kExifLink;
    if (parent == EImgExifIfd::Main && child == EImgExifIfd::Gps)
        return kGpsLink;
    if (parent == EImgExifIfd::Exif && child == EImgExifIfd::Interop)
        return kInteropLink;
    return 0;
}

// Entries a rewrite cannot keep: they point into the block by offset.
bool IsOffsetTag(uint16_t tag) {
    // ReadIfd does not store these entries, so Find and Tags never see them from a block that was
    // read. WriteIfd makes the directory links and the thumbnail's entries anew.
    switch (tag) {
    case kExifLink: case kGpsLink: case kInteropLink: case kThumbOffset: case kThumbLength:
    case 0x0111: case 0x0117: case 0x0144: case 0x0145: case 0x014A:
        return true;
    default:
        return false;
    }
}

// A fraction of 32-bit terms close to `value`, in lowest terms.
std::pair<uint32_t, uint32_t> Fraction(double value) {
    uint64_t den = 1000000;
    // Starts at millionths and gives up decimals until the numerator fits 32 bits. 2.8 becomes
    // 2800000/1000000 and reduces to 14/5; 5000.5 would need 5000500000, so it drops to 100000ths
    // and reduces to 10001/2.
    while (den > 1 && value * double(den) >= 4294967295.0)
        den /= 10;
    const uint64_t num = uint64_t(std::llround(value * double(den)));
    const uint64_t gcd = std::max<uint64_t>(1, std::gcd(num, den));
    return {uint32_t(num / gcd), uint32_t(den / gcd)};
}

} // namespace

CImgExifBlock::CImgExifBlock(const QByteArray& bytes) : m_bytes(bytes) {
    Read();
}

uint32_t CImgExifBlock::U16(const uchar* p) const {
    return m_bigEndian ? qFromBigEndian<uint16_t>(p) : qFromLittleEndian<uint16_t>(p);
}

uint32_t CImgExifBlock::U32(const uchar* p) const {
    return m_bigEndian ? qFromBigEndian<uint32_t>(p) : qFromLittleEndian<uint32_t>(p);
}

void CImgExifBlock::PutU16(QByteArray& out, uint32_t value) const {
    uchar b[2];
    m_bigEndian ? qToBigEndian(uint16_t(value), b) : qToLittleEndian(uint16_t(value), b);
    out.append(reinterpret_cast<const char*>(b), 2);
}

void CImgExifBlock::PutU32(QByteArray& out, uint32_t value) const {
    out.append(4, '\0');
    PutU32At(out, out.size() - 4, value);
}

void CImgExifBlock::PutU32At(QByteArray& out, qsizetype at, uint32_t value) const {
    auto* p = reinterpret_cast<uchar*>(out.data()) + at;
    m_bigEndian ? qToBigEndian(value, p) : qToLittleEndian(value, p);
}

void CImgExifBlock::Read() {
    // The explicit length is needed because the mark contains a zero byte. With neither mark the
    // lists stay empty and every query fails.
    if (m_bytes.startsWith(QByteArray("MM\0*", 4)))
        m_bigEndian = true;
    else if (!m_bytes.startsWith(QByteArray("II*\0", 4)))
        return;
    if (m_bytes.size() < 8)
        return;
    const uint32_t ifd0 = U32(reinterpret_cast<const uchar*>(m_bytes.constData()) + 4);
    // The main directory's link to a next one leads to the thumbnail's directory.
    if (const uint32_t ifd1 = ReadIfd(ifd0, EImgExifIfd::Main))
        ReadIfd(ifd1, EImgExifIfd::Thumbnail);
}

bool CImgExifBlock::ReadEntry(qsizetype at, SEntry& entry) const {
    const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData()) + at;
    entry.tag = uint16_t(U16(p));
    entry.type = uint16_t(U16(p + 2));
    entry.count = U32(p + 4);
    // Calculated in 64 bits: 0x20000000 values of 8 bytes make 2^32, which would wrap to 0 in 32
    // bits and pass the size test.
    const uint64_t size = uint64_t(TypeSize(entry.type)) * entry.count;
    if (size == 0 || size > uint64_t(m_bytes.size()))
        return false;
    // Up to 4 bytes sit in the entry itself, longer values at an offset: two shorts are inline,
    // three are not.
    const uint64_t valueAt = size <= 4 ? uint64_t(at) + 8 : U32(p + 8);
    if (valueAt + size > uint64_t(m_bytes.size()))
        return false;
    // Set needs this position to patch the value in place.
    entry.at = qsizetype(valueAt);
    entry.value = m_bytes.mid(entry.at, qsizetype(size));
    return true;
}

uint32_t CImgExifBlock::ReadIfd(uint32_t offset, EImgExifIfd ifd) {
    Ifd& entries = m_ifds[Index(ifd)];
    // Each IFD is read once, so looping links end here.
    if (!entries.empty() || offset < 8 || int64_t(offset) + 2 > m_bytes.size())
        return 0;
    const auto* data = reinterpret_cast<const uchar*>(m_bytes.constData());
    // The stated count is limited to the entries that fit: 30 bytes after the count field hold 2
    // entries. A cut-off block thus still gives its leading entries.
    const int64_t room = (m_bytes.size() - int64_t(offset) - 2) / 12;
    const int64_t count = std::min<int64_t>(U16(data + offset), room);
    entries.reserve(size_t(count));
    uint32_t thumbOffset = 0, thumbLength = 0;
    for (int64_t i = 0; i < count; ++i) {
        SEntry entry;
        // An unreadable entry is skipped without ending the directory. It stays in the original
        // bytes but is missing from a rewritten block.
        if (!ReadEntry(qsizetype(offset) + 2 + qsizetype(i) * 12, entry))
            continue;
        int64_t value = 0;
        if ((entry.tag == kThumbOffset || entry.tag == kThumbLength) && FirstInteger(entry, value))
            (entry.tag == kThumbOffset ? thumbOffset : thumbLength) = uint32_t(value);
        // Links are followed here because the entry itself is not stored afterwards.
        Follow(entry, ifd);
        if (!IsOffsetTag(entry.tag))
            entries.push_back(std::move(entry));
    }
    // The thumbnail is copied only when both its entries were found and its whole range lies
    // inside the block.
    if (ifd == EImgExifIfd::Thumbnail && thumbOffset > 0 && thumbLength > 0 &&
        uint64_t(thumbOffset) + thumbLength <= uint64_t(m_bytes.size()))
        m_thumbnail = m_bytes.mid(qsizetype(thumbOffset), qsizetype(thumbLength));
    const int64_t next = int64_t(offset) + 2 + count * 12;
    // The next link follows the last entry, so it is read only when all stated entries fit;
    // otherwise 0 says there is none.
    return count == U16(data + offset) && next + 4 <= m_bytes.size() ? U32(data + next) : 0;
}

void CImgExifBlock::Follow(const SEntry& entry, EImgExifIfd ifd) {
    // Both accepted types are 4 bytes wide and ReadEntry refuses empty values, so the read below
    // has its 4 bytes. Recursion stays shallow, since LinkTag leads only from Main to Exif or Gps
    // and from Exif to Interop.
    if (entry.type != Long && entry.type != 13)
        return;
    for (EImgExifIfd child : {EImgExifIfd::Exif, EImgExifIfd::Gps, EImgExifIfd::Interop}) {
        if (LinkTag(ifd, child) == entry.tag)
            ReadIfd(U32(reinterpret_cast<const uchar*>(entry.value.constData())), child);
    }
}

const CImgExifBlock::SEntry* CImgExifBlock::Find(SImgExifField field) const {
    const Ifd& entries = m_ifds[Index(field.ifd)];
    // The first entry wins when a tag occurs twice. The pointer goes into the list, so it must not
    // be kept across a Set, which may insert or erase.
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const SEntry& e) { return e.tag == field.tag; });
    return it == entries.end() ? nullptr : &*it;
}

bool CImgExifBlock::Text(SImgExifField field, QString& text) const {
    const SEntry* e = Find(field);
    if (!e || (e->type != Ascii && e->type != Undefined && e->type != Byte))
        return false;
    QByteArray bytes = e->value;
    // ASCII text ends at its first zero byte, while the other types lose only trailing ones:
    // "AB\0CD" gives "AB" as Ascii but keeps all five bytes as Undefined.
    if (e->type == Ascii && bytes.contains('\0'))
        bytes.truncate(bytes.indexOf('\0'));
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    text = QString::fromUtf8(bytes);
    return true;
}

bool CImgExifBlock::Numbers(SImgExifField field, int count, std::vector<double>& values) const {
    const SEntry* e = Find(field);
    // The count is a minimum: asking for 2 of an entry with 3 values succeeds and returns all 3.
    // When the field is missing or too short, `values` is left untouched.
    return e && count >= 0 && e->count >= uint32_t(count) && Values(*e, values);
}

bool CImgExifBlock::Values(const SEntry& entry, std::vector<double>& values) const {
    const auto* p = reinterpret_cast<const uchar*>(entry.value.constData());
    const uint32_t size = TypeSize(entry.type);
    values.clear();
    for (uint32_t i = 0; i < entry.count; ++i, p += size) {
        switch (entry.type) {
        case 1: case 7: values.push_back(p[0]); break;
        case 6: values.push_back(int8_t(p[0])); break;
        case 3: values.push_back(U16(p)); break;
        case 8: values.push_back(int16_t(U16(p))); break;
        case 4: case 13: values.push_back(U32(p)); break;
        case 9: values.push_back(int32_t(U32(p))); break;
        case 5: case 10: {
            const bool sign = entry.type == 10;
            const double num = sign ? double(int32_t(U32(p))) : double(U32(p));
            const double den = sign ? double(int32_t(U32(p + 4))) : double(U32(p + 4));
            // One zero denominator fails the whole field, and `values` may then hold the numbers
            // read before it.
            if (den == 0)
                return false;
            values.push_back(num / den);
            break;
        }
        case 11: { uint32_t bits = U32(p); float f; memcpy(&f, &bits, 4); values.push_back(f); break; }
        case 12: {
            // The high half of a double comes first in a big-endian block and second in a
            // little-endian one.
            const uint64_t hi = U32(m_bigEndian ? p : p + 4), lo = U32(m_bigEndian ? p + 4 : p);
            const uint64_t bits = hi << 32 | lo;
            double d;
            memcpy(&d, &bits, 8);
            values.push_back(d);
            break;
        }
        default: return false;
        }
    }
    return true;
}

bool CImgExifBlock::Integer(SImgExifField field, int64_t& value) const {
    const SEntry* e = Find(field);
    return e && FirstInteger(*e, value);
}

bool CImgExifBlock::FirstInteger(const SEntry& e, int64_t& value) const {
    static constexpr uint16_t kIntegers[] = {1, 3, 4, 6, 8, 9, 13};
    std::vector<double> values;
    if (std::find(std::begin(kIntegers), std::end(kIntegers), e.type) == std::end(kIntegers) ||
        !Values(e, values))
        return false;
    // Doubles hold every 32-bit integer exactly, so the detour loses nothing. The list has a first
    // element because neither ReadEntry nor Set keeps an entry with a count of 0.
    value = int64_t(values.front());
    return true;
}

bool CImgExifBlock::Bytes(SImgExifField field, QByteArray& bytes) const {
    const SEntry* e = Find(field);
    if (!e)
        return false;
    bytes = e->value;
    return true;
}

std::vector<uint16_t> CImgExifBlock::Tags(EImgExifIfd ifd) const {
    std::vector<uint16_t> tags;
    // Tags come in stored order, not sorted, and a duplicate appears twice.
    for (const SEntry& e : m_ifds[Index(ifd)])
        tags.push_back(e.tag);
    return tags;
}

int CImgExifBlock::Orientation() const {
    int64_t value = 1;
    // A missing, non-integer or out-of-range value counts as 1, so callers can index by 1 to 8
    // without a check.
    return Integer({EImgExifIfd::Main, kOrientation}, value) && value >= 1 && value <= 8
               ? int(value) : 1;
}

void CImgExifBlock::Set(SImgExifField field, uint16_t type, uint32_t count, QByteArray value) {
    Ifd& entries = m_ifds[Index(field.ifd)];
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const SEntry& e) { return e.tag == field.tag; });
    // Equal type and count mean an equal size, so the new bytes fit exactly over the old ones;
    // changing a single Short from 6 to 1 touches 2 bytes. Entries with a negative position are
    // not in the original bytes. Once a rewrite is due, patching is pointless because the lists
    // are what gets written.
    if (it != entries.end() && it->type == type && it->count == count && it->at >= 0 && !m_rewrite) {
        // data() detaches the array first, so the bytes the caller passed to the constructor do
        // not change.
        memcpy(m_bytes.data() + it->at, value.constData(), size_t(value.size()));
        it->value = std::move(value);
        return;
    }
    m_rewrite = true;
    if (it == entries.end())
        it = entries.insert(entries.end(), SEntry{field.tag, 0, 0, {}, -1});
    // A count of 0 removes the field, which is how an empty list in SetRationals or an empty array
    // in SetBytes deletes it.
    if (count == 0) {
        entries.erase(it);
        return;
    }
    *it = SEntry{field.tag, type, count, std::move(value), -1};
}

void CImgExifBlock::SetText(SImgExifField field, const QString& text) {
    QByteArray bytes = text.toUtf8();
    // The terminating zero is part of the count: "Abc" is stored with count 4. An empty text is
    // therefore stored as one zero byte and does not remove the field.
    bytes.append('\0');
    const auto count = uint32_t(bytes.size());
    Set(field, Ascii, count, std::move(bytes));
}

bool CImgExifBlock::SetRationals(SImgExifField field, const std::vector<double>& values) {
    QByteArray bytes;
    for (double v : values) {
        // Refuses what an unsigned fraction of 32-bit terms cannot hold. Set comes only after the
        // loop, so a refused list leaves the field as it was.
        if (!std::isfinite(v) || v < 0 || v >= 4294967295.0)
            return false;
        const auto [num, den] = Fraction(v);
        PutU32(bytes, num);
        PutU32(bytes, den);
    }
    const auto count = uint32_t(values.size());
    Set(field, Rational, count, std::move(bytes));
    return true;
}

void CImgExifBlock::SetInteger(SImgExifField field, EType type, uint32_t value) {
    auto fits = [value](uint16_t t) {
        return t == Long || (t == Short && value <= 0xFFFF) || (t == Byte && value <= 0xFF);
    };
    // The type already in the field is preferred, since keeping it lets Set patch in place.
    // Otherwise the caller's type is used, widened to Long if need be: 70000 for a Short field
    // becomes a Long.
    if (const SEntry* e = Find(field); e && fits(e->type))
        type = EType(e->type);
    if (!fits(type))
        type = Long;
    QByteArray bytes;
    if (type == Long)
        PutU32(bytes, value);
    else if (type == Short)
        PutU16(bytes, value);
    else
        bytes.append(char(value));
    Set(field, type, 1, std::move(bytes));
}

void CImgExifBlock::SetBytes(SImgExifField field, EType type, const QByteArray& bytes) {
    Set(field, type, uint32_t(bytes.size()), bytes);
}

QByteArray CImgExifBlock::ToBytes() const {
    // Without a rewrite the original bytes come back, including data that no list holds.
    return m_rewrite ? Rewrite() : m_bytes;
}

void CImgExifBlock::WriteIfd(QByteArray& out, EImgExifIfd ifd, std::array<qsizetype, 5>& links,
                             qsizetype& next) const {
    // Works on a copy, because the placeholders added here must not enter the stored lists. The
    // directory is appended as count, entries, next link, values and, for the thumbnail's
    // directory, the JPEG or other bytes it points to.
    Ifd entries = m_ifds[Index(ifd)];
    const bool thumbnail = ifd == EImgExifIfd::Thumbnail && !m_thumbnail.isEmpty();
    // Placeholders for the links to the IFDs written after this one.
    for (EImgExifIfd child : {EImgExifIfd::Exif, EImgExifIfd::Gps, EImgExifIfd::Interop}) {
        // A link of 0 means the child is still to be written and needs a placeholder, and -1 that
        // it is left out. The loop below replaces the 0 by the placeholder's position in `out`.
        if (LinkTag(ifd, child) && links[Index(child)] == 0)
            entries.push_back(SEntry{LinkTag(ifd, child), Long, 1, QByteArray(4, '\0'), -1});
    }
    if (thumbnail) {
        entries.push_back(SEntry{kThumbOffset, Long, 1, QByteArray(4, '\0'), -1});
        QByteArray length;
        PutU32(length, uint32_t(m_thumbnail.size()));
        entries.push_back(SEntry{kThumbLength, Long, 1, length, -1});
    }
    // TIFF requires entries in ascending tag order, and the placeholders were added at the end.
    std::sort(entries.begin(), entries.end(),
              [](const SEntry& a, const SEntry& b) { return a.tag < b.tag; });
    const qsizetype start = out.size();
    // Long values start after the 2-byte count, 12 bytes per entry and the 4-byte next link: a
    // directory at 8 with 3 entries has them from 8 + 2 + 36 + 4 = 50.
    qsizetype data = start + 2 + qsizetype(entries.size()) * 12 + 4;
    QByteArray values;
    PutU16(out, uint32_t(entries.size()));
    qsizetype thumbAt = -1;
    for (const SEntry& e : entries) {
        PutU16(out, e.tag);
        PutU16(out, e.type);
        PutU32(out, e.count);
        for (EImgExifIfd child : {EImgExifIfd::Exif, EImgExifIfd::Gps, EImgExifIfd::Interop}) {
            if (LinkTag(ifd, child) == e.tag)
                links[Index(child)] = out.size();
        }
        if (e.tag == kThumbOffset && thumbnail)
            thumbAt = out.size();
        if (e.value.size() <= 4) {
            // A short value fills the field from the left in either byte order, with zeros after
            // it.
            out.append(e.value.leftJustified(4, '\0'));
            continue;
        }
        PutU32(out, uint32_t(data + values.size()));
        values.append(e.value);
        // Padding to an even length keeps each value on an even offset, as TIFF asks. The padding
        // is not part of the entry's count.
        if (values.size() % 2)
            values.append('\0');
    }
    // The next link stays 0, the end of the chain, unless the caller fills in this position later.
    next = out.size();
    PutU32(out, 0);
    out.append(values);
    if (thumbAt >= 0) {
        // The thumbnail's position is known only now that the values are in place.
        PutU32At(out, thumbAt, uint32_t(out.size()));
        out.append(m_thumbnail);
    }
}

QByteArray CImgExifBlock::Rewrite() const {
    QByteArray out(m_bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4));
    PutU32(out, 8);
    auto has = [this](EImgExifIfd ifd) { return !m_ifds[Index(ifd)].empty(); };
    // The links of IFDs that are not written are marked as written (-1) up front, so
    // their parents write no placeholder.
    std::array<qsizetype, 5> links{};
    links[Index(EImgExifIfd::Interop)] = has(EImgExifIfd::Interop) ? 0 : -1;
    // The Interop directory is reached through the Exif one, so Exif is written for its sake even
    // when it has no entries of its own.
    links[Index(EImgExifIfd::Exif)] = has(EImgExifIfd::Exif) || has(EImgExifIfd::Interop) ? 0 : -1;
    links[Index(EImgExifIfd::Gps)] = has(EImgExifIfd::Gps) ? 0 : -1;
    qsizetype mainNext = 0, next = 0;
    WriteIfd(out, EImgExifIfd::Main, links, mainNext);
    // Each parent must come before its child: writing Exif sets the position of the Interop link,
    // which is filled in when Interop begins.
    for (EImgExifIfd ifd : {EImgExifIfd::Exif, EImgExifIfd::Interop, EImgExifIfd::Gps}) {
        if (links[Index(ifd)] <= 0)
            continue;
        // The child starts at the current end of `out`, so its link is filled in just before it is
        // appended.
        PutU32At(out, links[Index(ifd)], uint32_t(out.size()));
        WriteIfd(out, ifd, links, next);
    }
    if (has(EImgExifIfd::Thumbnail) || !m_thumbnail.isEmpty()) {
        // No tag leads to the thumbnail's directory; it hangs from the main directory's next link,
        // whose position WriteIfd returned in mainNext.
        PutU32At(out, mainNext, uint32_t(out.size()));
        WriteIfd(out, EImgExifIfd::Thumbnail, links, next);
    }
    return out;
}
