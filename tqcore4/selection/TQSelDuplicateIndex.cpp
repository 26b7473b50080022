#include "TQSelDuplicateIndex.h"

#include <algorithm>

namespace {

constexpr int kGrid = STQMatchInfo::GridSize;
constexpr int kSampleStep = 4;

inline const ShapeColorInfo& At(const STQMatchInfo& info, int row, int column) {
    return info.Cells[STQMatchInfo::CellIndex(row, column)];
}

// Group of a sampled cell: its row among the sampled rows.
inline int GroupOf(int row) {
    return row / kSampleStep;
}

} // namespace

CTQSelDuplicateIndex::SKey CTQSelDuplicateIndex::KeyOf(const STQMatchInfo& candidate) {
    SKey key{};
    for (int row = 0; row < kGrid; row += kSampleStep) {
        uint16_t* sums = &key[size_t(GroupOf(row) * 3)];
        for (int column = 0; column < kGrid; column += kSampleStep) {
            const ShapeColorInfo& cell = At(candidate, row, column);
            sums[0] = uint16_t(sums[0] + cell.C1);
            sums[1] = uint16_t(sums[1] + cell.C2);
            sums[2] = uint16_t(sums[2] + cell.C3);
        }
    }
    return key;
}

void CTQSelDuplicateIndex::RangeOf(const STQMatchInfo& reference, bool mirrored, SKey& low, SKey& high) {
    low.fill(0);
    high.fill(0);
    const int orientations = mirrored ? 4 : 1;
    for (int row = 0; row < kGrid; row += kSampleStep) {
        const size_t at = size_t(GroupOf(row) * 3);
        for (int column = 0; column < kGrid; column += kSampleStep) {
            std::array<int, 3> least{255, 255, 255};
            std::array<int, 3> most{0, 0, 0};
            for (int o = 0; o < orientations; ++o) {
                const int r = (o & 2) ? kGrid - 1 - row : row;
                const int c = (o & 1) ? kGrid - 1 - column : column;
                const ShapeColorInfo& cell = At(reference, r, c);
                const std::array<int, 3> values{cell.C1, cell.C2, cell.C3};
                for (size_t ch = 0; ch < 3; ++ch) {
                    least[ch] = std::min(least[ch], values[ch]);
                    most[ch] = std::max(most[ch], values[ch]);
                }
            }
            for (size_t ch = 0; ch < 3; ++ch) {
                low[at + ch] = uint16_t(low[at + ch] + least[ch]);
                high[at + ch] = uint16_t(high[at + ch] + most[ch]);
            }
        }
    }
}

void CTQSelDuplicateIndex::Build(const std::vector<STQDBRec_3>& references, bool mirrored, int budget) {
    m_budget = budget;
    const size_t n = references.size();
    std::vector<SKey> low(n), high(n);
    for (size_t i = 0; i < n; ++i)
        RangeOf(references[i].MatchInfo, mirrored, low[i], high[i]);
    m_low = std::move(low);
    m_high = std::move(high);
    m_order.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_order[i] = uint32_t(i);
    m_nodes.clear();
    if (n == 0)
        return;
    m_nodes.reserve(2 * (n / LeafSize + 1));
    BuildNode(0, uint32_t(n));
    // The ranges in the tree's order, so a leaf reads its references' ranges in a row.
    std::vector<SKey> lowInOrder(n), highInOrder(n);
    for (size_t i = 0; i < n; ++i) {
        lowInOrder[i] = m_low[m_order[i]];
        highInOrder[i] = m_high[m_order[i]];
    }
    m_low = std::move(lowInOrder);
    m_high = std::move(highInOrder);
}

uint32_t CTQSelDuplicateIndex::BuildNode(uint32_t begin, uint32_t end) {
    const uint32_t self = uint32_t(m_nodes.size());
    m_nodes.emplace_back();
    SNode node;
    node.Begin = begin;
    node.End = end;
    node.Low.fill(UINT16_MAX);
    std::array<int, Dimensions> leastMiddle, mostMiddle;
    leastMiddle.fill(INT32_MAX);
    mostMiddle.fill(0);
    for (uint32_t i = begin; i < end; ++i) {
        const SKey& low = m_low[m_order[i]];
        const SKey& high = m_high[m_order[i]];
        for (size_t d = 0; d < Dimensions; ++d) {
            node.Low[d] = std::min(node.Low[d], low[d]);
            node.High[d] = std::max(node.High[d], high[d]);
            const int middle = low[d] + high[d];
            leastMiddle[d] = std::min(leastMiddle[d], middle);
            mostMiddle[d] = std::max(mostMiddle[d], middle);
        }
    }
    if (end - begin > LeafSize) {
        size_t widest = 0;
        for (size_t d = 1; d < Dimensions; ++d) {
            if (mostMiddle[d] - leastMiddle[d] > mostMiddle[widest] - leastMiddle[widest])
                widest = d;
        }
        const uint32_t half = begin + (end - begin) / 2;
        std::nth_element(m_order.begin() + begin, m_order.begin() + half, m_order.begin() + end,
                         [&](uint32_t a, uint32_t b) {
                             return m_low[a][widest] + m_high[a][widest] < m_low[b][widest] + m_high[b][widest];
                         });
        node.Left = BuildNode(begin, half);
        node.Right = BuildNode(half, end);
    }
    m_nodes[self] = node;
    return self;
}

bool CTQSelDuplicateIndex::Within(const SKey& key, const SKey& low, const SKey& high) const {
    int distance = 0;
    for (size_t d = 0; d < Dimensions; ++d) {
        const int k = key[d];
        distance += std::max({0, k - int(high[d]), int(low[d]) - k});
    }
    return distance <= m_budget;
}

void CTQSelDuplicateIndex::Find(const STQMatchInfo& candidate, std::vector<uint32_t>& found) const {
    found.clear();
    if (m_nodes.empty())
        return;
    const SKey key = KeyOf(candidate);
    std::array<uint32_t, 64> stack;
    size_t depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const SNode& node = m_nodes[stack[--depth]];
        if (!Within(key, node.Low, node.High))
            continue;
        if (node.Left == 0) {
            for (uint32_t i = node.Begin; i < node.End; ++i) {
                if (Within(key, m_low[i], m_high[i]))
                    found.push_back(m_order[i]);
            }
            continue;
        }
        stack[depth++] = node.Right;
        stack[depth++] = node.Left;
    }
    std::sort(found.begin(), found.end());
}
