/*
 * Tests the map that holds the categories by OID, first alone and then as the catalog uses it. A
 * long random run drives the map and a std::map through the same changes and compares them, while
 * the later test changes categories through engine and catalog, including a failed write and a
 * reload. Both rely on ExpectIndexInStep, which compares what a walk over the map meets with what
 * a lookup by OID finds.
 */
#include "GroupFixture.h"
#include "TQGroupMap.h"

#include <map>
#include <random>
#include <set>
#include <stdexcept>

namespace {

// Every category the map walks is found by its OID at that very record, in ascending
// order, and no OID up to the bound is found that the walk did not meet.
void ExpectIndexInStep(const CTQGroupMap& groups, uint32_t upTo) {
    std::set<uint32_t> walked;
    uint32_t last = 0;
    for (const auto& [oid, group] : groups) {
        // The first record has no predecessor to exceed; without the check for empty, an OID of 0
        // would fail against the initial value of last.
        EXPECT_TRUE(walked.empty() || oid > last) << oid;
        last = oid;
        walked.insert(oid);
        const auto it = groups.find(oid);
        ASSERT_NE(it, groups.end()) << oid;
        // Compares addresses and not contents, so a lookup that lands on another record with equal
        // data is noticed.
        EXPECT_EQ(&it->second, &group) << oid;
    }
    EXPECT_EQ(walked.size(), groups.size());
    // Asks for OIDs in the gaps as well, which is where a lookup entry left behind by a removal
    // would show.
    for (uint32_t oid = 0; oid <= upTo; ++oid)
        ASSERT_EQ(groups.contains(oid), walked.contains(oid)) << oid;
}

CTQGroup Named(uint32_t oid, const QString& name) {
    CTQGroup group(oid);
    group.Name() = name;
    return group;
}

// A fixed-seed run of additions, replacements, removals and a clear, over close OIDs and
// a few far ones (a damaged record's key), against a plain ordered map.
TEST(GroupMapTest, FollowsAPlainMapThroughEveryKindOfChange) {
    std::mt19937 random(156);
    CTQGroupMap groups;
    std::map<uint32_t, QString> model;
    const auto anyOid = [&] {
        // About one OID in fifty comes from the sixteen values from 0xFFFFFF00 up; the rest are
        // below 3000, so additions, replacements and removals often hit an OID already in use.
        if (random() % 50 == 0)
            return 0xFFFFFF00u + uint32_t(random() % 16);
        return uint32_t(random() % 3000);
    };
    for (int step = 0; step < 20000; ++step) {
        const uint32_t oid = anyOid();
        // The step number as name tells records with the same OID apart: emplace must keep the
        // older name, insert_or_assign must bring the new one.
        const QString name = QString::number(step);
        switch (random() % 4) {
        case 0: {
            const bool added = groups.emplace(oid, Named(oid, name)).second;
            EXPECT_EQ(added, model.emplace(oid, name).second) << step;
            break;
        }
        case 1:
            groups.insert_or_assign(oid, Named(oid, name));
            model.insert_or_assign(oid, name);
            break;
        case 2:
            EXPECT_EQ(groups.erase(oid), model.erase(oid)) << step;
            break;
        default: {
            const auto it = groups.find(oid);
            ASSERT_EQ(it != groups.end(), model.contains(oid)) << step;
            if (it != groups.end()) {
                EXPECT_EQ(it->second.Name(), model.at(oid)) << step;
            }
        }
        }
        // Clearing half-way makes the second half of the run refill a map that was in use before.
        if (step == 10000) {
            groups.clear();
            model.clear();
        }
    }
    // Has to be an ASSERT, since with more records in the map than in the model the walk below
    // would run past the model's end.
    ASSERT_EQ(groups.size(), model.size());
    auto expected = model.begin();
    for (const auto& [oid, group] : groups) {
        EXPECT_EQ(oid, expected->first);
        EXPECT_EQ(group.Name(), expected->second) << oid;
        ++expected;
    }
    // The bound covers the close OIDs only, so the loop after it asks for the model's keys, the
    // far ones among them.
    ExpectIndexInStep(groups, 3000);
    for (const auto& [oid, name] : model)
        EXPECT_TRUE(groups.contains(oid)) << oid;
}

TEST(GroupMapTest, AtGivesTheRecordOrThrowsForAnUnknownCategory) {
    CTQGroupMap groups;
    groups.emplace(5, Named(5, u"Five"_qs));
    // The change goes through the reference that at() returns, and the const overload then has to
    // see it.
    groups.at(5).Name() = u"Changed"_qs;
    EXPECT_EQ(std::as_const(groups).at(5).Name(), u"Changed"_qs);
    EXPECT_THROW(groups.at(6), std::out_of_range);
    groups.erase(5);
    EXPECT_THROW(std::as_const(groups).at(5), std::out_of_range);
    EXPECT_TRUE(groups.empty());
}

class GroupIndexTest : public GroupFixture {
protected:
    void ExpectInStep(const char* after) {
        SCOPED_TRACE(after);
        // The bound lies two beyond the last OID given out, so OIDs not yet in use are checked as
        // well.
        ExpectIndexInStep(Catalog().Groups(), Catalog().Header().LastGroupOID + 2);
    }
    QString FullName(uint32_t oid) {
        QString name;
        EXPECT_EQ(m_engine.GetFullGroupName(oid, name), TQErr::Ok) << oid;
        return name;
    }
};

// The catalog's look-ups by OID answer for what it holds after each change of its
// categories, those undone by a failed write and those read again from the tables.
TEST_F(GroupIndexTest, LookUpsFollowEveryChangeOfTheCategories) {
    const uint32_t trips = Group("Trips");
    const uint32_t work = Group("Work");
    const uint32_t sea = Group("Sea", trips, {0, 1});
    const uint32_t hills = Group("Hills", sea);
    ExpectInStep("adding");

    CTQGroup renamed = Record(sea);
    renamed.Name() = "Coast";
    ASSERT_EQ(m_engine.SetGroup(renamed), TQErr::Ok);
    ExpectInStep("renaming");
    EXPECT_EQ(FullName(hills), u"Trips.Coast.Hills"_qs);

    // Moving takes two steps: Hills is first taken from the child list of its old parent and then
    // linked below Work.
    CTQGroup oldParent = Record(sea);
    oldParent.RemoveChild(hills);
    ASSERT_EQ(m_engine.SetGroup(oldParent), TQErr::Ok);
    Link(work, hills);
    ExpectInStep("moving");
    EXPECT_EQ(FullName(hills), u"Work.Hills"_qs);

    // Removing Trips takes its child along, but Hills was moved away before and must survive.
    ASSERT_EQ(m_engine.RemoveGroup(trips), TQErr::Ok);
    ExpectInStep("removing with a child");
    EXPECT_FALSE(m_engine.HasGroup(trips));
    EXPECT_FALSE(m_engine.HasGroup(sea));
    EXPECT_TRUE(m_engine.HasGroup(hills));

    // The write that fails is the one of the parent Work, not of the new category, so the addition
    // has to be undone after it has begun.
    FailWrites("b4ttqc4", work);
    CTQGroup refused(Catalog().GenerateGroupOID());
    refused.Name() = "Refused";
    refused.Parent() = work;
    EXPECT_NE(Catalog().AddGroup(refused), TQErr::Ok);
    Heal("b4ttqc4", work);
    ExpectInStep("an addition undone");
    EXPECT_FALSE(m_engine.HasGroup(refused.Oid()));

    // Nothing was rolled back here, so reading the categories again must give the same state as
    // before.
    Catalog().ReloadAfterRollback();
    ExpectInStep("a reload after a rollback");
    EXPECT_EQ(FullName(hills), u"Work.Hills"_qs);

    ASSERT_EQ(Reopen(), TQErr::Ok);
    ExpectInStep("reopening");
    EXPECT_TRUE(m_engine.HasGroup(work));
    EXPECT_TRUE(m_engine.HasGroup(hills));
    EXPECT_EQ(Catalog().Groups().at(hills).Parent(), work);
}

} // namespace
