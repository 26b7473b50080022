#pragma once

#include "BlobPageMap.h"
#include "qdlblobdb.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

// The free slots of one index page: the empty ones and those that keep an allocation,
// kept in step with the page as its slots are written, so that the page's summary and
// its best slot for a record are answered without reading its 2,000 slots again.
class CBlobFreeSlots {
public:
    // From the bytes of the whole page as stored (slot 0 is the page header).
    explicit CBlobFreeSlots(const uint8_t* page);

    // Slot 1 ... 2000 of the page now holds these 28 bytes.
    void Note(uint32_t slot, const uint8_t* bytes);
    CBlobPageMap::SPageInfo Summary() const;
    // Among the free slots that hold need bytes, the one with the smallest allocation
    // (the first among equals); else the first empty slot; 0 when there is neither.
    uint32_t BestSlot(uint32_t need) const;
    // The first free slot in slot order that is empty or holds need bytes; 0 when none.
    uint32_t FirstFitSlot(uint32_t need) const;

private:
    static constexpr uint32_t kWords = (CQDLBlobDB::kSlotsPerPage + 64) / 64;

    void Add(uint32_t slot, const uint8_t* bytes);
    void Forget(uint32_t slot);
    uint32_t FirstEmpty() const;

    // Bit n: slot n is empty (free, allocation 0).
    std::array<uint64_t, kWords> m_empty{};
    uint32_t m_emptyCount = 0;
    // The free slots that keep an allocation, by slot and by allocation then slot.
    std::map<uint32_t, uint32_t> m_allocOf;
    std::set<std::pair<uint32_t, uint32_t>> m_byAlloc;
};
