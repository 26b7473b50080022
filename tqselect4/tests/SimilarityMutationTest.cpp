#include "SimilarityPageFixture.h"

#include "SelLimits.h"
#include "SelMatch.h"

// Damaged general matching and result set options features load through their real pages
// to a result code, and the pages then store and show what they hold.
class SimilarityMutationTest : public SimilarityPageTest {
protected:
    void SetUp() override {
        SimilarityPageTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeShowing(Match);
    }
};

TEST_F(SimilarityMutationTest, DamagedMatchFeaturesEndWithACode) {
    SSelMatch record;
    record.Reset();
    record.Algorithm = 1;
    record.FindMirrored = 1;
    // The common tag's length, the own tag's length, the method.
    LoadDamaged(Match, Valid(record), Limits, {2 + 4, CommonSize() + 2 + 4, CommonSize() + 2 + 4 + 4 + 8});
}

TEST_F(SimilarityMutationTest, DamagedLimitsFeaturesEndWithACode) {
    SSelLimits record;
    record.Reset();
    record.Option = 1;
    record.MaxResults = 900;
    // The common tag's length, the own tag's length, the maximum.
    LoadDamaged(Limits, Valid(record), Match, {2 + 4, CommonSize() + 2 + 4, CommonSize() + 2 + 4 + 4 + 6 + 16});
}
