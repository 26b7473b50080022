/*
 * Checks what the document engine adds around the catalog calls it passes on: which notifications
 * go out, in which order and with which change bits, when data-driven categories become stale, and
 * when the category stamp is renewed. Tests call Taken() to empty the queue before the call they
 * look at. Failures are forced from outside, by an open transaction, by temporary SQLite triggers
 * or by made-up disk figures, so that the order of announcing, storing and telling can be seen.
 */
#include "FakeVolumeProvider.h"
#include "TQSQLite.h"
#include "TQXMPDB.h"
#include "WinEngineFixture.h"

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {


// An open database with two files and a category P whose first child assigns
// exclusively within P, and a data-driven category over the full-text index.
class WinEngineForwardersTest : public WinEngineFolderTest {
protected:
    // The folder fixture must run first, as it opens the engine and makes the folder that
    // AddFile() uses. P and Keywords are at the top level; the other three are children of P,
    // which the tests of exclusive assignment and of reordering rely on.
    void SetUp() override {
        WinEngineFolderTest::SetUp();
        m_a = AddFile(u"a.jpg"_qs);
        m_b = AddFile(u"b.jpg"_qs);
        m_parent = AddGroup(u"P"_qs, 0);
        m_exclusive = AddGroup(u"Exclusive"_qs, m_parent, CTQGroup::GroupExclusiveInParent);
        m_first = AddGroup(u"S1"_qs, m_parent);
        m_second = AddGroup(u"S2"_qs, m_parent);
        CTQGroup dynamic;
        dynamic.Name() = u"Keywords"_qs;
        dynamic.FTITag() = u"dc:subject"_qs;
        ASSERT_EQ(Core().AddGroup(dynamic), TQErr::Ok);
        m_dynamic = dynamic.Oid();
    }
    uint32_t AddGroup(const QString& name, uint32_t parent, uint32_t flags = 0) {
        CTQGroup group;
        group.Name() = name;
        group.Parent() = parent;
        group.Flags() = flags;
        EXPECT_EQ(Core().AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
    // Goes through CTQWinEngine itself, where AddGroup() goes through the CTQEngine reference. The
    // stamp test needs this path.
    void AddGroupThroughTheEngine(const QString& name) {
        CTQGroup group;
        group.Name() = name;
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
    }
    CTQGroup Stored(uint32_t id) {
        CTQGroup group;
        EXPECT_EQ(m_engine.GetGroup(id, group), TQErr::Ok);
        return group;
    }

    uint32_t m_a = 0, m_b = 0;
    uint32_t m_parent = 0, m_exclusive = 0, m_first = 0, m_second = 0, m_dynamic = 0;
};

// The third value of this notification is a mask of what changed. The tests pin 0x100 for a
// colour, 0x001 for a name and 0x400 for a full-text pattern, so a new name and pattern together
// give 0x401; 0x7FF has all eleven bits set.
constexpr uint32_t Changed = CTQWinEngine::CBGroupChanged;

TEST_F(WinEngineForwardersTest, SetGroupTellsWhatChangedAndWhoLostFiles) {
    Taken();
    CTQGroup recoloured = Stored(m_first);
    recoloured.Color() = 0x123456;
    ASSERT_EQ(m_engine.SetGroup(recoloured), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{Changed, m_first, 0x100}}));

    CTQGroup renamed = Stored(m_first);
    renamed.Name() = u"S1 renamed"_qs;
    renamed.FTIPattern() = u"x"_qs;
    ASSERT_EQ(m_engine.SetGroup(renamed), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{Changed, m_first, 0x001 | 0x400}}));

    // New files in the exclusive category: its parent and its siblings lost them.
    CTQGroup exclusive = Stored(m_exclusive);
    // Changes only the copy in memory; the file reaches the catalog, and the siblings lose it,
    // with the SetGroup below.
    ASSERT_EQ(exclusive.AddImage(&m_engine.Catalog(), m_a), TQErr::Ok);
    ASSERT_EQ(m_engine.SetGroup(exclusive), TQErr::Ok);
    const Changes added = Taken();
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(std::get<1>(added[0]), m_exclusive);
    // Only the files bit is looked at, so other bits may be set along with it. The three that
    // follow must match in full, the parent before its children.
    EXPECT_TRUE(std::get<2>(added[0]) & CTQWinEngine::GroupFiles);
    EXPECT_EQ((Changes{added.begin() + 1, added.end()}),
              (Changes{{Changed, m_parent, 0x7FF}, {Changed, m_first, 0x7FF}, {Changed, m_second, 0x7FF}}));

    // Files leaving it take nothing from anyone else.
    CTQGroup emptied = Stored(m_exclusive);
    ASSERT_EQ(emptied.RemoveImage(m_a), TQErr::Ok);
    ASSERT_EQ(m_engine.SetGroup(emptied), TQErr::Ok);
    const Changes removed = Taken();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(std::get<1>(removed[0]), m_exclusive);
}

TEST_F(WinEngineForwardersTest, ACategoryWithoutAStoredRecordIsAllChanged) {
    Taken();
    // No record has this id, so there is nothing to compare with and the mask is full. The change
    // is told although the call fails, but the parent and siblings are not named, even with the
    // exclusive flag and a file set.
    CTQGroup unknown(4242);
    unknown.Name() = u"Nowhere"_qs;
    unknown.Parent() = m_parent;
    unknown.Flags() = CTQGroup::GroupExclusiveInParent;
    unknown.Images().Set(m_a);
    EXPECT_EQ(m_engine.SetGroup(unknown), TQErr::NotFound);
    EXPECT_EQ(Taken(), (Changes{{Changed, 4242, 0x7FF}}));
}

TEST_F(WinEngineForwardersTest, ReorderAndDynamicUpdatesNameWhatTheyTouched) {
    Taken();
    m_engine.ReorderGroup(AllGroupOid, 0, false);
    EXPECT_EQ(Taken(), Changes{});
    // Placed next to a sibling, the category is not named itself: its parent is, since the order
    // of the children changed. With 0 and false, the moved category is the one told.
    m_engine.ReorderGroup(m_second, m_first, true);
    EXPECT_EQ(Taken(), (Changes{{Changed, m_parent, 0x7FF}}));
    m_engine.ReorderGroup(m_second, 0, false);
    EXPECT_EQ(Taken(), (Changes{{Changed, m_second, 0x7FF}}));
    m_engine.UpdateDynamicGroups(0, true, true);
    EXPECT_EQ(Taken(), (Changes{{Changed, m_dynamic, 0x7FF}}));
    m_engine.ClearDynamicGroup(m_dynamic);
    EXPECT_EQ(Taken(), (Changes{{Changed, m_dynamic, 0x7FF}}));
    CTQGroup plain = Stored(m_dynamic);
    // The tag is what makes the category data-driven. Once it is stored empty, the same update
    // finds nothing to name.
    plain.FTITag().clear();
    ASSERT_EQ(m_engine.SetGroup(plain), TQErr::Ok);
    Taken();
    m_engine.UpdateDynamicGroups(0, true, true);
    EXPECT_EQ(Taken(), Changes{}) << "no data-driven category is left";
}

// Views that keep what they read of the categories compare the stamp: every change gives
// a new one, also with notifications switched off and for the reorder told to no one;
// reads keep it.
TEST_F(WinEngineForwardersTest, EveryCategoryChangeRenewsTheStampAndReadsKeepIt) {
    m_engine.EnableNotifications(false);
    // The entries run in this order on one database, so m_second is removed last, after the
    // reorder that needs it. An ASSERT inside a lambda leaves only the lambda, and the loop goes
    // on to the stamp check.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"add", [this] { AddGroupThroughTheEngine(u"New"_qs); }},
        {"rename",
         [this] {
             CTQGroup renamed = Stored(m_first);
             renamed.Name() = u"S1 renamed"_qs;
             ASSERT_EQ(m_engine.SetGroup(renamed), TQErr::Ok);
         }},
        {"reorder at the top", [this] { ASSERT_EQ(m_engine.ReorderGroup(m_dynamic, m_parent, true), TQErr::Ok); }},
        {"reorder below", [this] { ASSERT_EQ(m_engine.ReorderGroup(m_second, m_first, true), TQErr::Ok); }},
        {"dynamic update", [this] { m_engine.UpdateDynamicGroups(0, true, true); }},
        {"remove", [this] { ASSERT_EQ(m_engine.RemoveGroup(m_second), TQErr::Ok); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Taken before the reads, so one value proves both halves: listing and reading categories
        // leave it alone, and the change then replaces it.
        const uint64_t before = m_engine.GroupsStamp();
        std::vector<uint32_t> ids;
        ASSERT_EQ(m_engine.GetGroups(ids), TQErr::Ok);
        Stored(m_parent);
        EXPECT_EQ(m_engine.GroupsStamp(), before);
        change();
        EXPECT_NE(m_engine.GroupsStamp(), before);
    }
    const uint64_t open = m_engine.GroupsStamp();
    // Closing counts as a change too, so a view cannot take what it kept from the closed database
    // for current.
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    EXPECT_NE(m_engine.GroupsStamp(), open);
}

TEST_F(WinEngineForwardersTest, RemoveGroupAnnouncesBeforeTryingAndNeedsItsTransaction) {
    Taken();
    EXPECT_EQ(m_engine.RemoveGroup(m_second), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBGroupRemoving, m_second, 0},
                                {CTQWinEngine::CBGroupRemoved, m_second, 0}}));
    // The category is already gone: the call fails, yet both notifications come again. A receiver
    // must therefore cope with a removal told for an id it no longer knows.
    EXPECT_NE(m_engine.RemoveGroup(m_second), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBGroupRemoving, m_second, 0},
                                {CTQWinEngine::CBGroupRemoved, m_second, 0}}));
    // The open transaction keeps the engine from starting its own. The removal has been announced
    // by then, but CBGroupRemoved does not follow and the category stays.
    ASSERT_EQ(m_engine.DB()->Execute(u"BEGIN"_qs), 0);
    EXPECT_EQ(m_engine.RemoveGroup(m_first), TQErr::Unknown);
    EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBGroupRemoving, m_first, 0}}));
    ASSERT_EQ(m_engine.DB()->Execute(u"ROLLBACK"_qs), 0);
    CTQGroup still;
    EXPECT_EQ(m_engine.GetGroup(m_first, still), TQErr::Ok);
}

TEST_F(WinEngineForwardersTest, FullTextChangesMakeDataDrivenCategoriesStale) {
    // Brings the category up to date first; without this, the stale mark checked below could be an
    // old one.
    m_engine.UpdateDynamicGroups(m_dynamic, true, true);
    ASSERT_FALSE(Stored(m_dynamic).NeedsRecalc());
    Taken();
    SXMPRecord record(m_a);
    ASSERT_EQ(m_engine.SetXMP(&record, false), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBXMPChanged, m_a, 0}}));

    // Rows the store refuses still leave the categories stale, without a word to the window.
    ASSERT_EQ(m_engine.DB()->Execute(u"CREATE TEMP TRIGGER refuse BEFORE INSERT ON txdata "
                                     u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs),
              0);
    // The trigger aborts every insert into txdata, so this row cannot be stored. The category is
    // stale all the same: marking it does not wait for the store to succeed.
    SFTIRecord row;
    row.tag = "dc:subject";
    row.value = "sea";
    EXPECT_NE(m_engine.SetXMPFTI(m_a, {row}), TQErr::Ok);
    EXPECT_EQ(Taken(), Changes{});
    EXPECT_TRUE(Stored(m_dynamic).NeedsRecalc());
    ASSERT_EQ(m_engine.DB()->Execute(u"DROP TRIGGER temp.refuse"_qs), 0);
    ASSERT_EQ(m_engine.SetXMPFTI(m_a, {row}), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBFTIChanged, m_a, 0}}));

    // Deleting the record also clears the file's full-text rows, and what is told is the
    // data-driven category, not the file.
    ASSERT_EQ(m_engine.DeleteXMP(m_a), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{Changed, m_dynamic, 0x7FF}}));
    std::vector<SFTIRecord> rows;
    m_engine.GetXMPFTI(m_a, rows);
    EXPECT_TRUE(rows.empty());

    // A deletion the store refuses tells nothing.
    ASSERT_EQ(m_engine.SetXMP(&record, false), TQErr::Ok);
    Taken();
    ASSERT_EQ(m_engine.DB()->Execute(u"CREATE TEMP TRIGGER refuse BEFORE DELETE ON tblob "
                                     u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs),
              0);
    EXPECT_NE(m_engine.DeleteXMP(m_a), TQErr::Ok);
    EXPECT_EQ(Taken(), Changes{});
}

// One row added or one tag's rows removed: the file's other rows stay, and each change
// is told and makes the data-driven categories stale.
TEST_F(WinEngineForwardersTest, SingleFullTextRowsChangeAloneAndMakeCategoriesStale) {
    SFTIRecord kept;
    kept.tag = "dc:subject";
    kept.value = "sea";
    ASSERT_EQ(m_engine.SetXMPFTI(m_a, {kept}), TQErr::Ok);
    const QString rating = u"xap:Rating"_qs;
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add);
        // Run in both passes, since the first leaves the category stale and the second could not
        // show that the deletion marks it.
        m_engine.UpdateDynamicGroups(m_dynamic, true, true);
        ASSERT_FALSE(Stored(m_dynamic).NeedsRecalc());
        Taken();
        ASSERT_EQ(add ? m_engine.SetXMPFTI(m_a, rating, u"4"_qs, u"4 stars"_qs)
                      : m_engine.DeleteXMPFTI(m_a, rating),
                  TQErr::Ok);
        EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBFTIChanged, m_a, 0}}));
        EXPECT_TRUE(Stored(m_dynamic).NeedsRecalc());
        std::vector<SFTIRecord> rows;
        ASSERT_EQ(m_engine.GetXMPFTI(m_a, rows), TQErr::Ok);
        // Adding gives the kept row and the rating, 2 in all; deleting by tag takes the rating
        // away and leaves 1. The kept row stays first in both passes.
        ASSERT_EQ(rows.size(), add ? 2u : 1u);
        EXPECT_EQ(rows[0].value, "sea");
        if (add) {
            EXPECT_EQ(rows[1].tag, "xap:Rating");
            EXPECT_EQ(rows[1].frmval, "4 stars");
        }
    }
}

TEST_F(WinEngineForwardersTest, ThumbnailsAndSortArrays) {
    Taken();
    // AddFile() gave the file a thumbnail, so it has to go before AddThumb can be tested as an
    // addition.
    ASSERT_EQ(m_engine.RemoveThumb(m_a), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBThumbRemoved, m_a, 0}}));
    // The thumbnail carries the file's id, which SetThumb relies on, as it takes no id of its own.
    CTQThumb thumb(m_a);
    const unsigned char pixels[] = {9, 8, 7, 6};
    thumb.Create(80, 60, 1, sizeof pixels, pixels);
    ASSERT_EQ(m_engine.AddThumb(m_a, thumb), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBThumbAdded, m_a, 0}}));
    ASSERT_EQ(m_engine.SetThumb(thumb), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBThumbChanged, m_a, 0}}));

    // Filled beforehand to show that a failed read empties the list instead of leaving old ids in
    // it.
    std::vector<uint32_t> files{1, 2, 3};
    EXPECT_NE(m_engine.GetSortArray(CTQEngine::StoreSort1, 77, files), TQErr::Ok);
    EXPECT_TRUE(files.empty());
}

// With the reserve given up and still too little room, no thumbnail is stored.
TEST_F(WinEngineForwardersTest, AddThumbNeedsTenMegabytesFree) {
    // Done while there is still room. The old thumbnail must be gone, or the read at the end would
    // find it and prove nothing.
    ASSERT_EQ(m_engine.RemoveThumb(m_b), TQErr::Ok);
    auto volumes = FakeVolumeProvider::DiskAndCard();
    // One byte below the limit, the largest amount that is still refused.
    volumes[0].space.freeBytes = CTQWinEngine::DiskSpaceNeed - 1;
    const auto guard = FakeVolumeProvider::Scoped(volumes);
    Taken();
    CTQThumb thumb(m_b);
    const unsigned char pixels[] = {9, 8, 7, 6};
    thumb.Create(80, 60, 1, sizeof pixels, pixels);
    EXPECT_EQ(m_engine.AddThumb(m_b, thumb), 10005u);
    EXPECT_EQ(Taken(), Changes{});
    CTQThumb stored;
    EXPECT_NE(m_engine.GetThumb(m_b, stored), TQErr::Ok);
}

// A removed file takes its XMP record and full-text rows along, and the data-driven
// categories are told once, before the removal is. Rows whose removal the store refuses
// keep the file, and its removal is not told.
TEST_F(WinEngineForwardersTest, RemovedFileTakesItsXMPAlongAndMakesCategoriesStale) {
    SXMPRecord record(m_a);
    ASSERT_EQ(m_engine.SetXMP(&record, false), TQErr::Ok);
    SFTIRecord row;
    row.tag = "dc:subject";
    row.value = "sea";
    ASSERT_EQ(m_engine.SetXMPFTI(m_a, {row}), TQErr::Ok);
    m_engine.UpdateDynamicGroups(m_dynamic, true, true);
    ASSERT_FALSE(Stored(m_dynamic).NeedsRecalc());
    Taken();

    // Refuses the removal of the full-text rows, a step inside the removal of the file. Only the
    // announcement gets out; the file and its XMP record must both still be readable, so nothing
    // is left half removed.
    ASSERT_EQ(m_engine.DB()->Execute(u"CREATE TEMP TRIGGER refuse BEFORE DELETE ON txdata "
                                     u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs),
              0);
    EXPECT_NE(m_engine.RemoveFile(m_a), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{CTQWinEngine::CBFileRemoving, m_a, 0}}));
    CTQCatFile kept;
    EXPECT_EQ(m_engine.GetFile(m_a, kept), TQErr::Ok);
    SXMPRecord stillThere(m_a);
    EXPECT_EQ(m_engine.GetXMP(&stillThere, false), TQErr::Ok);
    ASSERT_EQ(m_engine.DB()->Execute(u"DROP TRIGGER temp.refuse"_qs), 0);

    ASSERT_EQ(m_engine.RemoveFile(m_a), TQErr::Ok);
    const Changes told = Taken();
    ASSERT_GE(told.size(), 3u);
    // The order matters to a window: the categories are told between the announcement and the
    // removal. Further notifications may follow, but none for a category.
    EXPECT_EQ((Changes{told.begin(), told.begin() + 3}),
              (Changes{{CTQWinEngine::CBFileRemoving, m_a, 0},
                       {Changed, m_dynamic, 0x7FF},
                       {CTQWinEngine::CBFileRemoved, m_a, 0}}));
    for (size_t i = 3; i < told.size(); ++i)
        EXPECT_NE(std::get<0>(told[i]), Changed) << "the categories are told once";
    EXPECT_TRUE(Stored(m_dynamic).NeedsRecalc());
    SXMPRecord gone(m_a);
    EXPECT_NE(m_engine.GetXMP(&gone, false), TQErr::Ok);
    std::vector<SFTIRecord> rows;
    m_engine.GetXMPFTI(m_a, rows);
    EXPECT_TRUE(rows.empty());
}

} // namespace
