/*
 * Drives the folder calls of the document engine against real directories and checks each by its
 * result code and by the notifications it sent. A test empties the queue with Taken(), makes its
 * call and compares what the next Taken() gives, so a notification left over from the setup would
 * show up as a false difference. Stored folders are read back through the engine to see what a
 * call really kept.
 */
#include "AccessorFixture.h"
#include "TQSQLite.h"

#include <tuple>

namespace {

using E = CTQWinEngine;

class WinEngineFolderOpsTest : public AccessorTest {
protected:
    // Reads the stored record anew on each call. A failed read is noted, but the test goes on with
    // an empty folder.
    CTQFolder Folder(uint32_t id) {
        CTQFolder folder;
        EXPECT_EQ(m_engine.GetFolder(id, folder), TQErr::Ok);
        return folder;
    }
    // SQLite does not nest BEGIN, so while this transaction is open the engine cannot start one of
    // its own. UnblockTransactions() must follow, and its ROLLBACK drops whatever was written in
    // between.
    void BlockTransactions() { ASSERT_EQ(m_engine.DB()->Execute(u"BEGIN"_qs), 0); }
    void UnblockTransactions() { ASSERT_EQ(m_engine.DB()->Execute(u"ROLLBACK"_qs), 0); }

};

TEST_F(WinEngineFolderOpsTest, AddFolderByAddress) {
    Taken();
    CTQFolder folder;
    EXPECT_EQ(m_engine.AddFolder(CTQURI(u"ftp://host/photos/"_qs, true), folder), NotFound);
    std::vector<uint32_t> all;
    ASSERT_EQ(m_engine.GetFolders(all), TQErr::Ok);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(Taken(), Changes{});

    // The volume of the card cannot be read: the folder is added all the same.
    Install(u"card"_qs);
    ASSERT_TRUE(QDir().mkpath(Path(u"card/DCIM")));
    ASSERT_EQ(m_engine.AddFolder(CTQURI(Path(u"card/DCIM"), true), folder), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{E::CBFolderAdded, folder.Oid(), 0}, {E::CBPersSelChanged, 0, 0}}));
    ASSERT_EQ(m_engine.GetFolders(all), TQErr::Ok);
    EXPECT_EQ(all, std::vector<uint32_t>{folder.Oid()});
}

TEST_F(WinEngineFolderOpsTest, ModifiedByFlagOrByMoreThanTwoSecondsOnDisk) {
    const QString path = Path(u"fixed/shots");
    const uint32_t id = AddFolder(path, u"DATA"_qs, u"1"_qs);
    // Storing a folder stamps its time: the disk's date is set against the stamp.
    const struct {
        // Seconds added to the stored stamp to make the directory's date: 2 is still within the
        // tolerance, 3 is past it, and an older directory counts only when the flag is set.
        int64_t diskLater;
        uint32_t flags;
        bool modified;
    } cases[] = {
        {0, 0, false}, {2, 0, false}, {3, 0, true}, {-100, 0, false}, {-100, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diskLater);
        CTQFolder folder = Folder(id);
        folder.Flags() = c.flags;
        ASSERT_EQ(Core().SetFolder(folder), TQErr::Ok);
        // The folder is read again here because SetFolder has just given it a new stamp; the copy
        // above still holds the old one.
        SetTime(path, Folder(id).LastUpdate() + c.diskLater);
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the test.
        bool modified = !c.modified;
        EXPECT_EQ(m_engine.IsFolderModified(id, modified), TQErr::Ok);
        EXPECT_EQ(modified, c.modified);
    }
    ASSERT_TRUE(QDir(path).removeRecursively());
    bool modified = true;
    EXPECT_EQ(m_engine.IsFolderModified(id, modified), NotFound);
    EXPECT_FALSE(modified);
    EXPECT_EQ(m_engine.IsFolderModified(99999, modified), TQErr::NotFound);
}

// The tree moved from the card to the fixed disk: every folder gets the disk's volume,
// depth first, each told as changed, and the top as moved with its previous path.
TEST_F(WinEngineFolderOpsTest, RenamedTreeTakesItsNewVolume) {
    const uint32_t trip = AddFolder(Path(u"card/trip"), u"CARD"_qs, QString::fromUtf16(CardSerial));
    const uint32_t day1 = AddFolder(Path(u"card/trip/day1"), u"CARD"_qs, QString::fromUtf16(CardSerial));
    const uint32_t late = AddFolder(Path(u"card/trip/day1/late"), u"CARD"_qs, QString::fromUtf16(CardSerial));
    const uint32_t day2 = AddFolder(Path(u"card/trip/day2"), u"CARD"_qs, QString::fromUtf16(CardSerial));
    ASSERT_EQ(Folder(trip).Children(), (std::vector<uint32_t>{day1, day2}));
    ASSERT_TRUE(QDir().rename(Path(u"card/trip"), Path(u"fixed/trip")));
    Taken();
    ASSERT_EQ(m_engine.RenameFolder(trip, CTQURI(Path(u"fixed/trip"), true)), TQErr::Ok);
    const Changes changes = Taken();
    Changes changed;
    // Other kinds may come in between, so only the folder changes are compared. Depth first puts
    // late before day2; level by level it would come last.
    for (const auto& change : changes)
        if (std::get<0>(change) == E::CBFolderChanged)
            changed.push_back(change);
    EXPECT_EQ(changed, (Changes{{E::CBFolderChanged, trip, 0},
                                {E::CBFolderChanged, day1, 0},
                                {E::CBFolderChanged, late, 0},
                                {E::CBFolderChanged, day2, 0}}));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), SChange(E::CBFolderURIChanged, trip, 0));
    EXPECT_EQ(m_target.Received().back().record.Text, Path(u"card/trip/"));
    for (const uint32_t id : {trip, day1, late, day2})
        EXPECT_EQ(Folder(id).MediaID(), u"DATA");
}

TEST_F(WinEngineFolderOpsTest, FailuresGiveTheirCodesAndTellNothing) {
    const uint32_t id = AddFolder(Path(u"fixed/a"), u"DATA"_qs, u"1"_qs);
    ASSERT_TRUE(QDir().mkpath(Path(u"fixed/b")));
    Taken();
    // With no transaction to be had, even the removal is not announced. With one, as further down,
    // an unknown id is announced before the catalog engine refuses it.
    BlockTransactions();
    EXPECT_EQ(m_engine.RemoveFolder(id), TQErr::Unknown);
    EXPECT_EQ(m_engine.RenameFolder(id, CTQURI(Path(u"fixed/b"), true)), TQErr::Unknown);
    UnblockTransactions();
    EXPECT_EQ(Taken(), Changes{});
    EXPECT_EQ(m_engine.RenameFolder(99999, CTQURI(Path(u"fixed/b"), true)), TQErr::NotFound);
    EXPECT_EQ(Taken(), Changes{});

    // The catalog engine's own failure comes back as it is, announced but not done.
    EXPECT_EQ(m_engine.RemoveFolder(99999), TQErr::NotFound);
    EXPECT_EQ(Taken(), (Changes{{E::CBFolderRemoving, 99999, 0}}));
    ASSERT_EQ(m_engine.RemoveFolder(id), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{E::CBFolderRemoving, id, 0}, {E::CBFolderRemoved, id, 0}}));
}

} // namespace
