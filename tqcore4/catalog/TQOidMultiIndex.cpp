/*
 * A hash table from a 64-bit key to one or more OIDs, built for the case that a key has a single
 * OID. Such an OID sits in the slot itself; a second one moves both into a separate set, and the
 * slot then holds the set's number. Add, Remove and Count reach their slot through Find, which
 * probes linearly from Home. Grow must run before Place, since probing ends at an empty slot and a
 * full table would have none.
 */
#include "TQOidMultiIndex.h"

namespace {
constexpr size_t InitialSlots = 64;

// Spreads a change in the high bits of a key down to the low ones, which are what Home uses.
uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}
} // namespace

size_t CTQOidMultiIndex::Home(uint64_t stored) const {
    // The mask replaces a modulo and needs a power of two: the table starts at 64 slots and
    // doubles.
    return size_t(Mix(stored)) & (m_slots.size() - 1);
}

const CTQOidMultiIndex::SSlot* CTQOidMultiIndex::Find(uint64_t key) const {
    if (m_slots.empty())
        return nullptr;
    const uint64_t stored = Stored(key);
    const size_t mask = m_slots.size() - 1;
    for (size_t at = Home(stored);; at = (at + 1) & mask) {
        const SSlot& slot = m_slots[at];
        if (slot.key == stored)
            return &slot;
        // Key 0 marks an empty slot and ends the probe run. Place fills the first gap, and Erase
        // closes gaps, so the key cannot lie further on.
        if (slot.key == 0)
            return nullptr;
    }
}

void CTQOidMultiIndex::Place(const SSlot& slot) {
    const size_t mask = m_slots.size() - 1;
    size_t at = Home(slot.key);
    while (m_slots[at].key != 0)
        at = (at + 1) & mask;
    m_slots[at] = slot;
}

// Kept at most three quarters full, so probe runs stay short.
void CTQOidMultiIndex::Grow() {
    // With 64 slots the 48th key still fits (48 * 4 = 192 = 64 * 3); the 49th doubles the table to
    // 128.
    if (!m_slots.empty() && (m_used + 1) * 4 <= m_slots.size() * 3)
        return;
    std::vector<SSlot> old(m_slots.empty() ? InitialSlots : m_slots.size() * 2);
    old.swap(m_slots);
    // A slot's home depends on the table size, so the slots are placed anew instead of copied.
    // Slot pointers taken before are invalid afterwards.
    for (const SSlot& slot : old)
        if (slot.key != 0)
            Place(slot);
}

// Returns the index plus 1, because 0 in a slot means that it has no set. Numbers given up by
// Remove are used again first.
uint32_t CTQOidMultiIndex::NewSet() {
    if (!m_freeSets.empty()) {
        const uint32_t index = m_freeSets.back();
        m_freeSets.pop_back();
        m_sets[index] = std::make_unique<OidSet>();
        return index + 1;
    }
    m_sets.push_back(std::make_unique<OidSet>());
    return uint32_t(m_sets.size());
}

void CTQOidMultiIndex::Add(uint64_t key, uint32_t oid) {
    if (SSlot* slot = Find(key)) {
        if (slot->set == 0) {
            if (slot->oid == oid)
                return;
            const uint32_t set = NewSet();
            // The OID held in the slot joins the set before the new one; from here on slot->oid is
            // not read until Remove brings the key back to one OID.
            m_sets[set - 1]->insert(slot->oid);
            slot->set = set;
        }
        m_sets[slot->set - 1]->insert(oid);
        return;
    }
    Grow();
    Place({Stored(key), oid, 0});
    // Counts keys, not OIDs: a further OID for a known key returned above.
    ++m_used;
}

// Backward-shift deletion: the slots after the gap move up when their home lies at or
// before it, so no tombstones slow later probes.
void CTQOidMultiIndex::Erase(SSlot* slot) {
    const size_t mask = m_slots.size() - 1;
    size_t gap = size_t(slot - m_slots.data());
    for (size_t at = (gap + 1) & mask; m_slots[at].key != 0; at = (at + 1) & mask) {
        const size_t home = Home(m_slots[at].key);
        // With the gap at 10, a slot at 12 whose home is 9 moves up, while one whose home is 11
        // stays, as a probe starting at 11 would miss it at 10. The second form covers a run that
        // wraps past the table's end, where at is smaller than gap.
        const bool movable = gap <= at ? (home <= gap || home > at) : (home <= gap && home > at);
        if (movable) {
            m_slots[gap] = m_slots[at];
            gap = at;
        }
    }
    m_slots[gap] = SSlot();
    --m_used;
}

bool CTQOidMultiIndex::Remove(uint64_t key, uint32_t oid) {
    SSlot* slot = Find(key);
    if (!slot)
        return false;
    if (slot->set == 0) {
        if (slot->oid != oid)
            return false;
        Erase(slot);
        return true;
    }
    OidSet& set = *m_sets[slot->set - 1];
    if (set.erase(oid) == 0)
        return false;
    // Back to the inline form, so a set in use holds at least two OIDs, and its number is freed
    // for NewSet.
    if (set.size() == 1) {
        slot->oid = *set.begin();
        m_sets[slot->set - 1].reset();
        m_freeSets.push_back(slot->set - 1);
        slot->set = 0;
    }
    return true;
}

void CTQOidMultiIndex::Clear() {
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_used = 0;
    m_sets.clear();
    m_freeSets.clear();
}

size_t CTQOidMultiIndex::Count(uint64_t key) const {
    const SSlot* slot = Find(key);
    if (!slot)
        return 0;
    return slot->set == 0 ? 1 : m_sets[slot->set - 1]->size();
}

// An estimate: the cost of a set's elements is taken as a flat figure, not measured.
size_t CTQOidMultiIndex::MemoryBytes() const {
    size_t bytes = m_slots.capacity() * sizeof(SSlot) + m_sets.capacity() * sizeof(void*);
    for (const auto& set : m_sets)
        if (set)
            bytes += sizeof(OidSet) + set->bucket_count() * sizeof(void*) + set->size() * 32;
    return bytes;
}
