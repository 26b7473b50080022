#include "document/FPOidSet.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

constexpr size_t MinSlots = 16;

// At most half of the slots are taken, so that a probe ends within a few slots.
size_t SlotsFor(size_t count) { return std::bit_ceil(std::max(MinSlots, count * 2)); }

} // namespace

size_t CFPOidSet::Slot(uint32_t oid) const {
    // Multiplying spreads OIDs handed out one after another, and any other pattern of
    // them, over the whole table.
    return size_t((uint64_t(oid) * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
}

void CFPOidSet::Reserve(size_t count) {
    if (SlotsFor(count) > m_slots.size())
        Grow(SlotsFor(count));
}

void CFPOidSet::Grow(size_t slots) {
    std::vector<uint32_t> old(slots, 0);
    old.swap(m_slots);
    for (const uint32_t oid : old) {
        if (oid == 0)
            continue;
        size_t at = Slot(oid);
        while (m_slots[at] != 0)
            at = (at + 1) & (m_slots.size() - 1);
        m_slots[at] = oid;
    }
}

bool CFPOidSet::Insert(uint32_t oid) {
    if (oid == 0)
        return !std::exchange(m_zero, true);
    if (SlotsFor(m_count + 1) > m_slots.size())
        Grow(SlotsFor(m_count + 1));
    size_t at = Slot(oid);
    while (m_slots[at] != 0) {
        if (m_slots[at] == oid)
            return false;
        at = (at + 1) & (m_slots.size() - 1);
    }
    m_slots[at] = oid;
    ++m_count;
    return true;
}
