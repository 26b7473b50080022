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
    history.Remove(42);
    EXPECT_EQ(Ids(history), (std::vector<int32_t>{1, 3, 4}));
    history.Remove(4);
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
    window.reset();
    EXPECT_FALSE(entry->HasWindow());
}

} // namespace
