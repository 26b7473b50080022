#include "TQOidSet.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace {

// Applies the same random inserts and erases to the set and to a std::set, then
// compares every OID that was touched and their neighbours.
void ExpectSameAsStdSet(uint32_t seed, uint32_t range, uint32_t base, int operations) {
    std::mt19937 random(seed);
    CTQOidSet oids;
    std::set<uint32_t> model;
    std::vector<uint32_t> touched;
    int disagreements = 0;
    for (int i = 0; i < operations; ++i) {
        const uint32_t oid = base + random() % range;
        touched.push_back(oid);
        const bool changed = random() % 4 == 0 ? oids.Erase(oid) != (model.erase(oid) == 1)
                                               : oids.Insert(oid) != model.insert(oid).second;
        disagreements += changed;
    }
    EXPECT_EQ(disagreements, 0);
    ASSERT_EQ(oids.Size(), model.size());
    for (const uint32_t oid : touched) {
        for (const uint32_t probe : {oid - 1, oid, oid + 1}) {
            disagreements += oids.Contains(probe) != model.contains(probe);
        }
    }
    EXPECT_EQ(disagreements, 0);
}

} // namespace

TEST(CTQOidSet, AgreesWithAnOrderedSetThroughInsertsAndErases) {
    const struct {
        const char* what;
        uint32_t range;
        uint32_t base;
        int operations;
    } cases[] = {
        {"few in one group", 1000, 1, 600},
        {"dense groups that turn into bitmaps", 150000, 0, 100000},
        {"across the top of the OID range", 140000, 0xFFFFFFFF - 139999, 30000},
        {"scattered over many groups", 60000000, 5, 30000},
    };
    uint32_t seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSameAsStdSet(seed++, c.range, c.base, c.operations);
    }
}

TEST(CTQOidSet, GroupsEmptiedByErasesAreDropped) {
    CTQOidSet oids;
    for (uint32_t oid = 0x30000; oid < 0x30000 + 5000; ++oid) {
        oids.Insert(oid);
    }
    EXPECT_TRUE(oids.Insert(7));
    for (uint32_t oid = 0x30000; oid < 0x30000 + 5000; ++oid) {
        ASSERT_TRUE(oids.Erase(oid));
    }
    EXPECT_FALSE(oids.Erase(0x30000));
    EXPECT_EQ(oids.Size(), 1u);
    EXPECT_TRUE(oids.Contains(7));
    EXPECT_FALSE(oids.Contains(0x30000 + 10));
    oids.Clear();
    EXPECT_EQ(oids.Size(), 0u);
    EXPECT_FALSE(oids.Contains(7));
}

TEST(CTQOidSet, HoldsAMillionOidsInAFewBytesEach) {
    // Row ids as a table hands them out, then a million scattered ones.
    CTQOidSet dense;
    for (uint32_t oid = 1; oid <= 1000000; ++oid) {
        dense.Insert(oid);
    }
    EXPECT_LE(dense.MemoryBytes(), 1000000u / 4);

    // OIDs with gaps, as a table keeps after many deletes: two bytes and a little.
    std::mt19937 random(7);
    CTQOidSet gaps;
    while (gaps.Size() < 1000000) {
        gaps.Insert(1 + random() % 100000000);
    }
    EXPECT_LE(gaps.MemoryBytes(), 4u * 1000000);
}
