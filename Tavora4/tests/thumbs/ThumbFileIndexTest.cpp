/*
 * Checks CThumbFileIndex by running random operations on it and on a plain list side by side and
 * comparing the two after each step. An appended file gets the next slot number, which stays with
 * it while its position shifts as items before it are removed. Taking a slot hides the item from
 * the lookup by file, but it still counts and holds its position until Remove gets its slot. The
 * random tests use fixed seeds, so a failing seed and step can be replayed.
 */
#include "thumbs/ThumbFileIndex.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace {

// The index against a plain list: files with repeats, removals by file and by position,
// some held back (taken) before they go in one pass, appends in between.
struct SModel {
    std::vector<uint32_t> files;
    // Runs parallel to files: a taken item stays in both lists until the pass, so positions still
    // count it.
    std::vector<bool> taken;

    // Searches from the end, so the last listed copy that isn't taken wins: in 5, 6, 5 file 5 is
    // found at 2, and at 0 once that one is taken.
    int Find(uint32_t file) const {
        for (int i = int(files.size()) - 1; i >= 0; --i)
            if (files[size_t(i)] == file && !taken[size_t(i)])
                return i;
        return -1;
    }
};

} // namespace

TEST(ThumbFileIndexTest, PositionsFollowEveryRemovalAndAppendLikeAPlainList) {
    for (const unsigned seed : {1u, 7u, 42u}) {
        std::mt19937 random(seed);
        CThumbFileIndex index;
        SModel model;
        std::vector<int32_t> pending;
        auto append = [&](uint32_t file) {
            index.Append(file);
            model.files.push_back(file);
            model.taken.push_back(false);
        };
        for (int i = 0; i < 300; ++i)
            append(random() % 120);
        // Slots in the order of the model's items (the slot of each item still there).
        std::vector<int32_t> slots(model.files.size());
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i] = int32_t(i);
        for (int step = 0; step < 2000; ++step) {
            // Rolls 0 to 3 look a file up, and 0 and 1 also take it. With nothing pending, 4 and 5
            // fall through to the single removal and 7 appends; 8 and 9 only compare.
            const unsigned what = random() % 10;
            // The first fill uses files 0 to 119, so 120 to 129 start out unknown to the index.
            const uint32_t file = random() % 130;
            if (what < 4) {
                const int found = model.Find(file);
                const int32_t slot = index.FindSlot(file);
                // For a file that isn't found the slot is -1, and IndexOfSlot has to pass that on
                // as -1.
                ASSERT_EQ(index.IndexOfSlot(slot), found) << seed << " " << step;
                if (found >= 0 && what < 2) {
                    index.Take(slot);
                    model.taken[size_t(found)] = true;
                    pending.push_back(slot);
                }
            } else if (what < 6 && !pending.empty()) {
                // The pass: the model drops its taken items.
                index.Remove(pending);
                pending.clear();
                std::vector<uint32_t> files;
                std::vector<int32_t> kept;
                for (size_t i = 0; i < model.files.size(); ++i) {
                    if (!model.taken[i]) {
                        files.push_back(model.files[i]);
                        kept.push_back(slots[i]);
                    }
                }
                model.files = files;
                model.taken.assign(files.size(), false);
                slots = kept;
            } else if (what < 7 && pending.empty() && !model.files.empty()) {
                // Reached only with nothing pending; otherwise the item picked could be a taken
                // one, whose slot would then be removed a second time by the pass.
                const int at = int(random() % model.files.size());
                const int32_t slot = index.SlotOfIndex(at);
                ASSERT_EQ(slot, slots[size_t(at)]) << seed << " " << step;
                index.Remove({slot});
                model.files.erase(model.files.begin() + at);
                model.taken.erase(model.taken.begin() + at);
                slots.erase(slots.begin() + at);
            } else if (what < 8 && pending.empty()) {
                // Slots() has to be read before the append, as it is the number the new item will
                // get. Removals don't lower it, so slot numbers aren't reused.
                slots.push_back(int32_t(index.Slots()));
                append(file);
            }
            ASSERT_EQ(index.Count(), int32_t(model.files.size())) << seed << " " << step;
            // The leftover value shows that Files replaces what the vector held instead of adding
            // to it.
            std::vector<uint32_t> shown{99999};
            index.Files(shown);
            ASSERT_EQ(shown, model.files) << seed << " " << step;
        }
        // Items taken but not yet removed are still among the slots here, and must map both ways
        // like the others.
        for (size_t i = 0; i < slots.size(); ++i) {
            ASSERT_EQ(index.IndexOfSlot(slots[i]), int32_t(i));
            ASSERT_EQ(index.SlotOfIndex(int32_t(i)), slots[i]);
        }
        EXPECT_EQ(index.SlotOfIndex(int32_t(slots.size())), -1);
        EXPECT_EQ(index.SlotOfIndex(-1), -1);
    }
}

TEST(ThumbFileIndexTest, AFileWhoseItemsAreAllGoneIsNotFoundAndCanComeBack) {
    CThumbFileIndex index;
    for (const uint32_t file : {5u, 6u, 5u})
        index.Append(file);
    // The files have slots 0, 1 and 2. The lookup gives slot 2 first, then 0, then nothing,
    // although neither item has been removed yet.
    index.Take(index.FindSlot(5));
    EXPECT_EQ(index.FindSlot(5), 0);
    index.Take(0);
    EXPECT_EQ(index.FindSlot(5), -1);
    index.Remove({0, 2});
    EXPECT_EQ(index.Count(), 1);
    index.Append(5);
    // File 6 has moved up to position 0, so the returning file 5 stands at 1 under a new slot.
    EXPECT_EQ(index.IndexOfSlot(index.FindSlot(5)), 1);
    EXPECT_EQ(index.IndexOfSlot(index.FindSlot(6)), 0);
    index.Clear();
    EXPECT_EQ(index.FindSlot(6), -1);
    EXPECT_EQ(index.Count(), 0);
}

TEST(ThumbFileIndexTest, SelectedFilesFollowSelectionRemovalsAndAppendsLikeAPlainList) {
    for (const unsigned seed : {3u, 11u, 64u}) {
        std::mt19937 random(seed);
        CThumbFileIndex index;
        // The grid's items in order: file and whether selected.
        std::vector<std::pair<uint32_t, bool>> model;
        auto append = [&](uint32_t file) {
            index.Append(file);
            model.emplace_back(file, false);
        };
        // Enough items for several words of bits, some of them listed twice.
        for (int i = 0; i < 200; ++i)
            append(random() % 150);
        for (int step = 0; step < 3000; ++step) {
            // Removals outweigh appends, so the 200 items run down and the list is often nearly
            // empty. Once it is empty, each roll ends in the append.
            const unsigned what = random() % 10;
            const int at = model.empty() ? 0 : int(random() % model.size());
            if (what < 5 && !model.empty()) {
                const bool selected = what < 3;
                index.Select(index.SlotOfIndex(at), selected);
                model[size_t(at)].second = selected;
            } else if (what < 7 && !model.empty()) {
                // A few items taken by file, then removed in one pass.
                std::vector<int32_t> taken;
                for (int k = 0; k < 3 && !model.empty(); ++k) {
                    const int32_t slot = index.SlotOfIndex(int(random() % model.size()));
                    taken.push_back(slot);
                }
                // Positions are read before Remove shifts them. The same slot may have been drawn
                // twice, which must remove one item only: positions 4, 9, 4 become 4, 9, and
                // erasing 9 before 4 keeps the smaller one valid.
                std::vector<int> positions;
                for (const int32_t slot : taken)
                    positions.push_back(index.IndexOfSlot(slot));
                index.Remove(taken);
                std::sort(positions.begin(), positions.end());
                positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
                for (auto position = positions.rbegin(); position != positions.rend(); ++position)
                    model.erase(model.begin() + *position);
            } else if (what < 8 && !model.empty()) {
                // Selecting the removed slot again changes nothing.
                const int32_t slot = index.SlotOfIndex(at);
                index.Remove({slot});
                // A removed slot must stay dead: if its bit were set again, the selected count
                // below would be one too high.
                index.Select(slot, true);
                model.erase(model.begin() + at);
            } else {
                append(random() % 150);
            }
            // Nor does selecting a slot out of range.
            index.Select(-1, true);
            // Slots() is one past the last slot handed out, the nearest value out of range at the
            // upper end.
            index.Select(int32_t(index.Slots()), true);
            std::vector<uint32_t> expected;
            for (const auto& [file, selected] : model)
                if (selected)
                    expected.push_back(file);
            std::vector<uint32_t> read{77777};
            index.SelectedFiles(read);
            ASSERT_EQ(read, expected) << seed << " " << step;
            ASSERT_EQ(index.SelectedCount(), expected.size()) << seed << " " << step;
        }
        index.Clear();
        std::vector<uint32_t> read{1};
        index.SelectedFiles(read);
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(index.SelectedCount(), 0u);
    }
}
