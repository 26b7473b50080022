/*
 * Tests the engine's calls on the tree of groups: manual order among siblings, listings,
 * references through formulas, adding and removing, and the walks up to the root. The fixture's
 * Group creates a group under an optional parent and Record reads it back, while the calls under
 * test mostly go through m_engine. An order is checked as the parent's child list together with
 * each child's sequence number, since the two can change separately. The last test builds broken
 * parent chains with Link and expects the walks to report them by a code.
 */
#include "GroupFixture.h"
#include "TQSorter.h"

namespace {

using V = std::vector<uint32_t>;

class GroupTreeTest : public GroupFixture {
protected:
    // The children of the parent in list order, with their sequence numbers.
    std::vector<std::pair<QString, int32_t>> Order(uint32_t parent) {
        std::vector<std::pair<QString, int32_t>> order;
        const CTQGroup record = Record(parent);
        for (uint32_t child : record.Children()) {
            int32_t sequence = 0;
            QString name;
            // The position comes from the parent's child list and the number from the engine, so a
            // list that was reordered without being renumbered, or the reverse, does not pass.
            EXPECT_EQ(m_engine.GetGroupSortInfo(child, sequence, name), TQErr::Ok);
            order.emplace_back(name, sequence);
        }
        return order;
    }
    using O = std::vector<std::pair<QString, int32_t>>;
};

TEST_F(GroupTreeTest, ReorderPlacesBeforeOrAfterASibling) {
    const uint32_t p = Group("P");
    const uint32_t x = Group("x", p);
    const uint32_t b = Group("b", p);
    const uint32_t a = Group("a", p);
    // Present order by sequence: x, b, a.
    ASSERT_EQ(m_engine.ReorderGroup(b, x, false), TQErr::Ok);
    // The last argument chooses the side: false places the first group after the second, true
    // before it. All siblings are numbered from 0, so putting a after b gives x 0, b 1, a 2.
    ASSERT_EQ(m_engine.ReorderGroup(a, b, false), TQErr::Ok);
    EXPECT_EQ(Order(p), (O{{"x", 0}, {"b", 1}, {"a", 2}}));
    ASSERT_EQ(m_engine.ReorderGroup(a, b, true), TQErr::Ok);
    EXPECT_EQ(Order(p), (O{{"x", 0}, {"a", 1}, {"b", 2}}));
    ASSERT_EQ(m_engine.ReorderGroup(a, b, false), TQErr::Ok);
    EXPECT_EQ(Order(p), (O{{"x", 0}, {"b", 1}, {"a", 2}}));
    // Not a sibling, or a itself: nothing changes.
    const uint32_t elsewhere = Group("e");
    // A group under another parent is no valid neighbour, and neither is the group itself. The
    // order is compared afterwards because a call that took the group out of the list before
    // failing would lose it.
    EXPECT_EQ(m_engine.ReorderGroup(a, elsewhere, true), TQErr::NotFound);
    EXPECT_EQ(m_engine.ReorderGroup(a, a, true), TQErr::NotFound);
    EXPECT_EQ(Order(p), (O{{"x", 0}, {"b", 1}, {"a", 2}}));
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Order(p), (O{{"x", 0}, {"b", 1}, {"a", 2}}));
    // Back to alphabetical order: the list stays, the numbers go.
    ASSERT_EQ(m_engine.ReorderGroup(p, 0, true), TQErr::Ok);
    // A sequence of -1 means that the group has no manual place. With 0 as the neighbour, the
    // first argument is the parent whose children are reset, not a group to be moved.
    EXPECT_EQ(Order(p), (O{{"x", -1}, {"b", -1}, {"a", -1}}));
    EXPECT_EQ(m_engine.ReorderGroup(999, a, true), TQErr::NotFound);
}

TEST_F(GroupTreeTest, ReorderAtTheTopLeavesAllAside) {
    const uint32_t r1 = Group("R1");
    const uint32_t r2 = Group("R2");
    ASSERT_EQ(m_engine.ReorderGroup(r2, r1, true), TQErr::Ok);
    int32_t sequence = 0;
    QString name;
    ASSERT_EQ(m_engine.GetGroupSortInfo(AllGroupOid, sequence, name), TQErr::Ok);
    // AllGroupOid stands for the top level and takes no place among the groups there, so it gets
    // no number when they are ordered.
    EXPECT_EQ(sequence, -1);
    ASSERT_EQ(m_engine.GetGroupSortInfo(r2, sequence, name), TQErr::Ok);
    const int32_t r2Sequence = sequence;
    ASSERT_EQ(m_engine.GetGroupSortInfo(r1, sequence, name), TQErr::Ok);
    // Only the distance between the two is checked, as other groups at the top would shift both
    // numbers alike.
    EXPECT_EQ(r2Sequence + 1, sequence);
    ASSERT_EQ(m_engine.ReorderGroup(AllGroupOid, 0, true), TQErr::Ok);
    ASSERT_EQ(m_engine.GetGroupSortInfo(r1, sequence, name), TQErr::Ok);
    EXPECT_EQ(sequence, -1);
    EXPECT_EQ(m_engine.GetGroupSortInfo(999, sequence, name), TQErr::NotFound);
}

TEST_F(GroupTreeTest, ListingReferrersAndDependencies) {
    const uint32_t a = Group("A");
    const uint32_t a1 = Group("A1", a);
    const uint32_t b = Group("B");
    const uint32_t f = Group("F");
    // The formula names a category and a folder, so this one group must turn up under both kinds
    // of reference below.
    ASSERT_EQ(Formula(f, "\"A\" OR \"Folder@/pics\""), TQErr::Ok);
    std::vector<uint32_t> oids;
    ASSERT_EQ(m_engine.GetGroups(oids), TQErr::Ok);
    const uint32_t interactive = Catalog().GetInteractiveGroup();
    // A child follows directly after its parent, and AllGroupOid closes the list.
    EXPECT_EQ(oids, (V{interactive, a, a1, b, f, AllGroupOid}));
    ASSERT_EQ(m_engine.GetGroupReferrers(a, CTQGroup::RefCategory, oids), TQErr::Ok);
    EXPECT_EQ(oids, V{f});
    ASSERT_EQ(m_engine.GetGroupReferrers(m_folder, CTQGroup::RefFolder, oids), TQErr::Ok);
    EXPECT_EQ(oids, V{f});
    EXPECT_EQ(m_engine.GetGroupReferrers(999, CTQGroup::RefCategory, oids), TQErr::NotFound);
    bool depends = false;
    // The formula names only "A", but A1 lies beneath it, so the dependency is found through the
    // tree. One match in the list is enough; B has no part in it.
    ASSERT_EQ(m_engine.GroupDependsOn(f, {b, a1}, depends), TQErr::Ok);
    EXPECT_TRUE(depends);
    // Dependency runs one way: F uses A, which does not make A depend on F.
    ASSERT_EQ(m_engine.GroupDependsOn(a, {b, f}, depends), TQErr::Ok);
    EXPECT_FALSE(depends);
    ASSERT_EQ(m_engine.GetGroupChildrenRecursive(a, oids), TQErr::Ok);
    EXPECT_EQ(oids, V{a1});
    QString name;
    ASSERT_EQ(m_engine.GetFullGroupName(a1, name), TQErr::Ok);
    EXPECT_EQ(name, u"A.A1"_qs);
}

TEST_F(GroupTreeTest, EngineAddsWithANewOidAndRemovesWithDescendants) {
    CTQGroup g;
    g.Name() = "New";
    g.Parent() = AllGroupOid;
    ASSERT_EQ(m_engine.AddGroup(g), TQErr::Ok);
    EXPECT_NE(g.Oid(), 0u);
    // A parent given as AllGroupOid is stored as 0, the value that marks a group at the top.
    EXPECT_EQ(Record(g.Oid()).Parent(), 0u);
    CTQGroup child;
    child.Name() = "Child";
    child.Parent() = g.Oid();
    ASSERT_EQ(m_engine.AddGroup(child), TQErr::Ok);
    EXPECT_EQ(Record(g.Oid()).Children(), V{child.Oid()});
    CTQGroup changed = Record(child.Oid());
    changed.Color() = 7;
    ASSERT_EQ(m_engine.SetGroup(changed), TQErr::Ok);
    ASSERT_EQ(m_engine.RemoveGroup(g.Oid()), TQErr::Ok);
    EXPECT_EQ(m_engine.RemoveGroup(g.Oid()), TQErr::NotFound);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    // Only the parent was removed by name. The child must be gone from the tables too, or it would
    // come back here with a parent that no longer exists.
    EXPECT_FALSE(Catalog().Groups().contains(child.Oid()));
    std::vector<uint32_t> files;
    EXPECT_EQ(m_engine.GetGroupImages(child.Oid(), files), TQErr::NotFound);
}

// The parent's child list and the new record are written together: a failing parent
// write leaves neither.
TEST_F(GroupTreeTest, AddingUnderAParentThatCannotBeStoredLeavesNothing) {
    const uint32_t parent = Group("Parent");
    FailWrites("b4ttqc4", parent);
    // The oid is drawn before the attempt so that the test knows which group to look for after the
    // add has failed.
    CTQGroup child(Catalog().GenerateGroupOID());
    child.Name() = "Child";
    child.Parent() = parent;
    EXPECT_NE(Catalog().AddGroup(child), TQErr::Ok);
    Heal("b4ttqc4", parent);
    EXPECT_FALSE(Catalog().Groups().contains(child.Oid()));
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_FALSE(Catalog().Groups().contains(child.Oid()));
    EXPECT_TRUE(Record(parent).Children().empty());
}

} // namespace

// The walks up a category's parents, for its full name and its sort key from the root:
// past the few levels a tree usually has, and ended by the circles and unknown categories
// that stored records can hold.
TEST_F(GroupTreeTest, FullNamesAndSortKeysWalkUpToTheRootOrReportABrokenChain) {
    std::vector<uint32_t> deep;
    QString deepName;
    // Builds a single chain in which each group is the child of the one before, and in step with
    // it the expected name "L0.L1" and so on up to "L19".
    for (int level = 0; level < 20; ++level) {
        deep.push_back(Group(QString(u"L%1"_qs).arg(level), deep.empty() ? 0 : deep.back()));
        deepName += (level ? u"."_qs : QString()) + QString(u"L%1"_qs).arg(level);
    }
    const uint32_t a = Group("a");
    const uint32_t b = Group("b", a);
    // The first group is already the parent of the second; the link closes the circle, so a walk
    // up from either never reaches the root.
    Link(b, a);
    const uint32_t self = Group("self");
    Link(self, self);
    struct Case {
        const char* what;
        uint32_t oid;
        uint32_t code;
        QString name;
    };
    const Case cases[] = {
        {"twenty levels", deep.back(), TQErr::Ok, deepName},
        {"a root", deep.front(), TQErr::Ok, u"L0"_qs},
        {"a circle of two", a, 15014, QString()},
        {"its own parent", self, 15014, QString()},
        {"an unknown category", 4242, TQErr::NotFound, QString()},
    };
    for (const Case& c : cases) {
        // The name starts with some text so that a failing call which left it untouched would be
        // noticed: on an error it has to come back empty.
        QString name = u"stale"_qs;
        EXPECT_EQ(m_engine.GetFullGroupName(c.oid, name), c.code) << c.what;
        EXPECT_EQ(name, c.name) << c.what;
    }
    CTQSorter sorter;
    sorter.Create(&m_engine, CTQSortDefinition());
    V list = {deep.back(), deep[3], deep[0]};
    ASSERT_EQ(sorter.SortGroups(list, STQSortItemDefinition::Ascending, false), TQErr::Ok);
    // The key is built from the root downwards, so a group sorts ahead of its own descendants. The
    // list was passed in with the deepest first and has to come out reversed.
    EXPECT_EQ(list, (V{deep[0], deep[3], deep.back()}));
    for (const uint32_t broken : {a, self}) {
        // One broken chain is enough to make the whole sort fail, even though the other group in
        // the list is sound.
        list = {deep[0], broken};
        EXPECT_EQ(sorter.SortGroups(list, STQSortItemDefinition::Ascending, false), 15014u) << broken;
    }
}
