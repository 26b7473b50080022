#include "document/FPOidSet.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

// The set's insertions answer as an ordered set's do for OIDs handed out in a row, OIDs
// that all fall on one slot of a power-of-two table, OID 0, the largest OIDs, repeated
// OIDs and fixed-seed random ones, with and without room reserved, asked while it grows.
TEST(FPOidSetTest, AnswersAsAnOrderedSetDoes) {
    std::vector<uint32_t> inserted;
    for (uint32_t oid = 1; oid <= 3000; ++oid)
        inserted.push_back(oid);
    for (uint32_t k = 1; k <= 2000; ++k)
        inserted.push_back(k << 12);
    inserted.insert(inserted.end(), {0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u, 7u, 4096u});
    std::mt19937 random(5);
    for (int i = 0; i < 3000; ++i)
        inserted.push_back(uint32_t(random()));
    for (const size_t reserved : {size_t(0), size_t(1), inserted.size()}) {
        SCOPED_TRACE(reserved);
        CFPOidSet set;
        set.Reserve(reserved);
        std::set<uint32_t> plain;
        for (size_t i = 0; i < inserted.size(); ++i) {
            const uint32_t oid = inserted[i];
            ASSERT_EQ(set.Insert(oid), plain.insert(oid).second) << oid;
            // Neighbours and an OID that was never inserted, now and then, asked of a copy
            // that an insertion answers as a look-up would.
            if (i % 97 == 0) {
                for (const uint32_t other :
                     {oid, oid + 1, oid - 1, oid ^ 0x55555555u, uint32_t(random())}) {
                    CFPOidSet asked = set;
                    ASSERT_EQ(asked.Insert(other), plain.count(other) == 0) << other;
                }
            }
        }
        for (const uint32_t oid : plain) {
            EXPECT_FALSE(set.Insert(oid)) << oid;
        }
    }
}
