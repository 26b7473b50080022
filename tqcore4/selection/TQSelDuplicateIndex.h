#pragma once

#include "TQDBRec_3.h"

#include <array>
#include <cstdint>
#include <vector>

// Finds, for a candidate signature, the references whose duplicate score against it can
// still reach a given sum, without comparing it with every reference.
//
// The duplicate score adds 765 - d for each of its 25 sampled cells whose channel distance
// d is at most 153, so its sum is never above 19125 - (the sum of the 25 distances). That
// sum of distances is at least the distance between per-channel sums over groups of cells:
// summed over the group of five sampled cells of a row, each channel of the candidate lies
// at least that far from the range the reference's cells span. With mirrored matches a
// reference cell spans the four cells it may be taken from, chosen per cell, so its range
// runs from the smallest to the largest of their values. A pair whose bound is above the
// budget (19125 less the sum it must reach) cannot pass and is never compared.
//
// The references' ranges are kept in a tree of boxes (each node bounds its references'
// ranges), so a candidate walks only the nodes within the budget.
class CTQSelDuplicateIndex {
public:
    static constexpr int Groups = 5;
    static constexpr int Dimensions = Groups * 3;
    using SKey = std::array<uint16_t, Dimensions>;

    // The candidate's channel sums per group of sampled cells.
    static SKey KeyOf(const STQMatchInfo& candidate);
    // The range of a reference's sums; both ends the same unless mirrored.
    static void RangeOf(const STQMatchInfo& reference, bool mirrored, SKey& low, SKey& high);

    // Builds the tree over the references for a budget of summed cell distances.
    void Build(const std::vector<STQDBRec_3>& references, bool mirrored, int budget);
    bool Empty() const { return m_nodes.empty(); }
    // The indices of the references within the budget of the candidate, ascending.
    void Find(const STQMatchInfo& candidate, std::vector<uint32_t>& found) const;

private:
    static constexpr uint32_t LeafSize = 8;
    struct SNode {
        SKey Low{};
        SKey High{};
        uint32_t Begin = 0; // into m_order
        uint32_t End = 0;
        uint32_t Left = 0; // children, 0 for a leaf (the root is never a child)
        uint32_t Right = 0;
    };
    uint32_t BuildNode(uint32_t begin, uint32_t end);
    // The distance of the key from a box, stopping once it is above the budget.
    bool Within(const SKey& key, const SKey& low, const SKey& high) const;

    int m_budget = 0;
    std::vector<SKey> m_low;
    std::vector<SKey> m_high;
    std::vector<uint32_t> m_order;
    std::vector<SNode> m_nodes;
};
