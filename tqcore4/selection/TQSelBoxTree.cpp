#include "TQSelBoxTree.h"

namespace {

CTQSelBoxTree::SBox Union(const CTQSelBoxTree::SBox& a, const CTQSelBoxTree::SBox& b) {
    CTQSelBoxTree::SBox both;
    for (size_t d = 0; d < CTQSelBoxTree::Width; ++d) {
        both.Low[d] = a.Low[d] < b.Low[d] ? a.Low[d] : b.Low[d];
        both.High[d] = a.High[d] > b.High[d] ? a.High[d] : b.High[d];
    }
    return both;
}

} // namespace

void CTQSelBoxTree::Build(std::vector<SBox> boxes) {
    const size_t n = boxes.size();
    uint32_t depth = 0;
    while (((uint64_t(n) + (uint64_t(1) << depth) - 1) >> depth) > LeafSize)
        ++depth;
    m_inner = (uint32_t(1) << depth) - 1;
    m_children.assign(m_inner, SChildren{});
    std::vector<SEntry> entries(n);
    for (size_t i = 0; i < n; ++i)
        entries[i] = {boxes[i], uint32_t(i)};
    boxes = {};
    m_bounds = SBox{};
    if (n > 0)
        m_bounds = BuildNode(entries, 0, 0, uint32_t(n));
    m_boxes.resize(n);
    m_order.resize(n);
    m_at.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        m_boxes[i] = entries[i].Box;
        m_order[i] = entries[i].Reference;
        m_at[entries[i].Reference] = uint32_t(i);
    }
}

// Splits at the median of the box centres along the dimension where they spread widest,
// and answers the bounds of the node's boxes. The boxes themselves are moved, not indices to
// them, so that each level reads and writes memory in a row.
CTQSelBoxTree::SBox CTQSelBoxTree::BuildNode(std::vector<SEntry>& entries, uint32_t node, uint32_t begin,
                                             uint32_t end) {
    if (node >= m_inner) {
        SBox bounds;
        bounds.Low.fill(UINT8_MAX);
        for (uint32_t i = begin; i < end; ++i)
            bounds = Union(bounds, entries[i].Box);
        return bounds;
    }
    std::array<uint16_t, Width> leastMiddle, mostMiddle;
    leastMiddle.fill(UINT16_MAX);
    mostMiddle.fill(0);
    for (uint32_t i = begin; i < end; ++i) {
        const SBox& box = entries[i].Box;
        for (size_t d = 0; d < Width; ++d) {
            const uint16_t middle = uint16_t(box.Low[d] + box.High[d]);
            leastMiddle[d] = middle < leastMiddle[d] ? middle : leastMiddle[d];
            mostMiddle[d] = middle > mostMiddle[d] ? middle : mostMiddle[d];
        }
    }
    size_t widest = 0;
    for (size_t d = 1; d < Width; ++d) {
        if (mostMiddle[d] - leastMiddle[d] > mostMiddle[widest] - leastMiddle[widest])
            widest = d;
    }
    const uint32_t half = begin + (end - begin) / 2;
    std::nth_element(entries.begin() + begin, entries.begin() + half, entries.begin() + end,
                     [widest](const SEntry& a, const SEntry& b) {
                         return a.Box.Low[widest] + a.Box.High[widest] < b.Box.Low[widest] + b.Box.High[widest];
                     });
    SChildren& children = m_children[node];
    children.Bounds[0] = BuildNode(entries, 2 * node + 1, begin, half);
    children.Bounds[1] = BuildNode(entries, 2 * node + 2, half, end);
    return Union(children.Bounds[0], children.Bounds[1]);
}

void CTQSelBoxTree::FindInLeaf(const SRow& key, int budget, const SRange& leaf, std::vector<uint32_t>& found) const {
    for (uint32_t i = leaf.Begin; i < leaf.End; ++i) {
        if (Distance(key, m_boxes[i]) <= budget)
            found.push_back(m_order[i]);
    }
}

// Keeps the children of a node that are within the budget, and asks for the memory each will
// read next: its children's bounds, or a leaf's boxes.
void CTQSelBoxTree::Enter(const SRow& key, int budget, const SRange& at, std::vector<SRange>& next) const {
    const SChildren& children = m_children[at.Node];
    const uint32_t half = at.Begin + (at.End - at.Begin) / 2;
    const std::array<SRange, 2> halves{SRange{2 * at.Node + 1, at.Begin, half}, SRange{2 * at.Node + 2, half, at.End}};
    for (size_t side = 0; side < 2; ++side) {
        if (Distance(key, children.Bounds[side]) > budget)
            continue;
        const SRange& child = halves[side];
        if (child.Node < m_inner) {
            __builtin_prefetch(&m_children[child.Node]);
        } else {
            for (uint32_t i = child.Begin; i < child.End; i += BoxesPerLine)
                __builtin_prefetch(&m_boxes[i]);
        }
        next.push_back(child);
    }
}

// Level by level rather than depth first: the lines a whole level reads are asked for before
// the first of them is needed, so the walk waits on memory about once per level.
void CTQSelBoxTree::Find(const SRow& key, int budget, std::vector<uint32_t>& found) const {
    if (m_boxes.empty() || Distance(key, m_bounds) > budget)
        return;
    std::vector<SRange> level{SRange{0, 0, uint32_t(m_boxes.size())}};
    std::vector<SRange> next;
    while (!level.empty() && level.front().Node < m_inner) {
        next.clear();
        for (const SRange& at : level)
            Enter(key, budget, at, next);
        level.swap(next);
    }
    for (const SRange& leaf : level)
        FindInLeaf(key, budget, leaf, found);
}
