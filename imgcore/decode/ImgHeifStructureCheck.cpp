/*
 * Walks the box structure of a HEIF file and refuses item locations outside the data and grid
 * images larger than the pixel limit. Check finds the meta box and its children, collects the ids
 * of grid items from iinf and the place of each item's first extent from iloc, then reads the grid
 * headers through both. All steps share one reader whose failure flag stays set, so a parser can
 * test it after a run of reads. The idat box has to be known before the locations are checked.
 */
#include "ImgHeifStructureCheck.h"

#include "ImgByteReader.h"

#include <map>
#include <set>
#include <vector>

namespace {

// Offsets are absolute positions in the file, and end is one past the box's last byte.
struct SBox {
    uint32_t type = 0;
    uint64_t payload = 0;  // offset of the box's content
    uint64_t end = 0;
};

// Packs a name as a big-endian read yields it, so "grid" is 0x67726964; the casts keep a signed
// char from spreading its sign bit.
constexpr uint32_t FourCC(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}

// The boxes between two offsets; false when one does not fit.
bool Children(CImgByteReader& reader, uint64_t from, uint64_t to, std::vector<SBox>& boxes) {
    for (uint64_t at = from; at < to;) {
        if (to - at < 8 || !reader.Seek(at))
            return false;
        SBox box;
        uint64_t size = reader.U32();
        box.type = reader.U32();
        // Size 1 means that a 64-bit size follows the type, and size 0 that the box runs to the
        // end of its parent.
        if (size == 1)
            size = reader.U64();
        else if (size == 0)
            size = to - at;
        box.payload = uint64_t(reader.Position());
        // The size includes the header of 8 or 16 bytes. Refusing anything smaller also ensures
        // that each pass moves forward.
        if (!reader.Ok() || size < box.payload - at || size > to - at)
            return false;
        box.end = at + size;
        boxes.push_back(box);
        at = box.end;
    }
    return true;
}

// Returns the first match; the pointer is valid only while the vector lives unchanged.
const SBox* Find(const std::vector<SBox>& boxes, uint32_t type) {
    for (const SBox& box : boxes)
        if (box.type == type)
            return &box;
    return nullptr;
}

// A field of 0, 4 or 8 bytes; other sizes do not exist and fail the reader.
uint64_t Sized(CImgByteReader& reader, int bytes) {
    switch (bytes) {
    case 0: return 0;
    case 4: return reader.U32();
    case 8: return reader.U64();
    // No position can be that large, so the seek is certain to mark the reader failed.
    default: reader.Seek(~uint64_t(0)); return 0;
    }
}

struct SExtent {
    int method = 0;
    uint64_t offset = 0;
    uint64_t length = 0;
};

class CHeifItems {
public:
    explicit CHeifItems(const QByteArray& bytes) : m_reader(bytes, true) {}

    EImgStatus Check(int64_t maxPixels) {
        std::vector<SBox> top;
        if (!Children(m_reader, 0, uint64_t(m_reader.Size()), top))
            return EImgStatus::Corrupt;
        const SBox* meta = Find(top, FourCC("meta"));
        // Without a meta box there are no items to check, and the file passes.
        if (!meta)
            return EImgStatus::Ok;
        std::vector<SBox> boxes;
        // The meta box begins with four bytes of version and flags, and its child boxes follow.
        if (meta->end - meta->payload < 4 || !Children(m_reader, meta->payload + 4, meta->end, boxes))
            return EImgStatus::Corrupt;
        const SBox* idat = Find(boxes, FourCC("idat"));
        // Without an idat box the default has payload and end both 0, so Inside allows it no
        // bytes.
        m_idat = idat ? *idat : SBox{};
        const SBox* iinf = Find(boxes, FourCC("iinf"));
        const SBox* iloc = Find(boxes, FourCC("iloc"));
        if ((iinf && !ReadGrids(*iinf)) || (iloc && !ReadLocations(*iloc)))
            return EImgStatus::Corrupt;
        return CheckGrids(maxPixels);
    }

private:
    bool ReadGrids(const SBox& iinf) {
        m_reader.Seek(iinf.payload);
        const uint8_t version = m_reader.U8();
        m_reader.Skip(3);
        m_reader.Skip(version == 0 ? 2 : 4);  // the entry count; the boxes tell
        const uint64_t first = uint64_t(m_reader.Position());
        std::vector<SBox> entries;
        if (!m_reader.Ok() || first > iinf.end || !Children(m_reader, first, iinf.end, entries))
            return false;
        for (const SBox& infe : entries) {
            m_reader.Seek(infe.payload);
            const uint8_t entryVersion = m_reader.U8();
            m_reader.Skip(3);
            // Entries before version 2 carry no four-character item type and cannot name a grid.
            if (infe.type != FourCC("infe") || entryVersion < 2)
                continue;
            const uint32_t id = entryVersion == 2 ? m_reader.U16() : m_reader.U32();
            // The protection index lies between the id and the item type.
            m_reader.Skip(2);
            if (m_reader.U32() == FourCC("grid"))
                m_grids.insert(id);
        }
        return m_reader.Ok();
    }

    bool ReadLocations(const SBox& iloc) {
        m_reader.Seek(iloc.payload);
        const uint8_t version = m_reader.U8();
        m_reader.Skip(3);
        const uint8_t sizes = m_reader.U8();
        const uint8_t more = m_reader.U8();
        // Each half byte gives the width of a field: 0x44 stands for 4-byte offsets and 4-byte
        // lengths.
        const int offsetSize = sizes >> 4, lengthSize = sizes & 15, baseSize = more >> 4;
        const int indexSize = version == 0 ? 0 : more & 15;
        const uint32_t items = version < 2 ? m_reader.U16() : m_reader.U32();
        // Testing the reader in the loop ends it at the first failed read, whatever item count the
        // file claims.
        for (uint32_t i = 0; i < items && m_reader.Ok(); ++i) {
            const uint32_t id = version < 2 ? m_reader.U16() : m_reader.U32();
            const int method = version == 0 ? 0 : m_reader.U16() & 15;
            m_reader.Skip(2);
            const uint64_t base = Sized(m_reader, baseSize);
            const uint16_t extents = m_reader.U16();
            for (uint16_t e = 0; e < extents && m_reader.Ok(); ++e) {
                Sized(m_reader, indexSize);
                const uint64_t offset = Sized(m_reader, offsetSize);
                const uint64_t length = Sized(m_reader, lengthSize);
                if (!Inside(method, base, offset, length))
                    return false;
                // Only the first extent is kept, as the grid header is read from there; the later
                // ones are still checked for range.
                if (e == 0)
                    m_first[id] = SExtent{method, base + offset, length};
            }
        }
        return m_reader.Ok() && uint64_t(m_reader.Position()) <= iloc.end;
    }

    // Method 0 points into the file, 1 into the idat box; 2 (other items) holds no bytes.
    bool Inside(int method, uint64_t base, uint64_t offset, uint64_t length) const {
        const uint64_t limit = method == 0 ? uint64_t(m_reader.Size()) : m_idat.end - m_idat.payload;
        if (method > 1)
            return true;
        // Each subtraction follows a test that keeps it from wrapping. With a limit of 100, base
        // 40 and offset 50, a length of up to 10 fits.
        return base <= limit && offset <= limit - base && length <= limit - base - offset;
    }

    EImgStatus CheckGrids(int64_t maxPixels) {
        for (uint32_t id : m_grids) {
            const auto extent = m_first.find(id);
            // A grid with no known location, or one built from other items, is left unchecked.
            if (extent == m_first.end() || extent->second.method > 1)
                continue;
            const SExtent& at = extent->second;
            m_reader.Seek((at.method == 1 ? m_idat.payload : 0) + at.offset);
            // The header holds a version, flags, two bytes for rows and columns, then the output
            // size; the lowest flag bit selects 32-bit sides over 16-bit ones.
            m_reader.Skip(1);
            const bool wide = m_reader.U8() & 1;
            m_reader.Skip(2);
            const uint64_t width = wide ? m_reader.U32() : m_reader.U16();
            const uint64_t height = wide ? m_reader.U32() : m_reader.U16();
            if (!m_reader.Ok() || width == 0 || height == 0)
                return EImgStatus::Corrupt;
            // Both sides fit in 32 bits, so their product cannot overflow 64.
            if (width * height > uint64_t(maxPixels))
                return EImgStatus::TooLarge;
        }
        return EImgStatus::Ok;
    }

    CImgByteReader m_reader;
    SBox m_idat;
    std::set<uint32_t> m_grids;
    std::map<uint32_t, SExtent> m_first;
};

} // namespace

EImgStatus CImgHeifStructureCheck::Check(const QByteArray& bytes, int64_t maxPixels) {
    return CHeifItems(bytes).Check(maxPixels);
}
