/*
 * Checks the history of results and the lookup of items inside one result entry. CResultHistory
 * hands out an id for an added run or persistent selection, and the id is then the key for
 * GetEntry and Remove. SResultEntry finds items by the oid of their original through
 * OriginalIndex, which has to give right positions even after the items have changed. The helpers
 * build small inputs and turn results into plain vectors for comparison.
 */
#include "shell/ResultHistory.h"
#include "GuiTestApplication.h"
#include "TQPersistantSelection.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

CTQPersistantSelection Selection(uint32_t oid, const QString& name) {
    CTQPersistantSelection selection(oid);
    selection.Properties().Name = name;
    return selection;
}

std::vector<int32_t> Ids(const CResultHistory& history) {
    std::vector<int32_t> ids;
    for (const auto& entry : history.Entries())
        ids.push_back(entry->Id);
    return ids;
}

TEST(ResultHistory, RunsAndPersistentSelectionsAreNumberedApart) {
    CResultHistory history(nullptr);
    EXPECT_EQ(history.AddResult(u"first"_qs, CTQResultSet(), CTQSelector(), nullptr), 1);
    EXPECT_EQ(history.AddPersistentSelection(Selection(77, u"Kept"_qs), nullptr), 100000001);
    // The persistent selection took its number from a separate range starting at 100000001, so the
    // next run is 2 and not 3.
    EXPECT_EQ(history.AddResult(u"second"_qs, CTQResultSet(), CTQSelector(), nullptr), 2);

    const SResultEntry* kept = history.GetEntry(100000001);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Name, u"Kept"_qs);
    EXPECT_EQ(kept->SourceOid, 77u);
    EXPECT_TRUE(kept->IsPersistent());
    EXPECT_GT(kept->Created, 0);
    EXPECT_FALSE(history.GetEntry(1)->IsPersistent());
    EXPECT_EQ(history.GetEntry(3), nullptr);
}

TEST(ResultHistory, OnlyPersistentEntriesAreFoundByTheirSelection) {
    CResultHistory history(nullptr);
    history.AddResult(u"run"_qs, CTQResultSet(), CTQSelector(), nullptr);
    // Gives a run the oid that is searched for, to show that a matching SourceOid is not enough.
    history.GetEntry(1)->SourceOid = 5;
    EXPECT_EQ(history.FindPersistentSelection(5), nullptr);
    history.AddPersistentSelection(Selection(5, u"five"_qs), nullptr);
    const CResultHistory& constant = history;
    ASSERT_NE(constant.FindPersistentSelection(5), nullptr);
    EXPECT_EQ(constant.FindPersistentSelection(5)->Id, 100000001);
}

TEST(ResultHistory, RemovingKeepsTheOrderAndNumbersAreNotReused) {
    CResultHistory history(nullptr);
    for (int i = 0; i < 4; ++i)
        history.AddResult(u"r"_qs, CTQResultSet(), CTQSelector(), nullptr);
    history.Remove(2);
    // Removing an id that is not held changes nothing.
    history.Remove(42);
    EXPECT_EQ(Ids(history), (std::vector<int32_t>{1, 3, 4}));
    history.Remove(4);
    // Entry 4 was the highest and is gone, yet the next id is 5: numbers come from a counter, not
    // from the largest id still held.
    EXPECT_EQ(history.AddResult(u"r"_qs, CTQResultSet(), CTQSelector(), nullptr), 5);
    EXPECT_EQ(Ids(history), (std::vector<int32_t>{1, 3, 5}));
}

TEST(ResultHistory, AnEntryLosesItsWindowWhenTheWindowGoes) {
    GuiTestApplication();
    CResultHistory history(nullptr);
    auto window = std::make_unique<QWidget>();
    const int32_t id = history.AddResult(u"shown"_qs, CTQResultSet(), CTQSelector(), window.get());
    SResultEntry* entry = history.GetEntry(id);
    EXPECT_TRUE(entry->HasWindow());
    entry->SetOutdated(true);
    EXPECT_TRUE(entry->IsOutdated());
    // Destroys the widget without telling the history; the entry has to notice by itself and must
    // not keep a dangling pointer.
    window.reset();
    EXPECT_FALSE(entry->HasWindow());
}

} // namespace

namespace {

SResultEntry EntryOf(const std::vector<uint32_t>& originals) {
    SResultEntry entry;
    for (uint32_t oid : originals)
        entry.ResultSet.Properties().Entries.emplace_back().Original.Oid = oid;
    // Called after the items are in place, as the entry expects when its result set has been
    // replaced.
    entry.IndexReferences();
    return entry;
}

std::vector<uint32_t> OriginalsAt(const SResultEntry& entry, const std::vector<size_t>& positions) {
    std::vector<uint32_t> oids;
    for (size_t at : positions)
        oids.push_back(entry.ResultSet.Properties().Entries[at].Original.Oid);
    return oids;
}

// The items of some originals are found through the index whatever happened to the items
// since it was made: removed, moved, another result set; an original held twice gives
// both items, one not held none.
TEST(ResultEntry, ItemsOfOriginalsFollowTheItems) {
    SResultEntry entry = EntryOf({5, 9, 3, 9, 7});
    EXPECT_EQ(entry.ItemsOfOriginals({9, 4}), (std::vector<size_t>{1, 3}));
    // One index element per item, not per distinct oid: 9 is held twice and counts twice.
    EXPECT_EQ(entry.OriginalIndex.size(), 5u);
    auto& items = entry.ResultSet.Properties().Entries;

    // The items are now 9, 3, 9, 7, so the positions in the index are each one too high. The
    // lookup must still arrive at the right items.
    items.erase(items.begin());
    EXPECT_EQ(OriginalsAt(entry, entry.ItemsOfOriginals({9, 7})), (std::vector<uint32_t>{9, 9, 7}));
    // Now 7, 3, 9, 9: the count is unchanged, so a check of the size alone would not reveal the
    // move.
    std::swap(items[0], items[3]);
    EXPECT_EQ(entry.ItemsOfOriginals({7}), (std::vector<size_t>{0}));
    EXPECT_EQ(entry.ItemsOfOriginals({3}), (std::vector<size_t>{1}));

    entry.ResultSet.Properties().Entries.clear();
    entry.ResultSet.Properties().Entries.emplace_back().Original.Oid = 3;
    entry.IndexReferences();
    // IndexReferences drops the old index; the next lookup has to work from the new items.
    EXPECT_TRUE(entry.OriginalIndex.empty());
    EXPECT_EQ(entry.ItemsOfOriginals({3, 9}), (std::vector<size_t>{0}));
    EXPECT_TRUE(EntryOf({}).ItemsOfOriginals({1}).empty());
}

} // namespace
