/*
 * Checks runs during which the catalog holds back its folder lists while files are added, moved,
 * renamed, updated or removed. A run begins a transaction, creates a CDeferredFolders on it,
 * changes files, calls StoreDeferredFolders and commits. The tests compare the list in memory with
 * the one in the table before and after the store, and again after reopening. The order matters:
 * the transaction has to be active before the deferral starts, and the lists have to be stored
 * before the commit.
 */
#include "CatalogFixture.h"
#include "StoredListsCheck.h"

#include "SQLiteTransaction.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <sqlite3.h>
#include <thread>

namespace {

// SQLite turns a commit into a rollback when its commit hook returns nonzero.
int RefuseCommit(void*) {
    return 1;
}

class CatalogDeferredFoldersTest : public CatalogFixture {
protected:
    // Loads the record from the table instead of asking for the folder in memory. It runs on the
    // catalog's own connection, so it also sees what the open transaction has written but not
    // committed.
    std::vector<uint32_t> StoredList(uint32_t folder) {
        CTQFolder record;
        EXPECT_EQ(Catalog().LoadFolder(folder, record), TQErr::Ok);
        return record.Files();
    }
};

TEST_F(CatalogDeferredFoldersTest, ListsWaitForTheirStoreAndCommitWithTheirFiles) {
    const uint32_t folder = AddFolder("/photos/a");
    const uint32_t before = AddFile(folder, "before.jpg");
    CSQLiteTransaction transaction(m_engine.DB(), false);
    ASSERT_TRUE(transaction.BeginTrans());
    // Declared after the transaction and so destroyed before it: the run ends while its
    // transaction still exists.
    const CTQCatalog::CDeferredFolders deferred(Catalog(), transaction);
    const uint32_t second = AddFile(folder, "second.jpg");
    const uint32_t third = AddFile(folder, "third.jpg");
    const std::vector<uint32_t> all{before, second, third};
    // Memory and lookup know the new files at once; the table still has the list from before the
    // run.
    EXPECT_EQ(Folder(folder).Files(), all);
    EXPECT_EQ(Catalog().LookupFile("third.jpg", folder), third);
    EXPECT_EQ(StoredList(folder), std::vector<uint32_t>{before});

    ASSERT_EQ(Catalog().StoreDeferredFolders(), TQErr::Ok);
    EXPECT_EQ(StoredList(folder), all);
    ASSERT_TRUE(transaction.Commit());
    ExpectTablesAsInMemory(Catalog());
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Folder(folder).Files(), all);
}

// Moves and removals wait like additions: both folders of a move keep their stored lists
// until the store, which then writes what memory holds; a rename's folder as well.
TEST_F(CatalogDeferredFoldersTest, MovesRenamesAndRemovalsWaitForTheStoreToo) {
    const uint32_t from = AddFolder("/photos/from");
    const uint32_t to = AddFolder("/photos/to");
    const uint32_t moved = AddFile(from, "moved.jpg");
    const uint32_t removed = AddFile(from, "removed.jpg");
    const uint32_t renamed = AddFile(from, "renamed.jpg");
    const uint32_t stays = AddFile(to, "stays.jpg");
    const std::vector<uint32_t> fromBefore{moved, removed, renamed};
    CSQLiteTransaction transaction(m_engine.DB(), false);
    ASSERT_TRUE(transaction.BeginTrans());
    const CTQCatalog::CDeferredFolders deferred(Catalog(), transaction);
    ASSERT_EQ(Catalog().MoveFile(moved, to, QString()), TQErr::Ok);
    ASSERT_EQ(Catalog().RemoveFile(removed), TQErr::Ok);
    ASSERT_EQ(Catalog().RenameFile(renamed, QStringLiteral("new name.jpg")), TQErr::Ok);
    EXPECT_EQ(Folder(from).Files(), std::vector<uint32_t>{renamed});
    // A moved file goes to the end of its new folder's list, behind the files already there.
    EXPECT_EQ(Folder(to).Files(), (std::vector<uint32_t>{stays, moved}));
    EXPECT_EQ(StoredList(from), fromBefore);
    EXPECT_EQ(StoredList(to), std::vector<uint32_t>{stays});

    ASSERT_EQ(Catalog().StoreDeferredFolders(), TQErr::Ok);
    ASSERT_TRUE(transaction.Commit());
    ExpectTablesAsInMemory(Catalog());
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Folder(from).Files(), std::vector<uint32_t>{renamed});
    EXPECT_EQ(Folder(to).Files(), (std::vector<uint32_t>{stays, moved}));
    EXPECT_EQ(Catalog().LookupFile("new name.jpg", from), renamed);
    ExpectConsistent();
}

// The run's owner rolls back when a list cannot be stored; a refused commit rolls back by
// itself. Either way the files of the run leave memory and tables alike.
TEST_F(CatalogDeferredFoldersTest, AFailedStoreOrCommitLeavesTablesAndMemoryAlike) {
    for (const bool storeFails : {true, false}) {
        SCOPED_TRACE(storeFails ? "the folder's store fails" : "the commit is refused");
        const uint32_t folder = AddFolder(storeFails ? "/photos/store" : "/photos/commit");
        const uint32_t kept = AddFile(folder, "kept.jpg");
        {
            CSQLiteTransaction transaction(m_engine.DB(), false);
            ASSERT_TRUE(transaction.BeginTrans());
            const CTQCatalog::CDeferredFolders deferred(Catalog(), transaction);
            AddFile(folder, "lost1.jpg");
            AddFile(folder, "lost2.jpg");
            if (storeFails) {
                // The failure is set on the folder's own row, so the file rows are written and the
                // store of the list is what fails.
                FailWrites("b4ttqc2", folder);
                EXPECT_EQ(Catalog().StoreDeferredFolders(), CTQSQLite::SqlError);
                // A failed store leaves the transaction open, and it is for the caller to roll it
                // back. The file rows of the run go with it.
                transaction.Rollback();
                Heal("b4ttqc2", folder);
            } else {
                ASSERT_EQ(Catalog().StoreDeferredFolders(), TQErr::Ok);
                sqlite3* db = m_engine.DB()->GetInstance();
                sqlite3_commit_hook(db, RefuseCommit, nullptr);
                EXPECT_FALSE(transaction.Commit());
                // The hook belongs to the connection and would refuse later commits as well, so it
                // is taken off at once.
                sqlite3_commit_hook(db, nullptr, nullptr);
            }
        }
        // Checked after the block, when run and transaction are both gone. The rollback must have
        // reached memory too: the lost files are in neither the list nor the name index.
        EXPECT_EQ(Folder(folder).Files(), std::vector<uint32_t>{kept});
        EXPECT_EQ(Catalog().LookupFile("lost1.jpg", folder), 0u);
        ExpectTablesAsInMemory(Catalog());
        ExpectConsistent();
    }
}

// A list of many chunks stored at each commit of a run, grown, changed inside the part
// stored before and grown again, reads back as memory holds it, also after reopening.
TEST_F(CatalogDeferredFoldersTest, LargeListsStoredAtEachCommitReadBackAsInMemory) {
    const uint32_t folder = AddFolder("/photos/large");
    std::vector<uint32_t> files;
    {
        CSQLiteTransaction transaction(m_engine.DB(), false);
        ASSERT_TRUE(transaction.BeginTrans());
        const CTQCatalog::CDeferredFolders deferred(Catalog(), transaction);
        const auto add = [&](int count) {
            // Numbering by the size of the whole vector keeps names distinct across rounds.
            for (int i = 0; i < count; ++i)
                files.push_back(AddFile(folder, QStringLiteral("P%1.jpg").arg(files.size())));
        };
        // One deferral spans several transactions, so a new one begins directly after each commit
        // and later additions wait again. An ASSERT that fails in here leaves the lambda, not the
        // test.
        const auto commit = [&] {
            ASSERT_EQ(Catalog().StoreDeferredFolders(), TQErr::Ok);
            ASSERT_TRUE(transaction.Commit());
            ASSERT_TRUE(transaction.BeginTrans());
            EXPECT_EQ(StoredList(folder), Folder(folder).Files());
        };
        for (int round = 0; round < 3; ++round) {
            add(12000);
            commit();
        }
        // After three rounds 36000 files are stored, so both positions lie well inside the stored
        // part and the files behind them move up.
        ASSERT_EQ(Catalog().RemoveFile(files[100]), TQErr::Ok);
        ASSERT_EQ(Catalog().RemoveFile(files[20000]), TQErr::Ok);
        add(50);
        commit();
        add(50);
        // The failed store is not rolled back. The list has to stay marked as waiting, so that the
        // store inside the next commit() writes it in full.
        FailWrites("b4ttqc2", folder);
        EXPECT_EQ(Catalog().StoreDeferredFolders(), CTQSQLite::SqlError);
        Heal("b4ttqc2", folder);
        commit();
        // The last commit() left a new transaction open; this ends it.
        ASSERT_TRUE(transaction.Commit());
    }
    std::vector<uint32_t> expected = files;
    // The higher position goes first: erasing 100 first would shift the file at 20000 to 19999.
    expected.erase(expected.begin() + 20000);
    expected.erase(expected.begin() + 100);
    EXPECT_EQ(Folder(folder).Files(), expected);
    ExpectTablesAsInMemory(Catalog());
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Folder(folder).Files(), expected);
}

// Without an active enclosing transaction, or once the run is over, nothing waits.
TEST_F(CatalogDeferredFoldersTest, AdditionsOutsideARunAreInTheStoredListAtOnce) {
    struct SCase {
        const char* name;
        std::function<uint32_t(uint32_t folder)> add;
    };
    const SCase cases[] = {
        {"no run", [&](uint32_t folder) { return AddFile(folder, "plain.jpg"); }},
        {"a run whose transaction never began",
         [&](uint32_t folder) {
             // BeginTrans is left out, so the deferral finds no active transaction and the list is
             // stored with the file.
             CSQLiteTransaction transaction(m_engine.DB(), false);
             const CTQCatalog::CDeferredFolders deferred(Catalog(), transaction);
             return AddFile(folder, "unbegun.jpg");
         }},
        {"a run that ends before its store",
         [&](uint32_t folder) {
             // Nothing calls the store or Commit here. The run ends first, as the later declared
             // object, so a list written at its end still falls inside the transaction.
             CSQLiteTransaction transaction(m_engine.DB(), true);
             EXPECT_TRUE(transaction.BeginTrans());
             const CTQCatalog::CDeferredFolders deferred(Catalog(), transaction);
             return AddFile(folder, "ended.jpg");
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t folder = AddFolder(QStringLiteral("/photos/%1").arg(c.name));
        const uint32_t first = AddFile(folder, "first.jpg");
        const uint32_t added = c.add(folder);
        // The file added must be in the table once the case returns, behind the one from before
        // it.
        EXPECT_EQ(StoredList(folder), (std::vector<uint32_t>{first, added}));
        ExpectTablesAsInMemory(Catalog());
    }
}

// Files updated and renamed in a run within the second of their folder's stamp leave the
// folder's record as the table holds it: the run's commit writes no folder record. In a
// later second the record is written, once for the run, and reads back as memory holds it.
TEST_F(CatalogDeferredFoldersTest, UpdatesWithinTheSecondOfTheFolderStampWriteNoFolderRecord) {
    const uint32_t folder = AddFolder("/photos/a");
    const std::vector<uint32_t> files{AddFile(folder, "a.jpg"), AddFile(folder, "b.jpg"), AddFile(folder, "c.jpg")};
    uint32_t round = 0;
    // The folder's writes of a run that updates every file and renames one.
    const auto run = [&] {
        // A new number for each run gives the files a CRC and the renamed one a name they did not
        // have before, so no update repeats stored values.
        ++round;
        CFolderWrites writes(*m_engine.DB());
        CSQLiteTransaction transaction(m_engine.DB(), false);
        EXPECT_TRUE(transaction.BeginTrans());
        {
            const CTQCatalog::CDeferredFolders deferred(Catalog(), transaction);
            for (const uint32_t oid : files) {
                CTQCatFile file = File(oid);
                file.Properties().CRC = round;
                EXPECT_EQ(Catalog().UpdateFile(file), TQErr::Ok);
            }
            EXPECT_EQ(Catalog().RenameFile(files[1], QStringLiteral("b%1.jpg").arg(round)), TQErr::Ok);
            EXPECT_EQ(Catalog().StoreDeferredFolders(), TQErr::Ok);
        }
        EXPECT_TRUE(transaction.Commit());
        return writes.Count();
    };
    // The stamp counts whole seconds, so an attempt proves something only if the clock shows the
    // same second before and after it. Otherwise it is repeated, up to five times.
    bool measured = false;
    for (int attempt = 0; attempt < 5 && !measured; ++attempt) {
        const std::time_t second = std::time(nullptr);
        ASSERT_EQ(Catalog().UpdateFolder(Folder(folder)), TQErr::Ok);
        const QByteArray before = TableBytes(folder);
        const int writes = run();
        measured = std::time(nullptr) == second;
        if (measured) {
            EXPECT_EQ(writes, 0);
            EXPECT_EQ(TableBytes(folder), before);
        }
    }
    // Fails if no attempt fitted into one second, instead of passing without having measured
    // anything.
    EXPECT_TRUE(measured);
    const int32_t stamp = Folder(folder).LastUpdate();
    // Waits until the clock has left the second of the stamp, so that the next run has to change
    // it.
    while (std::time(nullptr) == stamp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Three updates and a rename touch the folder, yet its record is written once.
    EXPECT_EQ(run(), 1);
    EXPECT_GT(Folder(folder).LastUpdate(), stamp);
    // Compared with memory as well, since a single write could still have stored an outdated
    // stamp.
    EXPECT_EQ(TableBytes(folder), RecordBytes(Folder(folder)));
    ASSERT_EQ(Reopen(), TQErr::Ok);
    // The counter still holds the number of the last run, which is what the CRC and the new name
    // were made from.
    EXPECT_EQ(File(files[0]).Properties().CRC, round);
    EXPECT_EQ(Catalog().LookupFile(QStringLiteral("b%1.jpg").arg(round), folder), files[1]);
    ExpectTablesAsInMemory(Catalog());
    ExpectConsistent();
}

} // namespace
