#include "SimilarityPageFixture.h"

#include "ByteMutations.h"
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
    void Run(const QString& key, const QByteArray& valid, std::initializer_list<qsizetype> lengths) {
        std::vector<QByteArray> inputs = ByteMutations(valid, lengths, 115, 150);
        // Overlong: trailing bytes after a whole record, and fields far past it.
        inputs.push_back(valid + QByteArray(64, '\x7f'));
        inputs.push_back(valid + valid);
        for (const QByteArray& damaged : inputs) {
            const CTQSelector selector = SelectorWith(key, damaged);
            EXPECT_GE(m_master->LoadSelector(selector), 10000u);
            CTQSelector out;
            EXPECT_GE(m_master->StoreSelector(out), 10000u);
            Show(key == Match ? Limits : Match);
            Show(key);
        }
    }
    template <class Record> static QByteArray Valid(Record record) { return SelBuilderTest::Bytes(FeatureOf(record)); }
    // Where the record's own part begins: after the common part.
    static qsizetype CommonSize() { return Common(false, false, 0).size(); }
};

TEST_F(SimilarityMutationTest, DamagedMatchFeaturesEndWithACode) {
    SSelMatch record;
    record.Reset();
    record.Algorithm = 1;
    record.FindMirrored = 1;
    // The common tag's length, the own tag's length, the method.
    Run(Match, Valid(record), {2 + 4, CommonSize() + 2 + 4, CommonSize() + 2 + 4 + 4 + 8});
}

TEST_F(SimilarityMutationTest, DamagedLimitsFeaturesEndWithACode) {
    SSelLimits record;
    record.Reset();
    record.Option = 1;
    record.MaxResults = 900;
    // The common tag's length, the own tag's length, the maximum.
    Run(Limits, Valid(record), {2 + 4, CommonSize() + 2 + 4, CommonSize() + 2 + 4 + 4 + 6 + 16});
}
