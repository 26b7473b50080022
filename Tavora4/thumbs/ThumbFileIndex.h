#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Where the items of a thumbnail grid stand by file, for lists of a million items. Every
// item has a slot, its position when the list was made; a file finds the slot of its last
// item through a hash and the slots of its other items through a chain, and a slot gives
// the item's position in the grid through a count of the items still there (a binary
// indexed tree), so that removing items renumbers nothing. An item can be taken first
// (no longer found, still in the grid) and removed later with others in one pass. The
// index also keeps which slots are selected, one bit each, so that the selection is read in
// the grid's order without a walk over the cells.
class CThumbFileIndex {
public:
    void Clear();
    void Reserve(size_t count);
    // The next item of the grid shows the file.
    void Append(uint32_t file);

    // The slot of the file's last item that is neither taken nor removed; -1 when none.
    int32_t FindSlot(uint32_t file) const;
    // The position in the grid of the slot's item, counting the taken ones.
    int32_t IndexOfSlot(int32_t slot) const;
    // The slot of the item at that position of the grid; -1 beyond the end.
    int32_t SlotOfIndex(int32_t index) const;
    // The file no longer finds the item.
    void Take(int32_t slot);
    // The items have left the grid.
    void Remove(const std::vector<int32_t>& taken);

    // The files of the items in the grid in their order, the taken ones included: one copy
    // while nothing was removed, else one pass over the slots.
    void Files(std::vector<uint32_t>& files) const;

    // The slot's item became selected or normal; removed slots and slots out of range are
    // ignored. Removing a slot clears its bit.
    void Select(int32_t slot, bool selected);
    // The files of the selected items in the grid's order, the taken ones included.
    void SelectedFiles(std::vector<uint32_t>& files) const;
    size_t SelectedCount() const { return m_selectedCount; }

    // The items in the grid, the taken ones included.
    int32_t Count() const { return m_present; }
    size_t Slots() const { return m_files.size(); }

private:
    enum : uint8_t { Live = 0, Taken = 1, Removed = 2 };

    int32_t Prefix(int32_t positions) const;
    void Add(int32_t position, int32_t delta);

    std::unordered_map<uint32_t, int32_t> m_last;
    std::vector<uint32_t> m_files;
    // The slot of the file's previous item, -1 for none.
    std::vector<int32_t> m_previous;
    std::vector<uint8_t> m_state;
    // One-based: node i counts the items still in the grid of the slots (i - lowbit(i), i].
    std::vector<int32_t> m_tree{0};
    int32_t m_present = 0;
    // Bit slot % 64 of word slot / 64 is set while the slot's item is selected.
    std::vector<uint64_t> m_selected;
    size_t m_selectedCount = 0;
};
