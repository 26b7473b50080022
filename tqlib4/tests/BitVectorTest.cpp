#include "BitVector.h"
#include "StreamTestUtil.h"
#include "TQResultCodes.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <new>
#include <random>
#include <set>

namespace {

constexpr uint32_t npos = CBitVector::npos;

std::set<uint32_t> RandomSet(std::mt19937& rng, uint32_t size, double density) {
    std::set<uint32_t> s;
    std::bernoulli_distribution pick(density);
    for (uint32_t i = 0; i < size; ++i)
        if (pick(rng))
            s.insert(i);
    return s;
}

CBitVector FromSet(const std::set<uint32_t>& s, uint32_t size) {
    CBitVector v(size);
    for (const uint32_t i : s)
        v.Set(i);
    return v;
}

std::set<uint32_t> ToSet(const CBitVector& v) {
    std::vector<uint32_t> list;
    v.Convert(list);
    return {list.begin(), list.end()};
}

// Checks the set, the count and the cached range against a reference set.
void ExpectHolds(const CBitVector& v, const std::set<uint32_t>& s, const char* what) {
    EXPECT_EQ(ToSet(v), s) << what;
    EXPECT_EQ(v.Count(), s.size()) << what;
    EXPECT_EQ(v.FirstSet(), s.empty() ? npos : *s.begin()) << what;
    EXPECT_EQ(v.LastSet(), s.empty() ? npos : *s.rbegin()) << what;
}

} // namespace

TEST(CBitVector, NewVectorIsEmpty) {
    const CBitVector v;
    EXPECT_EQ(v.Size(), 0u);
    EXPECT_EQ(v.Count(), 0u);
    EXPECT_EQ(v.FirstSet(), npos);
    EXPECT_EQ(v.LastSet(), npos);
    EXPECT_FALSE(v.Test(0));
    EXPECT_EQ(v.NextSet(0), npos);
    EXPECT_EQ(v.PrevSet(0), npos);
    EXPECT_EQ(v.GetList(), nullptr);
}

TEST(CBitVector, BufferIsWholeThirtyTwoBitWords) {
    const struct {
        uint32_t bits, bytes, minBytes;
    } cases[] = {{1, 4, 1}, {31, 4, 4}, {32, 4, 4}, {33, 8, 5}, {64, 8, 8}, {65, 12, 9}};
    for (const auto& c : cases) {
        const CBitVector v(c.bits);
        EXPECT_EQ(v.BufferSize(), c.bytes) << c.bits;
        EXPECT_EQ(v.MinBufferSize(), c.minBytes) << c.bits;
    }
}

TEST(CBitVector, SingleBitsGrowTheVectorAndKeepTheCache) {
    CBitVector v;
    v.Set(100, 0);
    EXPECT_EQ(v.Size(), 101u);
    EXPECT_EQ(v.BufferSize(), 16u);
    EXPECT_EQ(v.FirstSet(), 100u);
    EXPECT_EQ(v.LastSet(), 100u);

    CBitVector w;
    w.Set(5, 0);
    w.Clear(40);
    EXPECT_EQ(w.Count(), 1u);
    w.Clear(5);
    EXPECT_EQ(w.FirstSet(), npos);
    EXPECT_EQ(w.Count(), 0u);

    CBitVector x;
    for (const uint32_t i : {70u, 3u, 200u, 64u})
        x.Set(i, 10);
    EXPECT_EQ(x.Size(), 81u + 130u);
    x.Clear(3);
    EXPECT_EQ(x.FirstSet(), 64u);
    x.Clear(200);
    EXPECT_EQ(x.LastSet(), 70u);
    x.Toggle(70);
    x.Toggle(1000);
    EXPECT_EQ(x.Size(), 1033u);
    EXPECT_EQ(ToSet(x), (std::set<uint32_t>{64, 1000}));
}

TEST(CBitVector, GrowingOneBitAtATimeMovesTheBufferRarely) {
    // OIDs added in ascending order (a query's result rows) grow the vector by the
    // reserve each time; moving the whole buffer on every growth makes this quadratic.
    CBitVector v;
    const unsigned char* buffer = nullptr;
    int moves = 0;
    for (uint32_t i = 0; i < 1000000; ++i) {
        v.Set(i, 32);
        if (v.GetList() != buffer) {
            buffer = v.GetList();
            ++moves;
        }
    }
    EXPECT_LT(moves, 64);
    EXPECT_EQ(v.Size(), 1000000u + 32u);
    EXPECT_EQ(v.Count(), 1000000u);

    // Shrinking and growing again shows no stale bits, and padding stays clear.
    v.Resize(10);
    EXPECT_EQ(v.Count(), 10u);
    v.Resize(2000);
    EXPECT_EQ(v.Count(), 10u);
    EXPECT_EQ(v.LastSet(), 9u);
    CBitVector w(2000);
    for (uint32_t i = 0; i < 10; ++i)
        w.Set(i);
    EXPECT_TRUE(v == w);
    EXPECT_EQ(0, std::memcmp(v.GetList(), w.GetList(), w.BufferSize()));
}

TEST(CBitVector, GrowthPastThirtyTwoBitsThrowsAndLeavesTheVector) {
    CBitVector v(40);
    v.Set(7);
    const auto unchanged = [&](const char* what) {
        EXPECT_EQ(v.Size(), 40u) << what;
        EXPECT_EQ(ToSet(v), std::set<uint32_t>{7}) << what;
    };
    EXPECT_THROW(v.Set(0xFFFFFFFFu, 0), std::bad_alloc);
    unchanged("max index");
    EXPECT_THROW(v.Set(40u, 0xFFFFFFFFu - 40u), std::bad_alloc);
    unchanged("reserve reaching 2^32");
    EXPECT_THROW(v.Toggle(0xFFFFFFE0u), std::bad_alloc);
    unchanged("toggle");
    EXPECT_THROW(CBitVector(std::vector<uint32_t>{1, 0xFFFFFFDFu}), std::bad_alloc);
    EXPECT_THROW(v = std::vector<uint32_t>{0xFFFFFFFFu}, std::bad_alloc);
    unchanged("list assignment");
}

TEST(CBitVector, WholeVectorSetClearAndInvert) {
    CBitVector v(33);
    v.Set();
    EXPECT_EQ(v.Count(), 33u);
    EXPECT_EQ(v.LastSet(), 32u);
    ~v;
    EXPECT_EQ(v.Count(), 0u);
    EXPECT_EQ(v.FirstSet(), npos);
    ~v;
    EXPECT_EQ(v.Count(), 33u);
    v.Clear();
    EXPECT_EQ(v.Count(), 0u);
    EXPECT_EQ(v.Size(), 33u);
}

TEST(CBitVector, ResizeKeepsCommonBitsAndTrimsTheCache) {
    CBitVector v(100);
    for (const uint32_t i : {2u, 40u, 63u, 64u, 99u})
        v.Set(i);
    v.Resize(64);
    ExpectHolds(v, {2, 40, 63}, "shrunk");
    v.Resize(41);
    ExpectHolds(v, {2, 40}, "same bytes");
    EXPECT_EQ(v.BufferSize(), 8u);
    v.Resize(1000);
    ExpectHolds(v, {2, 40}, "grown");
    EXPECT_FALSE(v.Test(63));
    v.Resize(2);
    ExpectHolds(v, {}, "below the first");
    v.Resize(0);
    EXPECT_EQ(v.GetList(), nullptr);
}

TEST(CBitVector, EqualityComparesSetsAndOrderingComparesCounts) {
    CBitVector small(10), large(1000);
    small.Set(3);
    large.Set(3);
    EXPECT_TRUE(small == large);
    EXPECT_TRUE(large == small);
    large.Set(999);
    EXPECT_TRUE(small != large);
    large.Clear(999);
    large.Set(20);
    EXPECT_FALSE(small == large);

    EXPECT_FALSE(CBitVector() == CBitVector(10));
    EXPECT_TRUE(CBitVector() == CBitVector());

    CBitVector three(100), four(5);
    three.Set(90);
    three.Set(91);
    three.Set(92);
    four.Set();
    four.Clear(4);
    EXPECT_TRUE(three < four);
    EXPECT_TRUE(three <= four);
    EXPECT_TRUE(four > three);
    EXPECT_TRUE(four >= three);
    EXPECT_FALSE(four < three);
}

TEST(CBitVector, AsStringShowsSizeCountAndBitsHighestFirst) {
    CBitVector v(4);
    v.Set(0);
    v.Set(2);
    EXPECT_EQ(v.AsString(), u"(S:000004, C:000002):0101"_qs);
    EXPECT_EQ(CBitVector().AsString(), u"(S:000000, C:000000):"_qs);
}

TEST(CBitVector, AttachUsesCallerMemoryOfAnyAlignment) {
    unsigned char memory[3 * 4 + 1] = {};
    unsigned char* unaligned = memory + 1;
    unaligned[0] = 0x01;  // bit 0
    unaligned[8] = 0x80;  // bit 71 in the trailing 32-bit word
    unaligned[11] = 0x80; // bit 95
    CBitVector v;
    EXPECT_EQ(ThrownCode([&] { v.Attach(unaligned, 6, 0); }), TQErr::BitVectorAttach);
    EXPECT_EQ(ThrownCode([&] { v.Attach(unaligned, 8, 65); }), TQErr::BitVectorAttach);
    v.Attach(unaligned, 12, 0);
    EXPECT_EQ(v.Size(), 96u);
    ExpectHolds(v, {0, 71, 95}, "attached");
    EXPECT_EQ(v.PrevSet(94), 71u);
    EXPECT_EQ(v.Count(1, 95), 2u);
    v.Set(33);
    EXPECT_EQ(unaligned[4], 0x02);
    ~v;
    EXPECT_EQ(v.Count(), 92u);
    CBitVector other(96);
    other.Set(1);
    other.Set(94);
    v &= other;
    ExpectHolds(v, {1, 94}, "and on attached");
    EXPECT_EQ(v.Detach(), unaligned);
    EXPECT_EQ(v.Size(), 0u);
    EXPECT_EQ(v.Detach(), nullptr);

    // Padding bits beyond the given size are cleared so that counts stay exact.
    unsigned char padded[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    CBitVector p;
    p.Attach(padded, 4, 4);
    EXPECT_EQ(p.Count(), 4u);
    EXPECT_EQ(padded[0], 0x0F);

    CBitVector eight;
    unsigned char zeros[8] = {};
    eight.Attach(zeros, 8, 0);
    EXPECT_EQ(eight.Size(), 64u);
}

TEST(CBitVector, MemoryBlocksListsAndCopies) {
    const char block[] = "\x05\x00\x00\x80\xFF";
    const CBitVector fromBlock(block, 4, 0);
    ExpectHolds(fromBlock, {0, 2, 31}, "block");
    const CBitVector cut(block, 5, 3);
    ExpectHolds(cut, {0, 2}, "cut to 3 bits");
    EXPECT_EQ(cut.Size(), 3u);

    const CBitVector fromList(std::vector<uint32_t>{7, 200000000, 3});
    EXPECT_EQ(fromList.Size(), 200000033u);
    ExpectHolds(fromList, {3, 7, 200000000}, "list");

    CBitVector assigned;
    assigned = std::vector<uint32_t>{100, 110};
    EXPECT_EQ(assigned.Size(), 133u);
    assigned = std::vector<uint32_t>{1, 0};
    EXPECT_EQ(assigned.Size(), 2u);
    ExpectHolds(assigned, {0, 1}, "assigned list");

    CBitVector copy(fromBlock);
    EXPECT_TRUE(copy == fromBlock);
    copy.Set(40);
    EXPECT_EQ(fromBlock.Count(), 3u);
    copy = copy;
    EXPECT_EQ(copy.Count(), 4u);
    CBitVector moved(std::move(copy));
    EXPECT_EQ(moved.Count(), 4u);
    copy = moved;
    EXPECT_TRUE(copy == moved);
}

TEST(CBitVector, SetMaskFillsTheRangeWithThePattern) {
    CBitVector v(100);
    v.Set(99);
    v.SetMask(0x55, 3, 20);
    std::set<uint32_t> expected{99};
    for (uint32_t i = 3; i < 20; ++i)
        if (i % 2 == 0)
            expected.insert(i);
    ExpectHolds(v, expected, "pattern");
    v.SetMask(0, 0, 0);
    ExpectHolds(v, {}, "cleared by pattern 0");
}

TEST(CBitVector, CountsAndSearchesMatchAPlainScan) {
    std::mt19937 rng(7);
    for (const uint32_t size : {1u, 31u, 32u, 33u, 95u, 96u, 1000u, 4133u}) {
        const std::set<uint32_t> s = RandomSet(rng, size, 0.05);
        const CBitVector v = FromSet(s, size);
        std::uniform_int_distribution<uint32_t> index(0, size + 5);
        for (int k = 0; k < 300; ++k) {
            const uint32_t a = index(rng), b = index(rng);
            const auto lo = s.lower_bound(a);
            const auto count = a > b ? 0 : std::distance(lo, s.upper_bound(b));
            ASSERT_EQ(v.Count(a, b), uint32_t(count)) << size << " " << a << " " << b;
            ASSERT_EQ(v.NextSet(a), lo == s.end() ? npos : *lo) << size << " " << a;
            const auto up = s.upper_bound(a);
            ASSERT_EQ(v.PrevSet(a), up == s.begin() ? npos : *std::prev(up)) << size << " " << a;
            ASSERT_EQ(v.Count(a), s.empty() || a < *s.begin()
                                      ? 0u
                                      : uint32_t(std::distance(s.begin(), s.upper_bound(a))));
        }
    }
}

TEST(CBitVector, SetAlgebraMatchesStdSetOnLargeRandomSets) {
    std::mt19937 rng(2024);
    const struct {
        uint32_t sizeA, sizeB;
        double densityA, densityB;
    } cases[] = {{1000000, 1000000, 0.5, 0.3},
                 {300000, 200001, 0.01, 0.6},
                 {65, 400000, 0.5, 0.0001},
                 {99999, 33, 0.0, 0.5}};
    for (const auto& c : cases) {
        const std::set<uint32_t> sa = RandomSet(rng, c.sizeA, c.densityA);
        const std::set<uint32_t> sb = RandomSet(rng, c.sizeB, c.densityB);
        const CBitVector a = FromSet(sa, c.sizeA), b = FromSet(sb, c.sizeB);
        std::set<uint32_t> expected;

        CBitVector r = a;
        r &= b;
        std::set_intersection(sa.begin(), sa.end(), sb.begin(), sb.end(),
                              std::inserter(expected, expected.end()));
        ExpectHolds(r, expected, "and");
        EXPECT_EQ(a.CountCommon(b), expected.size());
        EXPECT_EQ(b.CountCommon(a), expected.size());
        EXPECT_EQ(r.Size(), c.sizeA);

        r = a;
        r |= b;
        expected.clear();
        std::set_union(sa.begin(), sa.end(), sb.begin(), sb.end(),
                       std::inserter(expected, expected.end()));
        ExpectHolds(r, expected, "or");
        EXPECT_EQ(r.Size(), std::max(c.sizeA, c.sizeB));

        r = a;
        r ^= b;
        expected.clear();
        std::set_symmetric_difference(sa.begin(), sa.end(), sb.begin(), sb.end(),
                                      std::inserter(expected, expected.end()));
        ExpectHolds(r, expected, "xor");

        r = a;
        ~r;
        expected.clear();
        for (uint32_t i = 0; i < c.sizeA; ++i)
            if (!sa.count(i))
                expected.insert(i);
        ExpectHolds(r, expected, "not");

        EXPECT_EQ(a == b, sa == sb);
        uint32_t visited = 0;
        a.ForEachSet([&](uint32_t i) { visited += sa.count(i) ? 1 : 1000000; });
        EXPECT_EQ(visited, sa.size());
    }
}

TEST(CBitVector, AlgebraWithVectorsWithoutBuffer) {
    CBitVector empty, v(50);
    v.Set(9);
    CBitVector r = v;
    r &= empty;
    EXPECT_EQ(r.Count(), 0u);
    EXPECT_EQ(r.Size(), 50u);
    r = empty;
    r &= v;
    EXPECT_EQ(r.Size(), 0u);
    r |= v;
    EXPECT_TRUE(r == v);
    r = empty;
    r ^= v;
    EXPECT_TRUE(r == v);
    r ^= v;
    EXPECT_EQ(r.Count(), 0u);
    r = v;
    r |= empty;
    r ^= empty;
    EXPECT_TRUE(r == v);
    EXPECT_EQ(v.CountCommon(empty), 0u);
    EXPECT_EQ(empty.CountCommon(v), 0u);
    EXPECT_EQ(v.CountCommon(v), 1u);
}
