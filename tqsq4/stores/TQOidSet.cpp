/*
 * Keeps a set of 32-bit numbers in groups that share the high 16 bits. m_slots, indexed by the
 * high half, holds a group's position in m_groups plus one, or 0 where there is no group; the
 * group holds the low halves as a sorted array or, once it has outgrown ArrayLimit, as a bitmap.
 * Insert and Erase keep m_slots, m_groups, the groups' counts and m_size in step, and a group that
 * loses its last member is removed at once.
 */
#include "TQOidSet.h"

#include <algorithm>

namespace {

// Beyond this many low halves a bitmap is smaller than the array.
constexpr uint32_t ArrayLimit = 4096;
// One bit for each of 65536 low halves makes 4096 words, as much as an array of ArrayLimit
// entries.
constexpr size_t BitmapWords = 65536 / 16;

uint16_t High(uint32_t oid) {
    return static_cast<uint16_t>(oid >> 16);
}
uint16_t Low(uint32_t oid) {
    return static_cast<uint16_t>(oid & 0xFFFF);
}

} // namespace

bool CTQOidSet::SGroup::Contains(uint16_t low) const {
    if (bitmap) {
        // Low half 35 is word 2, bit 3.
        return (data[low >> 4] >> (low & 15)) & 1;
    }
    return std::binary_search(data.begin(), data.end(), low);
}

bool CTQOidSet::SGroup::Insert(uint16_t low) {
    if (bitmap) {
        uint16_t& word = data[low >> 4];
        const auto bit = static_cast<uint16_t>(1u << (low & 15));
        if (word & bit) {
            return false;
        }
        word |= bit;
    } else if (data.empty() || data.back() < low) {
        data.push_back(low);
    } else {
        const auto at = std::lower_bound(data.begin(), data.end(), low);
        // data.back() is at least low here, so lower_bound cannot return end() and *at can be
        // read.
        if (*at == low) {
            return false;
        }
        data.insert(at, low);
    }
    if (++count > ArrayLimit && !bitmap) {
        ToBitmap();
    }
    return true;
}

bool CTQOidSet::SGroup::Erase(uint16_t low) {
    if (bitmap) {
        uint16_t& word = data[low >> 4];
        const auto bit = static_cast<uint16_t>(1u << (low & 15));
        if (!(word & bit)) {
            return false;
        }
        word &= static_cast<uint16_t>(~bit);
    } else {
        const auto at = std::lower_bound(data.begin(), data.end(), low);
        if (at == data.end() || *at != low) {
            return false;
        }
        data.erase(at);
    }
    --count;
    return true;
}

void CTQOidSet::SGroup::ToBitmap() {
    std::vector<uint16_t> words(BitmapWords, 0);
    for (const uint16_t low : data) {
        words[low >> 4] |= static_cast<uint16_t>(1u << (low & 15));
    }
    data = std::move(words);
    bitmap = true;
}

const CTQOidSet::SGroup* CTQOidSet::Find(uint16_t high) const {
    const uint32_t slot = high < m_slots.size() ? m_slots[high] : 0;
    return slot ? &m_groups[slot - 1] : nullptr;
}

void CTQOidSet::Clear() {
    m_groups.clear();
    m_slots.clear();
    m_size = 0;
}

bool CTQOidSet::Insert(uint32_t oid) {
    const uint16_t high = High(oid);
    if (high >= m_slots.size()) {
        m_slots.resize(size_t(high) + 1, 0);
    }
    if (m_slots[high] == 0) {
        m_groups.push_back(SGroup{});
        m_groups.back().high = high;
        m_slots[high] = static_cast<uint32_t>(m_groups.size());
    }
    const bool added = m_groups[m_slots[high] - 1].Insert(Low(oid));
    m_size += added;
    return added;
}

bool CTQOidSet::Erase(uint32_t oid) {
    const uint16_t high = High(oid);
    auto* group = const_cast<SGroup*>(Find(high));
    if (!group || !group->Erase(Low(oid))) {
        return false;
    }
    --m_size;
    if (group->count == 0) {
        // The last group takes the emptied one's place.
        const uint32_t slot = m_slots[high];
        m_slots[high] = 0;
        if (group != &m_groups.back()) {
            *group = std::move(m_groups.back());
            // The moved group brings its own high half along, so the slot for that half must now
            // name the new place. With three groups and the first one emptied, the third moves to
            // the front and its slot changes from 3 to 1.
            m_slots[group->high] = slot;
        }
        m_groups.pop_back();
    }
    return true;
}

bool CTQOidSet::Contains(uint32_t oid) const {
    const SGroup* group = Find(High(oid));
    return group && group->Contains(Low(oid));
}

size_t CTQOidSet::MemoryBytes() const {
    size_t bytes = m_groups.capacity() * sizeof(SGroup) + m_slots.capacity() * sizeof(uint32_t);
    for (const SGroup& g : m_groups) {
        bytes += g.data.capacity() * sizeof(uint16_t);
    }
    return bytes;
}
