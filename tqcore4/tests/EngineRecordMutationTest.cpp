// Opening a database whose fixed records are damaged (the catalog header, the engine
// header, the thumbnail settings) ends with a result code, never a crash or a hang.
#include "ByteMutations.h"
#include "EngineTestDatabase.h"

#include <gtest/gtest.h>

namespace {

struct SRecord {
    const char16_t* table;
    std::initializer_list<qsizetype> countFields;
};

class EngineRecordMutationTest : public EngineDatabaseTest, public ::testing::WithParamInterface<SRecord> {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        m_engine.SetLogFile(nullptr);
    }
};

// An even spread of the mutations, so that each record costs a few dozen opens.
std::vector<QByteArray> Spread(std::vector<QByteArray> all, size_t count) {
    std::vector<QByteArray> some;
    for (size_t i = 0; i < count && !all.empty(); ++i)
        some.push_back(std::move(all[i * all.size() / count]));
    return some;
}

TEST_P(EngineRecordMutationTest, OpenEndsWithACode) {
    const QByteArray valid = Blob(GetParam().table, 1);
    ASSERT_NE(valid, "<none>");
    for (const QByteArray& damaged : Spread(ByteMutations(valid, GetParam().countFields, 7, 30), 40)) {
        PutBytes(GetParam().table, 1, damaged);
        const uint32_t code = Open();
        if (code == TQErr::Ok) {
            Catalog().GenerateFolderOID();
            m_engine.SetAppData("x", 1);
        }
        EXPECT_EQ(m_engine.Close(), TQErr::Ok);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, EngineRecordMutationTest,
                         ::testing::Values(SRecord{u"b4ttqc1", {6, 10, 14, 18}},
                                           SRecord{u"b4ttqd1", {10, 14, 18, 22}},
                                           SRecord{u"b4ttqd5", {4, 8, 12, 16}}));

} // namespace
