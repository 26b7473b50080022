#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A tree of boxes in a space of 16 byte-sized dimensions, measured by the sum of the
// distances per dimension (L1). Each reference is a box; each node bounds its references'
// boxes, so a walk for a key enters only the nodes within its budget of that key.
//
// Keys and box ends are rows of 16 bytes, so that measuring a box takes one clamp and one sum
// of absolute differences in vector registers.
class CTQSelBoxTree {
public:
    static constexpr int Width = 16;
    using SRow = std::array<uint8_t, Width>;
    struct SBox {
        SRow Low{};
        SRow High{};
    };

    // The distance of the key from the box: zero inside it. The key's nearest point of the
    // box is the key clamped to it; the distance sums the bytes' absolute differences.
    static int Distance(const SRow& key, const SBox& box) {
#if defined(__SSE2__)
        const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key.data()));
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(box.Low.data()));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(box.High.data()));
        const __m128i sums = _mm_sad_epu8(k, _mm_min_epu8(_mm_max_epu8(k, low), high));
        return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
#else
        int distance = 0;
        for (size_t d = 0; d < Width; ++d) {
            const int nearest = std::clamp(key[d], box.Low[d], box.High[d]);
            distance += std::abs(int(key[d]) - nearest);
        }
        return distance;
#endif
    }

    void Build(std::vector<SBox> boxes);
    // Appends the indices of the boxes within the budget of the key, in no set order.
    void Find(const SRow& key, int budget, std::vector<uint32_t>& found) const;
    // The distance of the key from one reference's box.
    int DistanceTo(const SRow& key, uint32_t reference) const { return Distance(key, m_boxes[m_at[reference]]); }

private:
    static constexpr uint32_t LeafSize = 16;
    // An inner node holds the bounds of both its children, so that one cache line tells
    // which of them to enter. The tree is complete: node k's children are 2k + 1 and 2k + 2,
    // every leaf lies at the same depth, and a node's references are found by halving.
    struct alignas(64) SChildren {
        std::array<SBox, 2> Bounds;
    };
    struct SRange {
        uint32_t Node = 0;
        uint32_t Begin = 0; // into m_boxes
        uint32_t End = 0;
    };
    struct SEntry {
        SBox Box;
        uint32_t Reference = 0;
    };
    static constexpr uint32_t BoxesPerLine = 64 / sizeof(SBox);
    SBox BuildNode(std::vector<SEntry>& entries, uint32_t node, uint32_t begin, uint32_t end);
    void Enter(const SRow& key, int budget, const SRange& at, std::vector<SRange>& next) const;
    void FindInLeaf(const SRow& key, int budget, const SRange& leaf, std::vector<uint32_t>& found) const;

    SBox m_bounds;                 // of every box
    uint32_t m_inner = 0;          // the number of inner nodes; nodes from here on are leaves
    std::vector<SChildren> m_children;
    std::vector<SBox> m_boxes;     // in the tree's order, so that a leaf reads its boxes in a row
    std::vector<uint32_t> m_order; // the reference at each place of m_boxes
    std::vector<uint32_t> m_at;    // the place of each reference
};
