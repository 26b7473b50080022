#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of OIDs for the hundreds of thousands of files of one work list: open addressing
// in one array of OIDs, so that adding and asking cost no allocation and touch one slot
// or a few neighbours, and the set goes with a single free.
class CFPOidSet {
public:
    // Room for this many OIDs without growing.
    void Reserve(size_t count);
    // False when the OID was there already.
    bool Insert(uint32_t oid);

private:
    size_t Slot(uint32_t oid) const;
    void Grow(size_t slots);

    // 0 marks a free slot; OID 0 is kept apart.
    std::vector<uint32_t> m_slots;
    size_t m_count = 0;
    bool m_zero = false;
};
