// The binary encoding of stored values: the stream operators of CTQFile. The layouts are
// the stored format of every record of the system and must stay exact to the byte.

#include "BitVector.h"
#include "TQCodePage.h"
#include "TQException.h"
#include "TQFile.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

static_assert(std::endian::native == std::endian::little,
              "the stored format is little-endian and written as the memory image");
// These structs are stored as their memory image, so padding or a wider field would change the
// format.
static_assert(sizeof(CSize) == 8 && sizeof(CRect) == 16);
// Text is written and read directly through QString's buffer as 2-byte units.
static_assert(sizeof(QChar) == 2);

namespace {

// As the first word of a stored text it announces UTF-16; any other value is the byte count of
// narrow text.
constexpr uint32_t kWideMarker = 0xFFFFFFFF;
constexpr uint16_t kListVersion = 1;
// Above this a bit vector's byte count gives more than 2^32 - 1 bits.
constexpr uint32_t kMaxBitVectorBytes = 0x1FFFFFFC;
// Short strings go out in one Write, so a record costs fewer calls.
constexpr uint64_t kGatherLimit = 256;
// The most bytes one Read or Write moves: longer values take several calls.
constexpr uint64_t kChunk = 1u << 30;

// Keeps a length from being mistaken for the marker: 0xFFFFFFFE passes, 0xFFFFFFFF throws.
uint32_t StoredLength(uint64_t n) {
    if (n >= kWideMarker)
        TQ_THROW(TQErr::FileWrite, TQSystemError::InvalidParameter);
    return static_cast<uint32_t>(n);
}

} // namespace

// Called before memory is sized from a stored count, so a damaged count ends as an end-of-file
// error instead of a huge allocation.
void CTQFile::CheckLength(uint64_t n) {
    if (n > 0 && n > Remaining())
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
}

void CTQFile::ReadChecked(void* buffer, uint64_t n) {
    CheckLength(n);
    auto* at = static_cast<unsigned char*>(buffer);
    while (n > 0) {
        const auto part = static_cast<uint32_t>(std::min(n, kChunk));
        Read(at, part);
        at += part;
        n -= part;
    }
}

// Read through a byte because a bool may hold only 0 or 1; any nonzero byte becomes true.
CTQFile& CTQFile::operator>>(bool& v) {
    uint8_t b = 0;
    Get(b);
    v = b != 0;
    return *this;
}

CTQFile& CTQFile::operator<<(const CSize& v) {
    Write(&v, sizeof v);
    return *this;
}

CTQFile& CTQFile::operator<<(const CRect& v) {
    Write(&v, sizeof v);
    return *this;
}

CTQFile& CTQFile::operator>>(CSize& v) {
    return Get(v);
}
CTQFile& CTQFile::operator>>(CRect& v) {
    return Get(v);
}

// The layout is the marker, the count in UTF-16 units, then the units without a terminator. "ab"
// takes 12 bytes: FF FF FF FF, 02 00 00 00, 61 00 62 00. Up to 124 units fit the gathered write,
// as 8 + 248 = 256.
void CTQFile::WriteWide(const char16_t* units, uint64_t n) {
    const uint32_t header[2] = {kWideMarker, StoredLength(n)};
    const uint64_t bytes = 2 * n;
    if (bytes + sizeof header <= kGatherLimit) {
        unsigned char gathered[kGatherLimit];
        std::memcpy(gathered, header, sizeof header);
        // memcpy must not be given a null pointer, even for zero bytes.
        if (bytes)
            std::memcpy(gathered + sizeof header, units, bytes);
        Write(gathered, static_cast<uint32_t>(sizeof header + bytes));
        return;
    }
    Write(header, sizeof header);
    WriteAll(units, bytes);
}

void CTQFile::WriteAll(const void* data, uint64_t n) {
    const auto* at = static_cast<const unsigned char*>(data);
    while (n > 0) {
        const auto part = static_cast<uint32_t>(std::min(n, kChunk));
        Write(at, part);
        at += part;
        n -= part;
    }
}

CTQFile& CTQFile::operator<<(const QString& v) {
    WriteWide(reinterpret_cast<const char16_t*>(v.constData()), static_cast<uint64_t>(v.size()));
    return *this;
}

// The text ends at its first zero unit, so v must be non-null and terminated.
CTQFile& CTQFile::operator<<(const char16_t* v) {
    WriteWide(v, std::char_traits<char16_t>::length(v));
    return *this;
}

// Narrow text has no marker, just a byte count and the bytes; up to 252 bytes go out together with
// their count.
CTQFile& CTQFile::operator<<(const std::string& v) {
    const uint32_t n = StoredLength(v.size());
    if (n + sizeof n <= kGatherLimit) {
        unsigned char gathered[kGatherLimit];
        std::memcpy(gathered, &n, sizeof n);
        std::memcpy(gathered + sizeof n, v.data(), n);
        Write(gathered, static_cast<uint32_t>(sizeof n + n));
        return *this;
    }
    Put(n);
    Write(v.data(), n);
    return *this;
}

// Accepts both stored forms. The first word decides: the marker leads to a unit count and UTF-16,
// zero is an empty string, and anything else is a count of ANSI bytes to convert.
CTQFile& CTQFile::ReadText(QString& v, EWideRead mode) {
    uint32_t w = 0;
    Get(w);
    if (w == kWideMarker) {
        uint32_t n = 0;
        Get(n);
        // Widened before doubling: in 32 bits a count of 0x80000000 would wrap to 0 and pass the
        // check.
        CheckLength(2 * uint64_t(n));
        QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
        ReadChecked(text.data(), 2 * uint64_t(n));
        // A stored "ab", zero, "cd" gives "ab" through operator>>, while ReadWString keeps all
        // five units.
        if (mode == EWideRead::CutAtZero) {
            const qsizetype zero = text.indexOf(QChar(u'\0'));
            if (zero >= 0)
                text.truncate(zero);
        }
        // Assigned only after the whole text was read, so a failed read leaves v as it was.
        v = std::move(text);
    } else if (w == 0) {
        v.clear();
    } else {
        CheckLength(w);
        QByteArray narrow(static_cast<qsizetype>(w), Qt::Uninitialized);
        ReadChecked(narrow.data(), w);
        v = TQCodePage::AnsiToUtf16(narrow.constData(), -1);
    }
    return *this;
}

CTQFile& CTQFile::operator>>(QString& v) {
    return ReadText(v, EWideRead::CutAtZero);
}
CTQFile& CTQFile::ReadWString(QString& v) {
    return ReadText(v, EWideRead::KeepZeros);
}

// Takes either stored form too, converting UTF-16 to ANSI; unlike the QString operator it does not
// cut the stored text at a zero.
CTQFile& CTQFile::operator>>(std::string& v) {
    uint32_t w = 0;
    Get(w);
    if (w == kWideMarker) {
        QString wide;
        uint32_t n = 0;
        Get(n);
        CheckLength(2 * uint64_t(n));
        wide.resize(static_cast<qsizetype>(n));
        ReadChecked(wide.data(), 2 * uint64_t(n));
        const QByteArray narrow = TQCodePage::Utf16ToAnsi(wide);
        v.assign(narrow.constData(), static_cast<size_t>(narrow.size()));
    } else {
        CheckLength(w);
        std::string text(w, '\0');
        ReadChecked(text.data(), w);
        v = std::move(text);
    }
    return *this;
}

CTQFile& CTQFile::operator<<(const std::vector<uint32_t>& v) {
    const uint32_t n = StoredLength(v.size());
    Put(n);
    if (n)
        Write(v.data(), StoredLength(4 * uint64_t(n)));
    return *this;
}

// v is cleared first, so a count that fails the check leaves it empty. The count is in elements, 4
// bytes each.
CTQFile& CTQFile::operator>>(std::vector<uint32_t>& v) {
    v.clear();
    uint32_t n = 0;
    Get(n);
    CheckLength(4 * uint64_t(n));
    v.resize(n);
    ReadChecked(v.data(), 4 * uint64_t(n));
    return *this;
}

// A 2-byte version and a 4-byte count precede the strings: a list holding just "a" takes 2 + 4 +
// 10 = 16 bytes.
template <class List> CTQFile& CTQFile::WriteStrings(const List& v) {
    Put(kListVersion);
    Put(StoredLength(v.size()));
    for (const QString& s : v)
        *this << s;
    return *this;
}

template <class List> CTQFile& CTQFile::ReadStrings(List& v) {
    v.clear();
    uint16_t version = 0;
    Get(version);
    uint32_t n = 0;
    Get(n);
    // Every stored string takes at least its 4-byte length word.
    CheckLength(4 * uint64_t(n));
    // Reserving is bounded by the check above: with 40 bytes left, at most 10 strings are
    // accepted.
    v.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        QString s;
        *this >> s;
        v.push_back(std::move(s));
    }
    return *this;
}

CTQFile& CTQFile::operator<<(const std::vector<QString>& v) {
    return WriteStrings(v);
}
CTQFile& CTQFile::operator<<(const QStringList& v) {
    return WriteStrings(v);
}
CTQFile& CTQFile::operator>>(std::vector<QString>& v) {
    return ReadStrings(v);
}
CTQFile& CTQFile::operator>>(QStringList& v) {
    return ReadStrings(v);
}

// The count is in bytes, not bits, and a vector without a list is stored as a lone zero.
CTQFile& CTQFile::operator<<(const CBitVector& v) {
    const uint32_t n = v.GetList() ? v.BufferSize() : 0;
    Put(n);
    if (n)
        Write(v.GetList(), n);
    return *this;
}

CTQFile& CTQFile::operator>>(CBitVector& v) {
    v.Clear();
    uint32_t n = 0;
    Get(n);
    if (n == 0)
        return *this;
    if (n > kMaxBitVectorBytes)
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
    CheckLength(n);
    const auto bytes = std::make_unique_for_overwrite<unsigned char[]>(n);
    ReadChecked(bytes.get(), n);
    v.AssignMemBlock(bytes.get(), n, 0);
    return *this;
}

// The buffer goes out as it stands, with m_scramble stored beside it so that the reader can
// restore both together.
CTQFile& operator<<(CTQFile& file, const CTQMemFile& mem) {
    file << kListVersion << mem.m_growthStep << mem.m_scramble << mem.m_dataEnd;
    if (mem.m_dataEnd)
        file.Write(mem.m_buffer.get(), mem.m_dataEnd);
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQMemFile& mem) {
    uint16_t version = 0;
    uint32_t growthStep = 0;
    bool scramble = false;
    uint32_t n = 0;
    file >> version >> growthStep >> scramble >> n;
    // The header is read and the length checked before mem is touched, so a bad header leaves mem
    // unchanged.
    file.CheckLength(n);
    mem.m_checkSum = 0;
    // Must precede ReadChecked, which fills m_buffer directly and needs room for n bytes.
    mem.SetSize(n);
    // A damaged step would make the first write at the end allocate gigabytes.
    mem.m_growthStep = std::clamp(growthStep, CTQMemFile::MinGrowthStep, CTQMemFile::MaxGrowthStep);
    mem.m_scramble = scramble;
    file.ReadChecked(mem.m_buffer.get(), n);
    return file;
}
