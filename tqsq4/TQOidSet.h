#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of 32-bit OIDs held compactly for membership tests over a whole table. OIDs are
// grouped by their high 16 bits; a group keeps its low halves as a sorted array of
// 16-bit values while it holds up to 4,096 of them and as a bitmap of 65,536 bits
// (8 KiB, the same room) beyond. Dense OIDs, as row ids are, cost about a bit each,
// OIDs with gaps about two bytes, and a change touches one group only, so adding or
// removing one OID never costs a pass over the set.
class CTQOidSet {
public:
    void Clear();
    // Both return whether the set changed. Adding in ascending order appends.
    bool Insert(uint32_t oid);
    bool Erase(uint32_t oid);
    bool Contains(uint32_t oid) const;
    size_t Size() const { return m_size; }
    // Heap bytes the set holds.
    size_t MemoryBytes() const;

private:
    struct SGroup {
        // The sorted low halves, or the bitmap as 4,096 words of 16 bits.
        std::vector<uint16_t> data;
        uint32_t count = 0;
        uint16_t high = 0;
        bool bitmap = false;

        bool Contains(uint16_t low) const;
        bool Insert(uint16_t low);
        bool Erase(uint16_t low);
        void ToBitmap();
    };

    // The group of high, or null.
    const SGroup* Find(uint16_t high) const;

    // Groups in the order they were made; m_slots maps a high half to its group's
    // place + 1 (0: none) and reaches as far as the highest group made.
    std::vector<SGroup> m_groups;
    std::vector<uint32_t> m_slots;
    size_t m_size = 0;
};
