/*
 * Maps files to grid positions and back while items disappear, without renumbering. Append gives
 * each item a fixed slot in parallel arrays and links it to the file's earlier slot. Take hides an
 * item from FindSlot, and Remove then drops it from the tree and the selection bits. Prefix and
 * Add read and update the tree, on which IndexOfSlot and SlotOfIndex rest.
 */
#include "thumbs/ThumbFileIndex.h"

#include <bit>

void CThumbFileIndex::Clear() {
    m_last.clear();
    m_files.clear();
    m_previous.clear();
    m_state.clear();
    // Node 0 is a placeholder that keeps the tree one longer than the slots, so that Append's
    // push_back lands at slot + 1.
    m_tree.assign(1, 0);
    m_present = 0;
    m_selected.clear();
    m_selectedCount = 0;
}

void CThumbFileIndex::Reserve(size_t count) {
    m_last.reserve(count);
    m_files.reserve(count);
    m_previous.reserve(count);
    m_state.reserve(count);
    m_tree.reserve(count + 1);
    m_selected.reserve(count / 64 + 1);
}

void CThumbFileIndex::Append(uint32_t file) {
    const int32_t slot = int32_t(m_files.size());
    const int32_t position = slot + 1;
    // The new node covers its own slot and the lowbit - 1 slots before it, all there while
    // nothing was removed.
    const int32_t low = position & -position;
    // For position 6 the low bit is 2, so the node covers slots 4 and 5 and holds 2; if slot 4 was
    // removed, the prefixes differ by 0 and it holds 1.
    const int32_t covered = size_t(m_present) == m_files.size()
                                ? low - 1
                                : Prefix(position - 1) - Prefix(position - low);
    m_tree.push_back(covered + 1);
    m_files.push_back(file);
    m_state.push_back(Live);
    if (size_t(slot) % 64 == 0)
        m_selected.push_back(0);
    // A file already known keeps its entry here, whose slot becomes the new item's predecessor: a
    // file at slots 0 and 3 gets m_previous[3] = 0 and entry 3.
    auto [last, added] = m_last.try_emplace(file, slot);
    m_previous.push_back(added ? -1 : last->second);
    last->second = slot;
    ++m_present;
}

int32_t CThumbFileIndex::FindSlot(uint32_t file) const {
    const auto last = m_last.find(file);
    if (last == m_last.end())
        return -1;
    for (int32_t slot = last->second; slot >= 0; slot = m_previous[size_t(slot)]) {
        if (m_state[size_t(slot)] == Live)
            return slot;
    }
    return -1;
}

int32_t CThumbFileIndex::IndexOfSlot(int32_t slot) const {
    // Counts the items still there before the slot: with slot 2 removed, slot 5 stands at 4.
    return slot >= 0 && size_t(slot) < m_files.size() ? Prefix(slot) : -1;
}

int32_t CThumbFileIndex::SlotOfIndex(int32_t index) const {
    if (index < 0 || index >= m_present)
        return -1;
    // The lowest position whose prefix reaches index + 1, by halving steps down the tree.
    const int32_t size = int32_t(m_files.size());
    // With five slots, slot 1 removed and index 2, remaining is 3: step 4 is refused (3 items),
    // step 2 passes 1 item, step 1 passes another, and the result is slot 3.
    int32_t position = 0;
    int32_t remaining = index + 1;
    for (int32_t step = int32_t(std::bit_floor(uint32_t(size))); step > 0; step >>= 1) {
        const int32_t next = position + step;
        if (next <= size && m_tree[size_t(next)] < remaining) {
            position = next;
            remaining -= m_tree[size_t(next)];
        }
    }
    return position;
}

void CThumbFileIndex::Files(std::vector<uint32_t>& files) const {
    if (size_t(m_present) == m_files.size()) {
        files = m_files;
        return;
    }
    files.clear();
    files.reserve(size_t(m_present));
    for (size_t slot = 0; slot < m_files.size(); ++slot)
        if (m_state[slot] != Removed)
            files.push_back(m_files[slot]);
}

// Tree, count and selection bit stay, as the item is still in the grid. A file has an entry in
// m_last exactly while one of its slots is live, so the find below succeeds.
void CThumbFileIndex::Take(int32_t slot) {
    if (slot < 0 || size_t(slot) >= m_files.size() || m_state[size_t(slot)] != Live)
        return;
    m_state[size_t(slot)] = Taken;
    // The file's entry skips the items that are gone, so that its chain stays short.
    const uint32_t file = m_files[size_t(slot)];
    const auto last = m_last.find(file);
    int32_t head = last->second;
    while (head >= 0 && m_state[size_t(head)] != Live)
        head = m_previous[size_t(head)];
    if (head < 0)
        m_last.erase(last);
    else
        last->second = head;
}

void CThumbFileIndex::Remove(const std::vector<int32_t>& taken) {
    for (const int32_t slot : taken) {
        if (slot < 0 || size_t(slot) >= m_files.size() || m_state[size_t(slot)] == Removed)
            continue;
        Take(slot);
        // Must come before the state changes, because Select ignores removed slots and the bit
        // would stay set.
        Select(slot, false);
        m_state[size_t(slot)] = Removed;
        Add(slot + 1, -1);
        --m_present;
    }
}

void CThumbFileIndex::Select(int32_t slot, bool selected) {
    if (slot < 0 || size_t(slot) >= m_files.size() || m_state[size_t(slot)] == Removed)
        return;
    uint64_t& word = m_selected[size_t(slot) / 64];
    const uint64_t bit = uint64_t(1) << (size_t(slot) % 64);
    // An unchanged bit returns here, which keeps m_selectedCount equal to the number of set bits.
    if (bool(word & bit) == selected)
        return;
    word ^= bit;
    m_selectedCount = selected ? m_selectedCount + 1 : m_selectedCount - 1;
}

void CThumbFileIndex::SelectedFiles(std::vector<uint32_t>& files) const {
    files.clear();
    files.reserve(m_selectedCount);
    for (size_t w = 0; w < m_selected.size() && files.size() < m_selectedCount; ++w) {
        // word & (word - 1) clears the lowest set bit, so the slots come out in ascending order.
        for (uint64_t word = m_selected[w]; word != 0; word &= word - 1)
            files.push_back(m_files[w * 64 + size_t(std::countr_zero(word))]);
    }
}

int32_t CThumbFileIndex::Prefix(int32_t positions) const {
    int32_t sum = 0;
    // Drops the lowest bit each time: 6 sums nodes 6 and 4.
    for (int32_t i = positions; i > 0; i &= i - 1)
        sum += m_tree[size_t(i)];
    return sum;
}

void CThumbFileIndex::Add(int32_t position, int32_t delta) {
    // Climbs through the nodes that cover the position: 5, 6, 8 and so on.
    for (int32_t i = position; size_t(i) < m_tree.size(); i += i & -i)
        m_tree[size_t(i)] += delta;
}
