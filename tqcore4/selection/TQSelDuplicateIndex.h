#pragma once

#include "TQDBRec_3.h"
#include "TQSelBoxTree.h"

#include <array>
#include <cstdint>
#include <vector>

// Finds, for a candidate signature, the references whose duplicate score against it can
// still reach a given sum, without comparing it with every reference.
//
// The duplicate score adds 765 - d for each of its 25 sampled cells whose channel distance
// d is at most 153, so its sum is never above 19125 - (the sum of the 25 distances). A pair
// whose sum of distances is above the budget (19125 less the sum it must reach) cannot pass.
// With mirrored matches each cell of a reference may be taken from any of four cells, chosen
// per cell, so a reference cell is the box its four cells span per channel, and the
// candidate's distance from that box is at most the distance from any of them.
//
// The sampled cells are kept in five groups (their rows among the sampled rows), each in a
// tree of boxes of its own. When the whole distance is within the budget, at least one
// group's distance is within a fifth of it: were every group's above its share, their sum
// would be above the budget. So a candidate walks each tree with that share only, a walk far
// narrower than one with the whole budget, and the references found are then measured over
// all their cells.
class CTQSelDuplicateIndex {
public:
    static constexpr int Groups = 5;
    using SKey = std::array<CTQSelBoxTree::SRow, Groups>;

    // The candidate's channel values per group of sampled cells.
    static SKey KeyOf(const STQMatchInfo& candidate);
    // The box of a reference's channel values in one group; a point unless mirrored.
    static CTQSelBoxTree::SBox RangeOf(const STQMatchInfo& reference, bool mirrored, int group);

    // Builds the trees over the references for a budget of summed cell distances.
    void Build(const std::vector<STQDBRec_3>& references, bool mirrored, int budget);
    bool Empty() const { return m_size == 0; }
    // The indices of the references within the budget of the candidate, ascending.
    void Find(const STQMatchInfo& candidate, std::vector<uint32_t>& found) const;

private:
    void Distinct(std::vector<uint32_t>& found) const;
    bool Within(const SKey& key, uint32_t reference) const;

    int m_budget = 0;
    size_t m_size = 0;
    std::array<CTQSelBoxTree, Groups> m_trees;
};
