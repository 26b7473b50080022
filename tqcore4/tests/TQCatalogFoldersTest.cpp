/*
 * Checks the folder side of the catalog: when an update is really written, how a folder finds its
 * parent from its address and medium, and how a rename becomes a change of case, a move or a
 * merge. The later tests cover recursive removal, group assignment, loops among groups and two
 * threads writing at once. Expected trees are written as oids returned by AddFolder and compared
 * in memory, and in many tests again after Reopen(), so a difference between memory and tables
 * shows up. Failures are injected with FailWrites for one row and ended with Heal before the state
 * is examined.
 */
#include "CatalogFixture.h"

#include "BitVector.h"
#include "SQLiteTransaction.h"
#include "TQCoreResultCodes.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

namespace {

class CatalogFoldersTest : public CatalogFixture {};

// A record updated within the second of its stamp with nothing else changed would store
// the bytes the table holds, and is not written: the table keeps the bytes of the write
// before. Any other change is written, an address differing only in letter case (which
// matches as the same Windows address) too; so is the touch of a later second.
TEST_F(CatalogFoldersTest, ARecordLeftAsStoredWithinTheSecondOfItsStampIsNotWrittenAgain) {
    const uint32_t oid = AddFolder("C:\\Photos");
    AddFile(oid, "a.jpg");
    // Each case changes a copy of the record and gives the number of writes to the folder table
    // that UpdateFolder may cause for it.
    const struct {
        const char* what;
        std::function<void(CTQFolder&)> change;
        int writes;
    } cases[] = {
        // Each change is made anew at every attempt.
        {"the touch alone", [](CTQFolder& f) { f.Touch(); }, 0},
        {"an older stamp, renewed by the update", [](CTQFolder& f) { f.LastUpdate() -= 100; }, 0},
        {"a comment", [](CTQFolder& f) { f.Comment() += "x"; }, 1},
        {"the address's letter case",
         [](CTQFolder& f) {
             // The two spellings alternate, because an earlier attempt may already have stored one
             // of them. "C:\Photos" does not contain "PHOTOS" and becomes "C:\PHOTOS"; the next
             // attempt finds that and changes to "c:\photos". Setting the same spelling twice
             // would be no change and no write.
             f.URI() = CTQURI(f.URI().AsString().contains("PHOTOS") ? "c:\\photos" : "C:\\PHOTOS", true);
         },
         1},
        {"the friendly name", [](CTQFolder& f) { f.SetFriendlyName(f.FriendlyName() + "x"); }, 1},
        {"the view state", [](CTQFolder& f) { f.ThumbSize() += 16; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool measured = false;
        // A result counts only if the clock stays within one second from the first update to the
        // second. Up to five attempts are made, so that an attempt crossing a second is repeated
        // and not reported as a failure.
        for (int attempt = 0; attempt < 5 && !measured; ++attempt) {
            const std::time_t second = std::time(nullptr);
            // Stamped with this second, or left as it is when it already was.
            ASSERT_EQ(Catalog().UpdateFolder(Folder(oid)), TQErr::Ok);
            // Taken after the preparing update, so these bytes already carry the current second as
            // their stamp.
            const QByteArray before = TableBytes(oid);
            CTQFolder record = Folder(oid);
            c.change(record);
            // The counter is created only now, so the preparing update above is not counted.
            CFolderWrites writes(*m_engine.DB());
            ASSERT_EQ(Catalog().UpdateFolder(record), TQErr::Ok);
            // If the second has passed, the update had a new stamp to store and was right to
            // write, so even the touch alone would count 1. Such an attempt proves nothing and is
            // dropped.
            measured = std::time(nullptr) == second;
            if (!measured)
                continue;
            EXPECT_EQ(writes.Count(), c.writes);
            // Whether or not a write took place, the table must hold exactly what the record in
            // memory would be stored as. A skipped write that left the two apart would fail here.
            EXPECT_EQ(TableBytes(oid), RecordBytes(Folder(oid)));
            EXPECT_EQ(TableBytes(oid) == before, c.writes == 0);
        }
        // Fails when all five attempts crossed a second, so that a case never passes without
        // having been measured.
        EXPECT_TRUE(measured);
    }
    const int32_t stamp = Folder(oid).LastUpdate();
    // Waits until the clock has left the second of the stamp. Without this the following update
    // could fall within that second and would not be written.
    while (std::time(nullptr) == stamp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    CFolderWrites writes(*m_engine.DB());
    ASSERT_EQ(Catalog().UpdateFolder(Folder(oid)), TQErr::Ok);
    EXPECT_EQ(writes.Count(), 1);
    const int32_t renewed = Folder(oid).LastUpdate();
    EXPECT_GT(renewed, stamp);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Folder(oid).LastUpdate(), renewed);
    EXPECT_GT(Folder(oid).ThumbSize(), 0);
}

TEST_F(CatalogFoldersTest, FoldersFindTheirPlaceInTheTree) {
    // The inner folders are added before the top one, so adding "/a" has to adopt a folder that is
    // already there. "/a/b/c" lies below "/a/b" by address but is on another medium, and must
    // therefore stay without a parent.
    const uint32_t inner = AddFolder("/a/b");
    const uint32_t other = AddFolder("/a/b/c", "usb");
    const uint32_t top = AddFolder("/a");
    EXPECT_EQ(Folder(inner).ParentFolder(), top);
    EXPECT_EQ(Folder(top).Children(), (std::vector<uint32_t>{inner}));
    EXPECT_EQ(Folder(other).ParentFolder(), 0u);
    std::vector<uint32_t> oids;
    ASSERT_EQ(Catalog().GetFolderChildren(top, oids, true), TQErr::Ok);
    // The recursive list starts with the folder that was asked for and is followed by its
    // descendants.
    EXPECT_EQ(oids, (std::vector<uint32_t>{top, inner}));
    const uint32_t file = AddFile(inner, "x.jpg");
    CBitVector files;
    ASSERT_EQ(Catalog().GetFolderFiles(top, files, true), TQErr::Ok);
    EXPECT_TRUE(files.Test(file));
    // The vector still holds the two folders from above. The file lies one level down, so a look
    // at the top folder alone has to leave the vector empty.
    ASSERT_EQ(Catalog().GetFolderFiles(top, oids, false), TQErr::Ok);
    EXPECT_TRUE(oids.empty());
}

TEST_F(CatalogFoldersTest, ACaseOnlyRenameIsCaseAForWindowsAddressesAndANewAddressForPosix) {
    const uint32_t windows = AddFolder("C:\\A");
    const uint32_t file = AddFile(windows, "x.jpg");
    // For a Windows address the new spelling is the folder's own address. The rename must not take
    // the folder for a different one to merge with, so its oid and file list stay.
    ASSERT_EQ(Catalog().RenameFolder(windows, CTQURI("C:\\a", true), "disk", ""), TQErr::Ok);
    EXPECT_EQ(Folder(windows).URI().AsString(), "file://C:/a/");
    EXPECT_EQ(Folder(windows).Files(), (std::vector<uint32_t>{file}));
    const uint32_t posix = AddFolder("/a/Photos");
    const uint32_t lower = AddFolder("/a/photos");
    // The three POSIX spellings are three addresses. The renamed folder must not be merged with
    // "/a/photos", which is why that one is looked up afterwards.
    ASSERT_EQ(Catalog().RenameFolder(posix, CTQURI("/a/PHOTOS", true), "disk", ""), TQErr::Ok);
    EXPECT_EQ(Folder(posix).URI().AsString(), "file:///a/PHOTOS/");
    EXPECT_NE(Catalog().GetFolder(lower), nullptr);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Folder(posix).URI().AsString(), "file:///a/PHOTOS/");
    EXPECT_EQ(Folder(windows).URI().AsString(), "file://C:/a/");
}

TEST_F(CatalogFoldersTest, AnAddressInsideAnotherFolderMovesTheSubtree) {
    const uint32_t target = AddFolder("/t");
    const uint32_t moving = AddFolder("/m");
    const uint32_t child = AddFolder("/m/c");
    // The caller names only an address. The catalog finds "/t" as the new parent and rewrites the
    // addresses below the moved folder, so "/m/c" becomes "/t/m/c".
    ASSERT_EQ(Catalog().RenameFolder(moving, CTQURI("/t/m", true), "disk", ""), TQErr::Ok);
    EXPECT_EQ(Folder(moving).ParentFolder(), target);
    EXPECT_EQ(Folder(child).URI().AsString(), "file:///t/m/c/");
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Folder(target).Children(), (std::vector<uint32_t>{moving}));
    EXPECT_EQ(Folder(child).URI().AsString(), "file:///t/m/c/");
}

TEST_F(CatalogFoldersTest, TheAddressOfAnotherFolderMergesIntoIt) {
    const uint32_t target = AddFolder("/t");
    const uint32_t merging = AddFolder("/m");
    const uint32_t child = AddFolder("/m/c");
    const uint32_t a = AddFile(merging, "a.jpg");
    ASSERT_EQ(Catalog().RenameFolder(merging, CTQURI("/t", true), "disk", ""), TQErr::Ok);
    // The folder that was renamed is the one that disappears. Its file keeps its oid and its child
    // keeps its record; both now hang on the folder that had the address first.
    EXPECT_EQ(Catalog().GetFolder(merging), nullptr);
    EXPECT_EQ(Catalog().LookupFile("a.jpg", target), a);
    EXPECT_EQ(Folder(child).ParentFolder(), target);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    ExpectConsistent();
}

// A folder moved onto a catalogued one whose sub-folders share names with its own merges
// level by level; no file record is lost, also where both folders hold a file of one name.
TEST_F(CatalogFoldersTest, AMergeKeepsEveryFileOfBothTreesAtEveryDepth) {
    const uint32_t target = AddFolder("/t");
    const uint32_t targetChild = AddFolder("/t/c");
    const uint32_t merging = AddFolder("/m");
    const uint32_t mergingChild = AddFolder("/m/c");
    const uint32_t mergingGrandchild = AddFolder("/m/c/d");
    const uint32_t onlyHere = AddFolder("/m/e");
    // Each file is paired with the folder that must own it after the merge. "/m/c" meets "/t/c",
    // so its files go to that folder, while "/m/c/d" and "/m/e" meet nothing and keep both their
    // oid and their files. The list is evaluated in order, so all files exist before the rename.
    const std::vector<std::pair<uint32_t, uint32_t>> files = {
        {AddFile(target, "t.jpg"), target},
        {AddFile(target, "same.jpg"), target},
        {AddFile(targetChild, "x.jpg"), targetChild},
        {AddFile(merging, "a.jpg"), target},
        {AddFile(merging, "same.jpg"), target},
        {AddFile(mergingChild, "y.jpg"), targetChild},
        {AddFile(mergingChild, "x.jpg"), targetChild},
        {AddFile(mergingGrandchild, "z.jpg"), mergingGrandchild},
        {AddFile(onlyHere, "w.jpg"), onlyHere},
    };
    ASSERT_EQ(Catalog().RenameFolder(merging, CTQURI("/t", true), "disk", ""), TQErr::Ok);
    // The same checks run twice, first on the catalog in memory and then on what was read back
    // from the tables. Reopen() is called at the end of the first pass.
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened" : "in memory");
        EXPECT_EQ(Catalog().GetFolder(merging), nullptr);
        EXPECT_EQ(Catalog().GetFolder(mergingChild), nullptr);
        EXPECT_EQ(Folder(mergingGrandchild).URI().AsString(), "file:///t/c/d/");
        EXPECT_EQ(Folder(mergingGrandchild).ParentFolder(), targetChild);
        EXPECT_EQ(Folder(onlyHere).URI().AsString(), "file:///t/e/");
        EXPECT_EQ(Folder(onlyHere).ParentFolder(), target);
        // All nine records must survive, both copies of same.jpg and of x.jpg included. A merge
        // differs here from MoveFile, which replaces a file of the same name.
        EXPECT_EQ(Catalog().Files().size(), files.size());
        for (const auto& [file, folder] : files) {
            ASSERT_NE(Catalog().GetFile(file), nullptr) << file;
            EXPECT_EQ(File(file).Properties().FolderOid, folder) << file;
        }
        ExpectConsistent();
        if (!reopened) {
            ASSERT_EQ(Reopen(), TQErr::Ok);
        }
    }
}

TEST_F(CatalogFoldersTest, AFailedMergeLeavesBothFoldersAsTheyWere) {
    const uint32_t target = AddFolder("/t");
    const uint32_t merging = AddFolder("/m");
    const uint32_t a = AddFile(merging, "a.jpg");
    const uint32_t b = AddFile(merging, "b.jpg");
    // The failure is set on the second file, so the first may already have been moved when it
    // occurs. The merge has to be undone as a whole, down to the order of the list.
    FailWrites("b4ttqc3", b);
    EXPECT_EQ(Catalog().RenameFolder(merging, CTQURI("/t", true), "disk", ""), CTQSQLite::SqlError);
    Heal("b4ttqc3", b);
    EXPECT_EQ(Folder(merging).Files(), (std::vector<uint32_t>{a, b}));
    EXPECT_TRUE(Folder(target).Files().empty());
    EXPECT_EQ(Catalog().LookupFile("a.jpg", merging), a);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    ExpectConsistent();
}

TEST_F(CatalogFoldersTest, FailedStoresLeaveMemoryAsTheTables) {
    // A new address whose parent cannot be stored: the old address and medium stay.
    const uint32_t parent = AddFolder("/p");
    const uint32_t moving = AddFolder("/m", "usb");
    // The folder to be moved can be stored; it is the new parent that cannot, as its list of
    // children would change. Address and medium are changed in one call, and neither may remain
    // changed.
    FailWrites("b4ttqc2", parent);
    // This copy is taken while the record is still unchanged and is used further down, when the
    // write of the folder itself fails. Its comment must not reach the catalog then.
    CTQFolder changed = Folder(moving);
    changed.Comment() = "new";
    EXPECT_EQ(Catalog().RenameFolder(moving, CTQURI("/p/m", true), "disk", ""), CTQSQLite::SqlError);
    EXPECT_EQ(Folder(moving).URI().AsString(), "file:///m/");
    EXPECT_EQ(Folder(moving).MediaID(), "usb");
    // A folder whose parent cannot be stored is not added.
    CTQFolder child(CTQURI("/p/c", true), Catalog().GenerateFolderOID(), parent);
    child.MediaID() = "disk";
    EXPECT_EQ(Catalog().AddFolder(child), CTQSQLite::SqlError);
    EXPECT_EQ(Catalog().GetFolder(child.Oid()), nullptr);
    EXPECT_EQ(Catalog().LookupFolder(CTQURI("/p/c", true), "disk", ""), 0u);
    Heal("b4ttqc2", parent);
    FailWrites("b4ttqc2", moving);
    EXPECT_EQ(Catalog().UpdateFolder(changed), CTQSQLite::SqlError);
    EXPECT_EQ(Folder(moving).Comment(), "");
    Heal("b4ttqc2", moving);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    // Asks the folder table's store for the oid, so that a row left over from the refused add
    // would be found even if no folder in memory showed it.
    EXPECT_FALSE(Catalog().Store(CTQCatalog::StoreFolders).HasOid(child.Oid()));
    EXPECT_EQ(Folder(moving).URI().AsString(), "file:///m/");
}

// An update re-indexes and reconnects only what it changed; after each the tree, the
// folder and name look-ups and the tables agree. Each case has folders of its own: "%1"
// is the case's number.
TEST_F(CatalogFoldersTest, UpdatesKeepTheTreeAndTheLookUpsRight) {
    // Builds a change that gives the folder a new address and drops its parent link. The inner
    // lambda holds the address by value, because it runs long after the call that received the
    // reference has ended.
    const auto unlinked = [](const QString& address) {
        return [address](CTQFolder& f, int i) {
            f.URI() = CTQURI(address.arg(i), true);
            f.ParentFolder() = 0;
        };
    };
    // The last member says whether the folder should have a parent after the update. Dropping only
    // the link is still expected to give true: the address lies under "/a%1" as before, so the
    // update finds the parent again.
    const struct {
        const char* what;
        std::function<void(CTQFolder&, int)> change;
        QString address;
        bool linked;
    } cases[] = {
        {"a comment", [](CTQFolder& f, int) { f.Comment() = "new"; }, "/a%1/m", true},
        {"a touch", [](CTQFolder& f, int) { f.Touch(); }, "/a%1/m", true},
        {"the parent link dropped", [](CTQFolder& f, int) { f.ParentFolder() = 0; }, "/a%1/m", true},
        {"another address", unlinked("/z%1/m"), "/z%1/m", false},
        {"a Windows address", unlinked("C:\\m%1"), "C:\\m%1", false},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const QString top = QStringLiteral("/a%1").arg(i);
        const uint32_t parent = AddFolder(top);
        const uint32_t changedOid = AddFolder(top + "/m");
        const uint32_t child = AddFolder(top + "/m/c");
        const uint32_t file = AddFile(changedOid, "x.jpg");
        CTQFolder changed = Folder(changedOid);
        c.change(changed, i);
        ASSERT_EQ(Catalog().UpdateFolder(changed), TQErr::Ok);
        const QString address = c.address.arg(i);
        for (const bool reopened : {false, true}) {
            if (reopened) {
                ASSERT_EQ(Reopen(), TQErr::Ok);
            }
            EXPECT_EQ(Catalog().LookupFolder(CTQURI(address, true), "disk", ""), changedOid) << reopened;
            EXPECT_EQ(Catalog().LookupFile("x.jpg", changedOid), file) << reopened;
            // Windows addresses find names without regard to case, POSIX ones do not.
            EXPECT_EQ(Catalog().LookupFile("X.JPG", changedOid), address.startsWith(u'/') ? 0 : file) << reopened;
            EXPECT_EQ(Folder(changedOid).ParentFolder(), c.linked ? parent : 0u) << reopened;
            // The child stays attached by oid even in the cases where its parent's own address has
            // moved elsewhere, for example from "/a3/m" to "/z3/m".
            EXPECT_EQ(Folder(child).ParentFolder(), changedOid) << reopened;
            ExpectConsistent();
        }
    }
}

TEST_F(CatalogFoldersTest, RemovingRecursivelyTakesFilesAndChildFolders) {
    const uint32_t top = AddFolder("/a");
    const uint32_t inner = AddFolder("/a/b");
    const uint32_t file = AddFile(inner, "x.jpg");
    AddFile(top, "y.jpg");
    // Only the top folder is named. The inner folder and the files of both levels have to go with
    // it, in memory and in the tables.
    ASSERT_EQ(Catalog().RemoveFolder(top, true), TQErr::Ok);
    EXPECT_EQ(Catalog().NumberOfFolders(), 0u);
    EXPECT_EQ(Catalog().GetFile(file), nullptr);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Catalog().NumberOfFiles(), 0u);
}

TEST_F(CatalogFoldersTest, AFailedRemovalKeepsOnlyWhatIsStillThere) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t gone = AddFile(folder, "a.jpg");
    const uint32_t stays = AddFile(folder, "b.jpg");
    // Here the removal is not undone as a whole, unlike a failed merge. The first file is already
    // gone when the second fails, so the folder stays with a list shortened to what still exists.
    FailWrites("b4ttqc3", stays);
    EXPECT_EQ(Catalog().RemoveFolder(folder, true), CTQSQLite::SqlError);
    Heal("b4ttqc3", stays);
    EXPECT_EQ(Catalog().GetFile(gone), nullptr);
    EXPECT_EQ(Folder(folder).Files(), (std::vector<uint32_t>{stays}));
    ASSERT_EQ(Reopen(), TQErr::Ok);
    ExpectConsistent();
}

TEST_F(CatalogFoldersTest, ExclusiveCategoriesAndFailedAssignments) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = AddFile(folder, "a.jpg");
    // Adds a group with the given flags and returns its oid, which also serves as its name so that
    // no two names collide.
    auto group = [&](uint32_t flags) {
        CTQGroup g(Catalog().GenerateGroupOID());
        g.Name() = QString::number(g.Oid());
        g.Flags() = flags;
        EXPECT_EQ(Catalog().AddGroup(g), TQErr::Ok);
        return g.Oid();
    };
    const uint32_t before = group(0);
    const uint32_t exclusive = group(CTQGroup::GroupExclusive);
    const uint32_t after = group(0);
    const uint32_t old = group(0);
    ASSERT_EQ(Catalog().SetFileGroups(file, {old}, true), TQErr::Ok);
    // The groups take effect in the order given. The exclusive one ends the memberships held up to
    // that point, both the older one and the one just before it in the list, while the one after
    // it is added normally. That leaves two of the four.
    ASSERT_EQ(Catalog().SetFileGroups(file, {before, exclusive, after}, false), TQErr::Ok);
    std::vector<uint32_t> groups;
    Catalog().GetFileGroups(file, groups, false);
    EXPECT_EQ(groups, (std::vector<uint32_t>{exclusive, after}));
    FailWrites("b4ttqc4", before);
    // The result is Ok although the group's write fails, so the return value does not tell whether
    // the assignment was stored. The memberships read back below are what shows that the earlier
    // ones are still in force.
    EXPECT_EQ(Catalog().SetFileGroups(file, {before}, true), TQErr::Ok);
    Heal("b4ttqc4", before);
    Catalog().GetFileGroups(file, groups, false);
    EXPECT_EQ(groups, (std::vector<uint32_t>{exclusive, after}));
}

TEST_F(CatalogFoldersTest, AStoredChildLoopEndsTheWalksWith15014) {
    CTQGroup a(Catalog().GenerateGroupOID());
    a.Name() = "a";
    ASSERT_EQ(Catalog().AddGroup(a), TQErr::Ok);
    CTQGroup b(Catalog().GenerateGroupOID());
    b.Name() = "b";
    b.Parent() = a.Oid();
    ASSERT_EQ(Catalog().AddGroup(b), TQErr::Ok);
    // Reads the stored record back into b before it is changed, so the update starts from what the
    // catalog holds and not from the object built above.
    ASSERT_EQ(Catalog().LookupGroup(b.Oid(), b), TQErr::Ok);
    // The first group already has the second as its child; listing it as a child of the second
    // closes the loop. UpdateGroup accepts this, so the walks themselves have to notice it.
    b.Children().push_back(a.Oid());
    ASSERT_EQ(Catalog().UpdateGroup(b), TQErr::Ok);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    std::vector<uint32_t> oids;
    // Both walks must end with the code instead of following the loop without end. They are
    // separate functions, one filling a list and one a set, so each is tried.
    EXPECT_EQ(Catalog().GetGroupChildrenRecursive(a.Oid(), oids), 15014u);
    CBitVector set;
    EXPECT_EQ(Catalog()._RecurseGroup(a.Oid(), set), 15014u);
}

// A caller holding an outer transaction takes the engine lock first, so a second thread's
// catalog writes wait for the lock instead of for the database's write lock.
TEST_F(CatalogFoldersTest, AnOuterTransactionAndAnotherWriterBothFinish) {
    const uint32_t folderA = AddFolder("/a");
    const uint32_t folderB = AddFolder("/b");
    // Collects failures from the second thread, to be checked by the main thread after the join.
    // It is atomic because the two threads share it.
    std::atomic<bool> failed = false;
    std::thread other([&] {
        for (int i = 0; i < 20; ++i) {
            CTQCatFile file(0, QString("b%1.jpg").arg(i), folderB);
            // The lock is held from drawing the oid until the file is added, so the other thread
            // cannot draw or store a file in between.
            auto lock = m_engine.LockGuard();
            file.Oid() = Catalog().GenerateFileOID();
            if (Catalog().AddFile(folderB, file) != TQErr::Ok)
                failed = true;
        }
    });
    {
        // The lock is declared before the transaction and is therefore destroyed after it, so it
        // is not released while the transaction is still open. Taking the two in the other order
        // would let each thread wait for what the other holds.
        auto lock = m_engine.LockGuard();
        CSQLiteTransaction outer(m_engine.DB(), true);
        ASSERT_TRUE(outer.BeginTrans());
        for (int i = 0; i < 20; ++i)
            AddFile(folderA, QString("a%1.jpg").arg(i));
        EXPECT_TRUE(outer.Commit());
    }
    // The other thread uses the same catalog, so it must have ended before the catalog is reopened
    // and counted.
    other.join();
    EXPECT_FALSE(failed);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Catalog().NumberOfFiles(), 40u);
    ExpectConsistent();
}

} // namespace
