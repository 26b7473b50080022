/*
 * Sorts the free slots of an index page into a bitmap of empty ones and two ordered containers of
 * those with an allocation. The constructor reads every slot once; after that each slot written
 * must be passed to Note, or the answers no longer match the page. The summary and both slot
 * searches work from these containers alone.
 */
#include "BlobFreeSlots.h"

#include "BlobDBInternal.h"
#include "LittleEndian.h"

#include <algorithm>
#include <bit>

using namespace BlobDB;

namespace {
bool IsFree(const uint8_t* slot) {
    return TQLE::Get16(slot) == 0 && TQLE::Get32(slot + 4) == 0;
}
uint32_t AllocOf(const uint8_t* slot) {
    return TQLE::Get32(slot + 16);
}
} // namespace

CBlobFreeSlots::CBlobFreeSlots(const uint8_t* page) {
    for (uint32_t slot = 1; slot <= CQDLBlobDB::kSlotsPerPage; ++slot)
        Add(slot, page + size_t(slot) * CQDLBlobDB::SDBIndex::kSize);
}

void CBlobFreeSlots::Add(uint32_t slot, const uint8_t* bytes) {
    if (!IsFree(bytes))
        return;
    if (const uint32_t alloc = AllocOf(bytes); alloc != 0) {
        m_allocOf.emplace(slot, alloc);
        m_byAlloc.insert({alloc, slot});
        return;
    }
    // Slot 70 is bit 6 of word 1.
    m_empty[slot / 64] |= uint64_t(1) << (slot % 64);
    ++m_emptyCount;
}

// A slot in use is in none of the containers, and forgetting it changes nothing. The allocation is
// looked up by slot first, because the set can only be searched by the pair.
void CBlobFreeSlots::Forget(uint32_t slot) {
    uint64_t& word = m_empty[slot / 64];
    const uint64_t bit = uint64_t(1) << (slot % 64);
    if (word & bit) {
        word &= ~bit;
        --m_emptyCount;
    } else if (const auto it = m_allocOf.find(slot); it != m_allocOf.end()) {
        m_byAlloc.erase({it->second, slot});
        m_allocOf.erase(it);
    }
}

void CBlobFreeSlots::Note(uint32_t slot, const uint8_t* bytes) {
    // The old entry must go first: a slot whose allocation changed from 300 to 500 would otherwise
    // stay in the set under 300 as well.
    Forget(slot);
    Add(slot, bytes);
}

uint32_t CBlobFreeSlots::FirstEmpty() const {
    for (uint32_t word = 0; word < kWords; ++word) {
        if (m_empty[word] != 0)
            return word * 64 + uint32_t(std::countr_zero(m_empty[word]));
    }
    // Slot 0 is the page header and is never marked, so 0 can stand for no empty slot.
    return 0;
}

CBlobPageMap::SPageInfo CBlobFreeSlots::Summary() const {
    CBlobPageMap::SPageInfo info;
    info.HasEmpty = m_emptyCount > 0;
    info.HasFree = info.HasEmpty || !m_byAlloc.empty();
    if (!m_byAlloc.empty()) {
        info.MinFree = std::min(kNoMinFree, m_byAlloc.begin()->first);
        info.MaxFree = m_byAlloc.rbegin()->first;
    } else if (info.HasFree) {
        info.MinFree = kNoMinFree;
    }
    return info;
}

uint32_t CBlobFreeSlots::BestSlot(uint32_t need) const {
    // An allocation of 4,294,967,295 bytes never counts as the best fit; files already
    // written were filled by that rule, and the choice stays the same for every file.
    const auto it = m_byAlloc.lower_bound({need, 0});
    // With allocations 300 in slots 5 and 9 and 500 in slot 2, a need of 250 finds slot 5.
    if (it != m_byAlloc.end() && it->first != UINT32_MAX)
        return it->second;
    return FirstEmpty();
}

uint32_t CBlobFreeSlots::FirstFitSlot(uint32_t need) const {
    const uint32_t empty = FirstEmpty();
    for (const auto& [slot, alloc] : m_allocOf) {
        // The map runs in slot order, so past the first empty slot no better answer can follow.
        // With slot 7 empty, 100 bytes in slot 3 and 900 in slot 9, a need of 200 gives slot 7.
        if (empty != 0 && slot > empty)
            break;
        if (alloc >= need)
            return slot;
    }
    return empty;
}
