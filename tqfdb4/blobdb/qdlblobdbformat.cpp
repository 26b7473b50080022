/*
 * Converts the file header, the index slots and the record headers between their structs and the
 * exact bytes on disk. Each Encode is paired with a Decode at the same offsets, so both sides must
 * change together. Decoding validates nothing: callers judge magic, checksum and lengths
 * themselves. No buffer length is passed in, so the caller must supply room for the whole
 * structure.
 */
#include "LittleEndian.h"
#include "qdlblobdb.h"

#include <cstring>

// Each stored structure is written and read field by field at its documented offset.

void SDBHeader::Encode(uint8_t* out) const {
    std::memcpy(out, Magic, 6);
    std::memcpy(out + 6, Pad, 2);
    TQLE::Put16(out + 8, Version);
    TQLE::Put64(out + 10, DataNext);
    TQLE::Put64(out + 18, IndexOfs);
    TQLE::Put32(out + 26, Pages);
    TQLE::Put32(out + 30, Flags);
    TQLE::Put32(out + 34, Allocs);
    TQLE::Put32(out + 38, Removes);
    TQLE::Put32(out + 42, ReAllocs);
    TQLE::Put32(out + 46, Sets);
    TQLE::Put32(out + 50, Gets);
    TQLE::Put32(out + 54, UpdatesAtOptimize);
    TQLE::Put32(out + 58, LastOptimized);
    // The header ends at 62 + 36 = 98 bytes; the checksum that callers store behind it is not part
    // of this buffer.
    std::memcpy(out + 62, Reserved, 36);
}

SDBHeader SDBHeader::Decode(const uint8_t* in) {
    SDBHeader h;
    std::memcpy(h.Magic, in, 6);
    std::memcpy(h.Pad, in + 6, 2);
    h.Version = TQLE::Get16(in + 8);
    h.DataNext = TQLE::Get64(in + 10);
    h.IndexOfs = TQLE::Get64(in + 18);
    h.Pages = TQLE::Get32(in + 26);
    h.Flags = TQLE::Get32(in + 30);
    h.Allocs = TQLE::Get32(in + 34);
    h.Removes = TQLE::Get32(in + 38);
    h.ReAllocs = TQLE::Get32(in + 42);
    h.Sets = TQLE::Get32(in + 46);
    h.Gets = TQLE::Get32(in + 50);
    h.UpdatesAtOptimize = TQLE::Get32(in + 54);
    h.LastOptimized = TQLE::Get32(in + 58);
    std::memcpy(h.Reserved, in + 62, 36);
    return h;
}

bool SDBHeader::HasMagic() const {
    return std::memcmp(Magic, "QDLBDB", 6) == 0;
}

namespace {
// The two zero bytes keep the OID at offset 4 of the key, where the Decode methods and the slot
// comparison in FindIndexEntry read it.
void PutKey(uint8_t* out, uint16_t selector, uint32_t oid) {
    TQLE::Put16(out, selector);
    TQLE::Put16(out + 2, 0);
    TQLE::Put32(out + 4, oid);
}
} // namespace

void CQDLBlobDB::SDBIndex::Encode(uint8_t* out) const {
    PutKey(out, Key.Selector, Key.Oid);
    TQLE::Put64(out + 8, Offset);
    TQLE::Put32(out + 16, Alloc);
    TQLE::Put32(out + 20, Size);
    TQLE::Put32(out + 24, CmprSize);
}

CQDLBlobDB::SDBIndex CQDLBlobDB::SDBIndex::Decode(const uint8_t* in) {
    SDBIndex s;
    s.Key.Selector = TQLE::Get16(in);
    s.Key.Oid = TQLE::Get32(in + 4);
    s.Offset = TQLE::Get64(in + 8);
    s.Alloc = TQLE::Get32(in + 16);
    s.Size = TQLE::Get32(in + 20);
    s.CmprSize = TQLE::Get32(in + 24);
    return s;
}

// The key starts at byte 3, so its OID lands at 3 + 4 = 7 and the header ends at 19 + 4 = 23
// bytes.
void SDBRecordHeader::Encode(uint8_t* out) const {
    out[0] = Magic[0];
    out[1] = Magic[1];
    out[2] = Used;
    PutKey(out + 3, Selector, Oid);
    TQLE::Put32(out + 11, Alloc);
    TQLE::Put32(out + 15, Size);
    TQLE::Put32(out + 19, CmprSize);
}

SDBRecordHeader SDBRecordHeader::Decode(const uint8_t* in) {
    SDBRecordHeader r;
    r.Magic[0] = in[0];
    r.Magic[1] = in[1];
    r.Used = in[2];
    r.Selector = TQLE::Get16(in + 3);
    r.Oid = TQLE::Get32(in + 7);
    r.Alloc = TQLE::Get32(in + 11);
    r.Size = TQLE::Get32(in + 15);
    r.CmprSize = TQLE::Get32(in + 19);
    return r;
}
