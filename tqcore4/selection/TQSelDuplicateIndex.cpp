#include "TQSelDuplicateIndex.h"

#include <algorithm>
#include <thread>

namespace {

constexpr int kGrid = STQMatchInfo::GridSize;
constexpr int kSampleStep = 4;
constexpr int kSampled = (kGrid + kSampleStep - 1) / kSampleStep;
static_assert(kSampled == CTQSelDuplicateIndex::Groups && kSampled * 3 < CTQSelBoxTree::Width);

inline const ShapeColorInfo& At(const STQMatchInfo& info, int row, int column) {
    return info.Cells[STQMatchInfo::CellIndex(row, column)];
}

} // namespace

// A group's row holds the three channels of each of its cells in column order; the row's
// last byte stays zero in keys and boxes alike, so it adds nothing to a distance.
CTQSelDuplicateIndex::SKey CTQSelDuplicateIndex::KeyOf(const STQMatchInfo& candidate) {
    SKey key{};
    for (int group = 0; group < Groups; ++group) {
        const int row = group * kSampleStep;
        for (int k = 0; k < kSampled; ++k) {
            const ShapeColorInfo& cell = At(candidate, row, k * kSampleStep);
            key[size_t(group)][size_t(k * 3)] = cell.C1;
            key[size_t(group)][size_t(k * 3 + 1)] = cell.C2;
            key[size_t(group)][size_t(k * 3 + 2)] = cell.C3;
        }
    }
    return key;
}

CTQSelBoxTree::SBox CTQSelDuplicateIndex::RangeOf(const STQMatchInfo& reference, bool mirrored, int group) {
    CTQSelBoxTree::SBox box;
    const int orientations = mirrored ? 4 : 1;
    const int row = group * kSampleStep;
    for (int k = 0; k < kSampled; ++k) {
        const int column = k * kSampleStep;
        std::array<uint8_t, 3> least{255, 255, 255};
        std::array<uint8_t, 3> most{0, 0, 0};
        for (int o = 0; o < orientations; ++o) {
            const int r = (o & 2) ? kGrid - 1 - row : row;
            const int c = (o & 1) ? kGrid - 1 - column : column;
            const ShapeColorInfo& cell = At(reference, r, c);
            const std::array<uint8_t, 3> values{cell.C1, cell.C2, cell.C3};
            for (size_t ch = 0; ch < 3; ++ch) {
                least[ch] = std::min(least[ch], values[ch]);
                most[ch] = std::max(most[ch], values[ch]);
            }
        }
        for (size_t ch = 0; ch < 3; ++ch) {
            box.Low[size_t(k * 3) + ch] = least[ch];
            box.High[size_t(k * 3) + ch] = most[ch];
        }
    }
    return box;
}

// The trees do not share anything, so each is built on a thread of its own.
void CTQSelDuplicateIndex::Build(const std::vector<STQDBRec_3>& references, bool mirrored, int budget) {
    m_budget = budget;
    m_size = references.size();
    std::vector<std::jthread> builders;
    for (int group = 0; group < Groups; ++group) {
        builders.emplace_back([this, &references, mirrored, group] {
            std::vector<CTQSelBoxTree::SBox> boxes(m_size);
            for (size_t i = 0; i < m_size; ++i)
                boxes[i] = RangeOf(references[i].MatchInfo, mirrored, group);
            m_trees[size_t(group)].Build(std::move(boxes));
        });
    }
}

// Ascending and each once. When the trees found a good part of all references (wide boxes
// of mirrored references, or a budget that lets most pairs through) they are marked instead
// of sorted.
void CTQSelDuplicateIndex::Distinct(std::vector<uint32_t>& found) const {
    if (found.size() < m_size / 8) {
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return;
    }
    std::vector<uint8_t> marked(m_size, 0);
    for (const uint32_t k : found)
        marked[k] = 1;
    found.clear();
    for (size_t k = 0; k < m_size; ++k) {
        if (marked[k])
            found.push_back(uint32_t(k));
    }
}

// The whole distance, group by group, given up once it is above the budget.
bool CTQSelDuplicateIndex::Within(const SKey& key, uint32_t reference) const {
    int distance = 0;
    for (size_t group = 0; group < size_t(Groups) && distance <= m_budget; ++group)
        distance += m_trees[group].DistanceTo(key[group], reference);
    return distance <= m_budget;
}

void CTQSelDuplicateIndex::Find(const STQMatchInfo& candidate, std::vector<uint32_t>& found) const {
    found.clear();
    if (m_size == 0 || m_budget < 0)
        return;
    const SKey key = KeyOf(candidate);
    const int share = m_budget / Groups;
    for (size_t group = 0; group < size_t(Groups); ++group)
        m_trees[group].Find(key[group], share, found);
    Distinct(found);
    found.erase(std::remove_if(found.begin(), found.end(), [&](uint32_t k) { return !Within(key, k); }),
                found.end());
}
