#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

// A hash index from 64-bit keys to sets of OIDs, built for a million entries: open
// addressing with one 16-byte slot per key, the OID held in the slot while the key has
// one, and a hash set only for the keys that gather several (duplicates are rare for
// names and usual only for a few CRCs). Adding and removing cost O(1) whatever the size
// of a key's set. Callers verify what they find: two keys may share a slot's key value
// only when their hashes collide, which the callers' keys make rare, never wrong.
class CTQOidMultiIndex {
public:
    void Add(uint64_t key, uint32_t oid);
    // Whether the pair was there.
    bool Remove(uint64_t key, uint32_t oid);
    void Clear();
    // Calls f(oid) for each OID of the key, in no particular order.
    template <class F> void ForEach(uint64_t key, F&& f) const {
        const SSlot* slot = Find(key);
        if (!slot)
            return;
        if (slot->set == 0) {
            f(slot->oid);
            return;
        }
        for (uint32_t oid : *m_sets[slot->set - 1])
            f(oid);
    }
    size_t Count(uint64_t key) const;
    // Heap bytes the index holds.
    size_t MemoryBytes() const;

private:
    struct SSlot {
        uint64_t key = 0; // 0: empty
        uint32_t oid = 0;
        uint32_t set = 0; // 0: the OID above is the key's only one; else index + 1 in m_sets
    };
    using OidSet = std::unordered_set<uint32_t>;

    static uint64_t Stored(uint64_t key) { return key == 0 ? 0x9E3779B97F4A7C15ull : key; }
    size_t Home(uint64_t stored) const;
    const SSlot* Find(uint64_t key) const;
    SSlot* Find(uint64_t key) { return const_cast<SSlot*>(static_cast<const CTQOidMultiIndex*>(this)->Find(key)); }
    void Grow();
    void Place(const SSlot& slot);
    void Erase(SSlot* slot);
    uint32_t NewSet();

    std::vector<SSlot> m_slots;
    size_t m_used = 0;
    std::vector<std::unique_ptr<OidSet>> m_sets;
    std::vector<uint32_t> m_freeSets;
};
