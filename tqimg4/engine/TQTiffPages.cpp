#include "TQTiffPages.h"

#include "LBase.h"

#include <algorithm>
#include <QtEndian>
#include <unordered_set>

namespace {

constexpr uint32_t kEntrySize = 12;
// More pages than any real file holds: a chain this long is a loop or damage.
constexpr size_t kMaxPages = 65536;

constexpr uint16_t kTagStripOffsets = 273;
constexpr uint16_t kTagTileOffsets = 324;

// Little-endian fields, whatever the machine's order. Kept out of line: inlined, g++
// takes the empty array's shared byte for what they read and warns, blind to the size
// checks before every call.
[[gnu::noinline]] uint16_t U16(const QByteArray& b, uint32_t at) { return qFromLittleEndian<uint16_t>(b.constData() + at); }

[[gnu::noinline]] uint32_t U32(const QByteArray& b, uint32_t at) { return qFromLittleEndian<uint32_t>(b.constData() + at); }

[[gnu::noinline]] void Put32(QByteArray& b, uint32_t at, uint32_t v) { qToLittleEndian<uint32_t>(v, b.data() + at); }

bool IsLittleEndianTiff(const QByteArray& b) {
    return b.size() >= 8 && b.startsWith(QByteArrayLiteral("II")) && U16(b, 2) == 42;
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
bool DirectoryFits(const QByteArray& b, uint32_t at) {
    if (at < 8 || uint64_t(at) + 2 > uint64_t(b.size()))
        return false;
    return uint64_t(at) + 2 + uint64_t(U16(b, at)) * kEntrySize + 4 <= uint64_t(b.size());
}

} // namespace

int CTQTiffPages::ReadChain(const QByteArray& file, SChain& chain) {
    if (!IsLittleEndianTiff(file))
        return LBase::ErrorNotSupported;
    std::unordered_set<uint32_t> seen;
    uint32_t link = 4;
    for (uint32_t at = U32(file, link); at != 0; at = U32(file, link)) {
        if (!DirectoryFits(file, at) || !seen.insert(at).second || seen.size() > kMaxPages)
            return LBase::ErrorCorrupt;
        chain.directories.push_back(at);
        chain.links.push_back(link);
        link = at + 2 + U16(file, at) * kEntrySize;
    }
    if (chain.directories.empty())
        return LBase::ErrorCorrupt;
    // The last directory's next pointer is where an appended page is linked.
    chain.links.push_back(link);
    return LBase::Success;
}

int CTQTiffPages::AppendPage(const QByteArray& page, QByteArray& out, uint32_t& directory) {
    if (!IsLittleEndianTiff(page) || !DirectoryFits(page, U32(page, 4)))
        return LBase::ErrorNotSupported;
    // Word-aligned, as offsets in TIFF are.
    if (out.size() % 2)
        out.append('\0');
    const uint64_t base = uint64_t(out.size());
    if (base + uint64_t(page.size()) > 0xFFFFFFFFu)
        return LBase::ErrorImageTooLarge;
    out.append(page);
    const uint32_t shift = uint32_t(base);
    const uint32_t at = U32(page, 4);
    const uint16_t count = U16(page, at);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = shift + at + 2 + i * kEntrySize;
        const uint16_t tag = U16(out, entry);
        const uint32_t size = TypeSize(U16(out, entry + 2));
        const uint32_t values = U32(out, entry + 4);
        if (size == 0 || uint64_t(size) * values > uint64_t(page.size()))
            return LBase::ErrorNotSupported;
        const bool inLine = size * values <= 4;
        uint32_t data = entry + 8;
        if (!inLine) {
            const uint32_t stored = U32(out, entry + 8);
            if (uint64_t(stored) + uint64_t(size) * values > uint64_t(page.size()))
                return LBase::ErrorNotSupported;
            Put32(out, entry + 8, stored + shift);
            data = stored + shift;
        }
        if ((tag == kTagStripOffsets || tag == kTagTileOffsets) && size == 4)
            for (uint32_t v = 0; v < values; ++v)
                Put32(out, data + v * 4, U32(out, data + v * 4) + shift);
    }
    if (U32(page, at + 2 + count * kEntrySize) != 0)
        return LBase::ErrorNotSupported;
    directory = shift + at;
    return LBase::Success;
}

int CTQTiffPages::Splice(const QByteArray& file, const QByteArray& newPage, int page, EMode mode,
                         QByteArray& out) {
    SChain chain;
    if (int code = ReadChain(file, chain); code != LBase::Success)
        return code;
    const size_t pages = chain.directories.size();
    const size_t position = mode == Append || page < 0 ? pages : std::min(size_t(page), pages);
    QByteArray made = file;
    uint32_t directory = 0;
    if (int code = AppendPage(newPage, made, directory); code != LBase::Success)
        return code;
    uint32_t next = 0;
    if (position < pages)
        next = mode == Replace ? (position + 1 < pages ? chain.directories[position + 1] : 0)
                               : chain.directories[position];
    Put32(made, directory + 2 + U16(made, directory) * kEntrySize, next);
    Put32(made, chain.links[position], directory);
    out = std::move(made);
    return LBase::Success;
}
