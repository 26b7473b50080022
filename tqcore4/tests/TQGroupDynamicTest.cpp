/*
 * Checks how categories derived from index values follow the XMP index of a database. The fixture
 * gives five files a value under CityTag and adds one root category for that tag; the tests then
 * refresh, invalidate or clear the root and read the records back through the catalog. A changed
 * index reaches the children only through a refresh that recalculates, so the order of index
 * change, mark and refresh decides what a test sees. The tests at the end fill the index with
 * generated values to meet the limit on children.
 */
#include "GroupFixture.h"

#include "SQLiteTransaction.h"
#include "TQXMPDB.h"

#include <QSet>

namespace {

using V = std::vector<uint32_t>;
const QString CityTag = "http://ns.example/x/1.0/x:City";

// Data-driven categories over the XMP index of the fixture's files.
class GroupDynamicTest : public GroupFixture {
protected:
    // Rome is given twice, so five files yield four distinct values. The dot and the quotes are
    // there because neither may appear in a child's name as it stands.
    void SetUp() override {
        GroupFixture::SetUp();
        SetCity(0, "Rome");
        SetCity(1, "Rome");
        SetCity(2, "Oslo");
        SetCity(3, "a.b");
        SetCity(4, "say \"hi\"");
        m_root = Root("City");
    }
    void SetCity(int file, const QString& value) {
        ASSERT_EQ(m_engine.XMPDB()->FTISetU(m_file[size_t(file)], CityTag, value, QString()), 0);
    }
    // EXPECT and not ASSERT inside: an ASSERT returns without a value, which does not compile in a
    // function that has to give back the OID.
    uint32_t Root(const QString& name) {
        CTQGroup root(Catalog().GenerateGroupOID());
        root.Name() = name;
        root.FTITag() = CityTag;
        EXPECT_EQ(Catalog().AddGroup(root), TQErr::Ok);
        return root.Oid();
    }
    // The root's children by name.
    std::map<QString, CTQGroup> Children(uint32_t root) {
        // Keyed by name, and emplace keeps the first of two equal names, so the size counts
        // distinct names and not records.
        std::map<QString, CTQGroup> children;
        const CTQGroup record = Record(root);
        for (uint32_t child : record.Children())
            children.emplace(Record(child).Name(), Record(child));
        return children;
    }
    // With recalc false only a root already marked as needing recalculation is worked on;
    // recalcChildren decides whether the children's own sets are calculated in the same run.
    uint32_t Refresh(bool recalc, bool recalcChildren = true) {
        return m_engine.UpdateDynamicGroups(m_root, recalc, recalcChildren);
    }

    uint32_t m_root = 0;
};

TEST_F(GroupDynamicTest, RefreshMakesOneChildPerValue) {
    std::vector<uint32_t> dynamic;
    ASSERT_EQ(Catalog().GetDynamicGroups(dynamic), TQErr::Ok);
    EXPECT_EQ(dynamic, V{m_root});
    ASSERT_EQ(Refresh(true), TQErr::Ok);
    const CTQGroup root = Record(m_root);
    EXPECT_TRUE(root.IsSealed());
    EXPECT_FALSE(root.NeedsRecalc());
    EXPECT_EQ(Calculated(m_root), Files({0, 1, 2, 3, 4}));
    auto children = Children(m_root);
    ASSERT_EQ(children.size(), 4u);
    // The dot separates the levels of a full category name, so the value a.b becomes the name a_b
    // while the pattern keeps the value unchanged for the search.
    const CTQGroup& dotted = children.at("a_b");
    EXPECT_EQ(dotted.FTIPattern(), u"a.b"_qs);
    // The recalculation mark is masked out, so that the comparison is about the remaining flags
    // alone.
    EXPECT_EQ(dotted.Flags() & ~uint32_t(CTQGroup::GroupNeedsRecalc), uint32_t(CTQGroup::GroupSystem));
    EXPECT_EQ(Calculated(children.at("Rome").Oid()), Files({0, 1}));
    EXPECT_EQ(Calculated(dotted.Oid()), Files({3}));
    // The value with quotes is asked for with its quotes doubled.
    EXPECT_EQ(Calculated(children.at("say _hi_").Oid()), Files({4}));
    // Each child was calculated and stored with its set.
    EXPECT_FALSE(Record(children.at("Oslo").Oid()).NeedsRecalc());
    EXPECT_EQ(Record(children.at("Oslo").Oid()).Images().Count(), 1u);
}

TEST_F(GroupDynamicTest, NewChildrenCarryTheRootsSettingsAndTheFlags) {
    CTQGroup root = Record(m_root);
    root.FTIFlags() = 0;
    root.FTISubStrStart() = 0;
    ASSERT_EQ(Catalog().UpdateGroup(root), TQErr::Ok);
    // The children are created but their sets are not calculated, so the loop sees them as
    // creation left them.
    ASSERT_EQ(Refresh(true, false), TQErr::Ok);
    for (const auto& [name, child] : Children(m_root)) {
        EXPECT_EQ(child.Flags(), 0x120u) << name.toStdString();
        EXPECT_EQ(child.FTITag(), CityTag);
        EXPECT_EQ(child.Parent(), m_root);
        EXPECT_TRUE(child.IsFTIChild());
    }
}

TEST_F(GroupDynamicTest, VanishedValueLosesItsChildOnlyWithRecalculation) {
    ASSERT_EQ(Refresh(true), TQErr::Ok);
    // File 2 was the only one with Oslo, so the value is now gone from the index while its child
    // still exists.
    ASSERT_EQ(m_engine.XMPDB()->FTIDelete(m_file[2]), 0);
    // Neither asked to recalculate nor marked: the children stay.
    ASSERT_EQ(Refresh(false), TQErr::Ok);
    EXPECT_TRUE(Children(m_root).contains("Oslo"));
    // Short prefix form and capitals, yet it has to match the root's full tag ending in x:City.
    // The id 0 stands for no restriction to one root.
    const QString tag = "X:CITY";
    ASSERT_EQ(Catalog().InvalidateDynamicGroups(0, &tag), TQErr::Ok);
    EXPECT_TRUE(Record(m_root).NeedsRecalc());
    // Same call as the one that left the children alone; the mark set in between is what makes it
    // recalculate.
    ASSERT_EQ(Refresh(false), TQErr::Ok);
    EXPECT_FALSE(Children(m_root).contains("Oslo"));
    EXPECT_EQ(Children(m_root).size(), 3u);
    EXPECT_EQ(Calculated(m_root), Files({0, 1, 3, 4}));
}

TEST_F(GroupDynamicTest, InvalidationFollowsIdAndTag) {
    ASSERT_EQ(Refresh(true), TQErr::Ok);
    const QString other = "dc:title";
    ASSERT_EQ(Catalog().InvalidateDynamicGroups(0, &other), TQErr::Ok);
    EXPECT_FALSE(Record(m_root).NeedsRecalc());
    // An id that belongs to no category is answered with success and marks nothing.
    ASSERT_EQ(Catalog().InvalidateDynamicGroups(m_root + 1000, nullptr), TQErr::Ok);
    EXPECT_FALSE(Record(m_root).NeedsRecalc());
    ASSERT_EQ(Catalog().InvalidateDynamicGroups(0, nullptr), TQErr::Ok);
    EXPECT_TRUE(Record(m_root).NeedsRecalc());
    // Marking a root reaches down to its children as well, not just to the root's own record.
    for (const auto& [name, child] : Children(m_root))
        EXPECT_TRUE(child.NeedsRecalc()) << name.toStdString();
}

TEST_F(GroupDynamicTest, ClearingKeepsChildrenMadeByHand) {
    ASSERT_EQ(Refresh(true), TQErr::Ok);
    // A child made by hand under the same root: clearing removes the four made from values, turns
    // the root into a plain category and has to leave this one linked.
    const uint32_t manual = Group("Manual", m_root, {7});
    ASSERT_EQ(m_engine.ClearDynamicGroup(m_root), TQErr::Ok);
    const CTQGroup root = Record(m_root);
    EXPECT_FALSE(root.IsFTI());
    EXPECT_EQ(root.Images().Count(), 0u);
    EXPECT_EQ(root.Children(), V{manual});
    // The checks are repeated on records read from the tables, as the catalog in memory could be
    // right while the stored root is not.
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Record(m_root).Children(), V{manual});
    EXPECT_EQ(Catalog().NumberOfGroups(), 4u); // @All, @Interactive, City, Manual
    EXPECT_EQ(m_engine.ClearDynamicGroup(999), TQErr::NotFound);
}

TEST_F(GroupDynamicTest, TransactionThatCannotBeginIsNoSuccess) {
    // SQLite does not nest BEGIN, so this open transaction makes the engine's own attempt to start
    // one fail.
    ASSERT_EQ(m_engine.DB()->Execute("BEGIN"), 0);
    EXPECT_EQ(m_engine.UpdateDynamicGroups(0, true, true), TQErr::Unknown);
    EXPECT_EQ(Catalog().InvalidateDynamicGroups(0, nullptr), TQErr::Unknown);
    EXPECT_EQ(m_engine.ClearDynamicGroup(m_root), TQErr::Unknown);
    ASSERT_EQ(m_engine.DB()->Execute("ROLLBACK"), 0);
    // None of the three refused calls may leave a trace: no children, no mark, and the root still
    // dynamic.
    EXPECT_TRUE(Children(m_root).empty());
    EXPECT_FALSE(Record(m_root).NeedsRecalc());
    EXPECT_TRUE(Record(m_root).IsFTIRoot());
}

TEST_F(GroupDynamicTest, ReadOnlyDatabaseAnswersSuccessWithoutWork) {
    // The root was added while the database was writable and never refreshed, so there would be
    // work to do; success here must not be read as work done.
    m_engine.Close();
    m_info.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(m_info, nullptr, 0), TQErr::Ok);
    EXPECT_EQ(m_engine.UpdateDynamicGroups(0, true, true), TQErr::Ok);
    EXPECT_EQ(m_engine.ClearDynamicGroup(m_root), TQErr::Ok);
    EXPECT_TRUE(Children(m_root).empty());
    EXPECT_TRUE(Record(m_root).IsFTIRoot());
}

// Values 0..count-1 spread over the fixture's files, written in one transaction.
class GroupDynamicLimitTest : public GroupDynamicTest {
protected:
    // Value v7 goes to file id 100007, one id for each value, so every call adds exactly count
    // distinct values.
    void Values(int first, int count) {
        CSQLiteTransaction transaction(m_engine.DB(), true);
        ASSERT_TRUE(transaction.BeginTrans());
        for (int i = first; i < first + count; ++i) {
            SFTIRecord record;
            record.tag = CityTag.toStdString();
            record.value = "v" + std::to_string(i);
            ASSERT_EQ(m_engine.XMPDB()->FTISetU(100000 + uint32_t(i), {record}), 0);
        }
        ASSERT_TRUE(transaction.Commit());
    }
};

TEST_F(GroupDynamicLimitTest, AThousandValuesGiveAThousandChildren) {
    // The fixture's four values leave the index first, otherwise the thousand below would make
    // 1004 and be refused.
    ASSERT_EQ(m_engine.XMPDB()->FTIDelete(m_file[0]), 0);
    for (int file : {1, 2, 3, 4})
        ASSERT_EQ(m_engine.XMPDB()->FTIDelete(m_file[size_t(file)]), 0);
    Values(0, 1000);
    ASSERT_EQ(Refresh(true, false), TQErr::Ok);
    EXPECT_EQ(Record(m_root).Children().size(), 1000u);
    EXPECT_FALSE(Record(m_root).InError());
}

TEST_F(GroupDynamicLimitTest, OneValueTooManyLeavesNoChildOfTheRun) {
    ASSERT_EQ(Refresh(true, false), TQErr::Ok);
    // The state of a successful run, kept to compare with what the refused run leaves behind.
    const V before = Record(m_root).Children();
    ASSERT_EQ(before.size(), 4u);
    const CTQGroup storedRoot = Record(m_root);
    Values(0, 1000); // with the four values already there: 1004
    const uint32_t groupsBefore = Catalog().NumberOfGroups();
    EXPECT_EQ(Refresh(true, false), 15101u);
    const CTQGroup root = Record(m_root);
    // The refusal shows as an error state on the root, while its flags stay equal to those read
    // before the run.
    EXPECT_TRUE(root.InError());
    EXPECT_EQ(root.Children(), before);
    EXPECT_EQ(root.Flags(), storedRoot.Flags());
    EXPECT_EQ(Catalog().NumberOfGroups(), groupsBefore);
    // Children and number of categories must also be the old ones in the tables, so no part of the
    // refused run was stored.
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Record(m_root).Children(), before);
    EXPECT_EQ(Catalog().NumberOfGroups(), groupsBefore);
}

} // namespace
