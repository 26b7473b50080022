/*
 * Adds a one-page TIFF to a file of pages by editing a copy of the file's bytes. Splice collects
 * the chain of directories, AppendPage puts the new page at the end with its offsets moved, and
 * two pointer writes then link it in. Of the file's own bytes only the pointer leading to the new
 * directory changes, so the offsets gathered from the chain stay valid. The output is assigned
 * last, so a failure leaves it untouched.
 */
#include "TQTiffPages.h"

#include "LBase.h"

#include <QtEndian>
#include <algorithm>
#include <unordered_set>

namespace {

// Two bytes of tag, two of type, four of count and four that hold the value or its offset.
constexpr uint32_t kEntrySize = 12;
// More pages than any real file holds: a chain this long is a loop or damage.
constexpr size_t kMaxPages = 65536;

constexpr uint16_t kTagBitsPerSample = 258;
constexpr uint16_t kTagStripOffsets = 273;
constexpr uint16_t kTagTileOffsets = 324;
constexpr uint16_t kTypeRational = 5;
constexpr uint16_t kTypeSignedRational = 10;

// Fields in either byte order, whatever the machine's. Kept out of line: inlined, g++
// takes the empty array's shared byte for what they read and warns, blind to the size
// checks before every call.
[[gnu::noinline]] uint16_t U16(const QByteArray& b, uint32_t at, bool big) {
    return big ? qFromBigEndian<uint16_t>(b.constData() + at) : qFromLittleEndian<uint16_t>(b.constData() + at);
}

[[gnu::noinline]] uint32_t U32(const QByteArray& b, uint32_t at, bool big) {
    return big ? qFromBigEndian<uint32_t>(b.constData() + at) : qFromLittleEndian<uint32_t>(b.constData() + at);
}

[[gnu::noinline]] void Put16(QByteArray& b, uint32_t at, uint16_t v, bool big) {
    big ? qToBigEndian<uint16_t>(v, b.data() + at) : qToLittleEndian<uint16_t>(v, b.data() + at);
}

[[gnu::noinline]] void Put32(QByteArray& b, uint32_t at, uint32_t v, bool big) {
    big ? qToBigEndian<uint32_t>(v, b.data() + at) : qToLittleEndian<uint32_t>(v, b.data() + at);
}

// The byte order of a classic TIFF; false when the bytes are not one.
bool OrderOf(const QByteArray& b, bool& big) {
    // Eight bytes cover the whole header, so the pointer at byte 4 can be read once this has
    // passed.
    if (b.size() < 8 || !(b.startsWith("II") || b.startsWith("MM")))
        return false;
    big = b.startsWith("MM");
    // BigTIFF carries 43 here and is turned away, as its offsets are 64-bit.
    return U16(b, 2, big) == 42;
}

// Bytes of one value of a field type; 0 for a type the page writer never uses.
uint32_t TypeSize(uint16_t type) {
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
    }
}

// The directory fits in the bytes with its entries and next pointer.
bool DirectoryFits(const QByteArray& b, uint32_t at, bool big) {
    // The first test has to pass before the entry count can be read.
    if (at < 8 || uint64_t(at) + 2 > uint64_t(b.size()))
        return false;
    // A directory at 8 with 10 entries needs 8 + 2 + 120 + 4 = 134 bytes. The sum is 64-bit so
    // that a large offset cannot wrap round.
    return uint64_t(at) + 2 + uint64_t(U16(b, at, big)) * kEntrySize + 4 <= uint64_t(b.size());
}

} // namespace

int CTQTiffPages::ReadChain(const QByteArray& file, bool big, SChain& chain) {
    std::unordered_set<uint32_t> seen;
    // The header keeps the pointer to the first directory at byte 4.
    uint32_t link = 4;
    for (uint32_t at = U32(file, link, big); at != 0; at = U32(file, link, big)) {
        // The fit is checked first because the count is read below; an offset met twice means the
        // chain loops.
        if (!DirectoryFits(file, at, big) || !seen.insert(at).second || seen.size() > kMaxPages)
            return LBase::ErrorCorrupt;
        chain.directories.push_back(at);
        chain.links.push_back(link);
        // The next pointer follows the entries: for a directory at 8 with 10 entries it lies at
        // 130.
        link = at + 2 + U16(file, at, big) * kEntrySize;
    }
    if (chain.directories.empty())
        return LBase::ErrorCorrupt;
    // The last directory's next pointer is where an appended page is linked.
    chain.links.push_back(link);
    return LBase::Success;
}

void CTQTiffPages::PutValue(const QByteArray& page, uint32_t from, uint16_t type, bool big,
                            QByteArray& out, uint32_t to) {
    // One-byte values need no case, since AppendPage has already copied them as they are.
    switch (TypeSize(type)) {
    case 2:
        Put16(out, to, U16(page, from, false), big);
        break;
    case 4:
        Put32(out, to, U32(page, from, false), big);
        break;
    case 8:
        if (type == kTypeRational || type == kTypeSignedRational) {
            // Each half is turned by itself; reversing all eight bytes would swap numerator and
            // denominator.
            Put32(out, to, U32(page, from, false), big);
            Put32(out, to + 4, U32(page, from + 4, false), big);
        } else if (big) {
            // A double is a single eight-byte number, so it is reversed whole.
            std::reverse_copy(page.constData() + from, page.constData() + from + 8, out.data() + to);
        }
        break;
    default:
        break;
    }
}

int CTQTiffPages::AppendPage(const QByteArray& page, bool big, QByteArray& out, uint32_t& directory) {
    bool pageBig = false;
    // From here on the page is read as little-endian, and `big` concerns only what is written.
    if (!OrderOf(page, pageBig) || pageBig || !DirectoryFits(page, U32(page, 4, false), false))
        return LBase::ErrorNotSupported;
    // Word-aligned, as offsets in TIFF are.
    if (out.size() % 2)
        out.append('\0');
    const uint64_t base = uint64_t(out.size());
    // Keeps every moved offset within 32 bits.
    if (base + uint64_t(page.size()) > 0xFFFFFFFFu)
        return LBase::ErrorImageTooLarge;
    // The page is copied whole and its fields are then overwritten in place. Reads come from
    // `page` and writes go to `out`, so a field already turned is never read again.
    out.append(page);
    const uint32_t shift = uint32_t(base);
    const uint32_t at = U32(page, 4, false);
    const uint16_t count = U16(page, at, false);
    Put16(out, shift + at, count, big);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = at + 2 + i * kEntrySize;
        const uint16_t tag = U16(page, entry, false);
        const uint16_t type = U16(page, entry + 2, false);
        const uint32_t size = TypeSize(type);
        const uint32_t values = U32(page, entry + 4, false);
        // Bounding the product in 64 bits here lets the 32-bit products below stay exact.
        if (size == 0 || uint64_t(size) * values > uint64_t(page.size()))
            return LBase::ErrorNotSupported;
        Put16(out, shift + entry, tag, big);
        Put16(out, shift + entry + 2, type, big);
        Put32(out, shift + entry + 4, values, big);
        uint32_t data = entry + 8;
        // Up to four bytes sit in the entry itself. Three 16-bit values take six, so the entry
        // holds an offset to them, which has to be moved as well.
        if (size * values > 4) {
            data = U32(page, entry + 8, false);
            if (uint64_t(data) + uint64_t(size) * values > uint64_t(page.size()))
                return LBase::ErrorNotSupported;
            Put32(out, shift + entry + 8, data + shift, big);
        }
        const bool offsets = (tag == kTagStripOffsets || tag == kTagTileOffsets) && size == 4;
        for (uint32_t v = 0; v < values; ++v) {
            const uint32_t from = data + v * size;
            // Samples of more than 8 bits would have to be turned too.
            if (big && tag == kTagBitsPerSample && U16(page, from, false) > 8)
                return LBase::ErrorNotSupported;
            // These values are themselves file positions: with the page starting at 1002, a strip
            // at 8 is now at 1010. This is needed in either byte order.
            if (offsets)
                Put32(out, shift + from, U32(page, from, false) + shift, big);
            else if (big)
                PutValue(page, from, type, big, out, shift + from);
        }
    }
    // A page with a further directory behind it is refused, since only one is linked in.
    if (U32(page, at + 2 + count * kEntrySize, false) != 0)
        return LBase::ErrorNotSupported;
    directory = shift + at;
    return LBase::Success;
}

int CTQTiffPages::Splice(const QByteArray& file, const QByteArray& newPage, int page, EMode mode,
                         QByteArray& out) {
    bool big = false;
    if (!OrderOf(file, big))
        return LBase::ErrorNotSupported;
    SChain chain;
    if (int code = ReadChain(file, big, chain); code != LBase::Success)
        return code;
    const size_t pages = chain.directories.size();
    // `pages` stands for the end of the chain, so replacing beyond the last page appends too.
    const size_t position = mode == Append || page < 0 ? pages : std::min(size_t(page), pages);
    QByteArray made = file;
    uint32_t directory = 0;
    if (int code = AppendPage(newPage, big, made, directory); code != LBase::Success)
        return code;
    uint32_t next = 0;
    // For pages A, B, C and position 1, Insert continues with B and Replace with C. At the end the
    // pointer stays 0, which closes the chain.
    if (position < pages)
        next = mode == Replace ? (position + 1 < pages ? chain.directories[position + 1] : 0)
                               : chain.directories[position];
    // The count is read in the file's order because AppendPage has already rewritten it that way.
    Put32(made, directory + 2 + U16(made, directory, big) * kEntrySize, next, big);
    // For position 0 this is the header's pointer; otherwise it is the one in the directory
    // before.
    Put32(made, chain.links[position], directory, big);
    out = std::move(made);
    return LBase::Success;
}
