/*
 * Tests compiled statements, the guard that resets them and the transaction guard on a real SQLite
 * file, with the rows going mainly into the fixture's table t. Transaction guards nest by a level
 * count: the first BeginTrans sends BEGIN, deeper ones join it, and the outermost end sends
 * COMMIT, or ROLLBACK if an inner guard gave up. The tests therefore watch the level, a rollback
 * callback and a trace of the SQL that reached the engine. A thread has its own connection and its
 * own level, which the tests with a second thread check.
 */
#include "SQLTestSupport.h"
#include "SQLiteTransaction.h"
#include "StatementReset.h"

#include <atomic>
#include <chrono>
#include <thread>

class CStatementTest : public SQLFixture {
protected:
    void SetUp() override {
        SQLFixture::SetUp();
        // The columns a, b and c have no declared type, so SQLite keeps a value in the type it was
        // bound with; a TEXT column, for one, would turn numbers into text.
        ASSERT_EQ(m_db.Execute(u"CREATE TABLE t (id INTEGER PRIMARY KEY, a, b, c)"_qs), 0);
    }
};

TEST_F(CStatementTest, InvalidTextLeavesNoCompiledStatement) {
    // A failed Prepare leaves an object that can still be called: the text is kept, running it
    // gives SQLITE_MISUSE, columns read as zero or null, and Reset and Finalize find nothing to do
    // and succeed.
    CTQSQLite::CStatement statement(&m_db);
    EXPECT_NE(statement.Prepare(u"SELECT FROM nowhere"_qs), SQLITE_OK);
    EXPECT_EQ(statement.SQL(), u"SELECT FROM nowhere"_qs);
    EXPECT_EQ(statement.Step(), SQLITE_MISUSE);
    EXPECT_EQ(statement.Execute(), SQLITE_MISUSE);
    EXPECT_EQ(statement.GetInt(0), 0);
    EXPECT_EQ(statement.GetDouble(0), 0.0);
    EXPECT_TRUE(statement.IsNull(0));
    EXPECT_EQ(statement.GetColumnType(0), SQLITE_NULL);
    EXPECT_EQ(statement.BindInt(1, 1), SQLITE_ERROR);
    EXPECT_EQ(statement.Reset(), SQLITE_OK);
    EXPECT_EQ(statement.Finalize(), SQLITE_OK);

    CTQSQLite::CStatement unbound;
    EXPECT_EQ(unbound.Execute(), SQLITE_MISUSE);
    unbound.DB() = &m_db;
    EXPECT_EQ(unbound.Prepare(u"SELECT 1"_qs), SQLITE_OK);
    EXPECT_EQ(unbound.Execute(), SQLITE_ROW);
}

TEST_F(CStatementTest, ExecuteYieldsTheFirstRowAndStepTheRest) {
    ASSERT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (1),(2)"_qs), SQLITE_OK);
    CTQSQLite::CStatement statement(&m_db);
    ASSERT_EQ(statement.Prepare(u"SELECT a FROM t ORDER BY a"_qs), SQLITE_OK);
    // Execute starts the query from the beginning, so the second round sees 1 and then 2 again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(statement.Execute(), SQLITE_ROW);
        EXPECT_EQ(statement.GetInt(0), 1);
        EXPECT_EQ(statement.Step(), SQLITE_ROW);
        EXPECT_EQ(statement.GetInt(0), 2);
        EXPECT_EQ(statement.Step(), SQLITE_DONE);
    }
    CTQSQLite::CStatement insert(&m_db);
    ASSERT_EQ(insert.Prepare(u"INSERT INTO t (a) VALUES (3)"_qs), SQLITE_OK);
    // A statement that yields no row ends Execute with SQLITE_OK, whereas Step above reports the
    // end as SQLITE_DONE.
    EXPECT_EQ(insert.Execute(), SQLITE_OK);
    EXPECT_EQ(m_db.GetLastInsertedRowID(), 3);
}

TEST_F(CStatementTest, BindsAndReadsEveryType) {
    CTQSQLite::CStatement insert(&m_db);
    ASSERT_EQ(insert.Prepare(u"INSERT INTO t (id, a, b, c) VALUES (?1, ?2, ?3, ?4)"_qs), 0);
    const unsigned char bytes[] = {0, 1, 2, 0xFF};
    EXPECT_EQ(insert.BindInt(1, 1), SQLITE_OK);
    EXPECT_EQ(insert.BindInt(2, INT64_C(-1234567890123)), SQLITE_OK);
    EXPECT_EQ(insert.BindDouble(3, 2.5), SQLITE_OK);
    EXPECT_EQ(insert.BindBytes(4, bytes, sizeof bytes), SQLITE_OK);
    ASSERT_EQ(insert.Execute(), SQLITE_OK);

    // SQLite refuses new bindings on a statement that was stepped and not yet reset, so Reset
    // comes before the next values.
    insert.Reset();
    EXPECT_EQ(insert.BindInt(1, 2), SQLITE_OK);
    EXPECT_EQ(insert.BindString(2, std::string("caf\xC3\xA9")), SQLITE_OK);
    EXPECT_EQ(insert.BindString(3, std::u16string(u"\u00e9t\u00e9")), SQLITE_OK);
    EXPECT_EQ(insert.BindString(4, u"Gr\u00fc\u00dfe \U0001F600"_qs), SQLITE_OK);
    ASSERT_EQ(insert.Execute(), SQLITE_OK);

    insert.Reset();
    EXPECT_EQ(insert.BindInt(1, 3), SQLITE_OK);
    // Two ways to store NULL: a null text pointer, and a byte count of zero even though the
    // pointer is valid. Both are checked with IsNull at the end of the test.
    EXPECT_EQ(insert.BindString(2, static_cast<const char16_t*>(nullptr)), SQLITE_OK);
    EXPECT_EQ(insert.BindBytes(3, bytes, 0), SQLITE_OK);
    EXPECT_EQ(insert.BindString(4, u"zero-terminated"), SQLITE_OK);
    ASSERT_EQ(insert.Execute(), SQLITE_OK);

    CTQSQLite::CStatement select(&m_db);
    ASSERT_EQ(select.Prepare(u"SELECT a, b, c FROM t WHERE id = ?1"_qs), SQLITE_OK);
    CStatementReset reset(&select);
    select.BindInt(1, 1);
    ASSERT_EQ(select.Execute(), SQLITE_ROW);
    // Result columns count from 0 and parameters from 1: a, bound as parameter 2, is column 0
    // here.
    EXPECT_EQ(select.GetInt(0), INT64_C(-1234567890123));
    EXPECT_EQ(select.GetColumnType(1), SQLITE_FLOAT);
    EXPECT_EQ(select.GetDouble(1), 2.5);
    uint32_t size = 0;
    const void* data = select.GetBytes(2, size);
    ASSERT_EQ(size, sizeof bytes);
    EXPECT_EQ(std::memcmp(data, bytes, size), 0);

    select.Reset();
    select.BindInt(1, 2);
    ASSERT_EQ(select.Execute(), SQLITE_ROW);
    std::string utf8;
    select.GetString(0, utf8);
    EXPECT_EQ(utf8, "caf\xC3\xA9");
    std::u16string wide;
    select.GetString(1, wide);
    EXPECT_EQ(wide, u"\u00e9t\u00e9");
    EXPECT_EQ(select.GetString(2), u"Gr\u00fc\u00dfe \U0001F600"_qs);

    select.Reset();
    select.BindInt(1, 3);
    ASSERT_EQ(select.Execute(), SQLITE_ROW);
    EXPECT_TRUE(select.IsNull(0));
    EXPECT_TRUE(select.IsNull(1));
    EXPECT_TRUE(select.GetString(0).isEmpty());
    // utf8 still holds the text of row 2, so this shows that reading NULL empties the string
    // passed in.
    select.GetString(0, utf8);
    EXPECT_TRUE(utf8.empty());
    EXPECT_EQ(select.GetString(2), u"zero-terminated"_qs);
}

TEST_F(CStatementTest, NumbersNeedNotBeUsedInOrderOrAtAll) {
    CTQSQLite::CStatement statement(&m_db);
    // SQLite provides parameters up to the highest number in the text, here 3, so number 1 can be
    // bound although the text does not use it, and its 99 goes nowhere. Column a takes 20 from ?2
    // and b takes 30 from ?3.
    ASSERT_EQ(statement.Prepare(u"INSERT INTO t (b, a) VALUES (?3, ?2)"_qs), SQLITE_OK);
    EXPECT_EQ(statement.BindInt(1, 99), SQLITE_OK);
    EXPECT_EQ(statement.BindInt(2, 20), SQLITE_OK);
    EXPECT_EQ(statement.BindInt(3, 30), SQLITE_OK);
    EXPECT_EQ(statement.Execute(), SQLITE_OK);
    EXPECT_EQ(Scalar(u"SELECT a || ',' || b FROM t"_qs), u"20,30"_qs);
}

TEST_F(CStatementTest, StatementReset) {
    ASSERT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (1),(2)"_qs), SQLITE_OK);
    CTQSQLite::CStatement statement(&m_db);
    ASSERT_EQ(statement.Prepare(u"SELECT a FROM t"_qs), SQLITE_OK);
    {
        CStatementReset reset(&statement);
        // Stopping at a row leaves the statement running and its read open. The guard's destructor
        // resets it at the end of the block, which the second busy check confirms.
        ASSERT_EQ(statement.Execute(), SQLITE_ROW);
        EXPECT_TRUE(sqlite3_stmt_busy(statement.Stmt()));
    }
    EXPECT_FALSE(sqlite3_stmt_busy(statement.Stmt()));
    CStatementReset none(nullptr);
}

// A statement stepped through its handle must be reset like one stepped by Step, or it
// keeps its read lock after the scope that resets it.
TEST_F(CStatementTest, ResetReachesAStatementSteppedThroughItsHandle) {
    ASSERT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (1),(2)"_qs), SQLITE_OK);
    CTQSQLite::CStatement statement(&m_db);
    ASSERT_EQ(statement.Prepare(u"SELECT a FROM t"_qs), SQLITE_OK);
    sqlite3_stmt* handle = statement;
    {
        CStatementReset reset(&statement);
        ASSERT_EQ(sqlite3_step(handle), SQLITE_ROW);
    }
    EXPECT_FALSE(sqlite3_stmt_busy(handle));
}

TEST_F(CStatementTest, NestedGuardsReachTheEngineOnce) {
    StatementTrace trace(m_db.GetInstance());
    {
        CSQLiteTransaction outer(&m_db, false);
        ASSERT_TRUE(outer.BeginTrans());
        // A guard begins once; this refused call must not raise the level, or it would be 3
        // instead of 2 further down.
        EXPECT_FALSE(outer.BeginTrans());
        {
            CSQLiteTransaction inner(&m_db, false);
            ASSERT_TRUE(inner.BeginTrans());
            EXPECT_EQ(m_db.GetTransactionLevel(), 2);
            EXPECT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (1)"_qs), SQLITE_OK);
            // The inner commit lowers the level from 2 to 1 and sends nothing; the engine's COMMIT
            // comes with the outer one.
            EXPECT_TRUE(inner.Commit());
            EXPECT_FALSE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(trace.CountStartingWith(u"BEGIN"_qs), 1);
    EXPECT_EQ(trace.CountStartingWith(u"COMMIT"_qs), 1);
    EXPECT_EQ(trace.CountStartingWith(u"ROLLBACK"_qs), 0);
    EXPECT_EQ(Count(u"t"_qs), 1);
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);
}

TEST_F(CStatementTest, InnerRollbackMakesTheOuterEndRollBackOnce) {
    int rollbacks = 0;
    m_db.SetRollbackProc([](void* p) { ++*static_cast<int*>(p); }, &rollbacks);
    StatementTrace trace(m_db.GetInstance());
    {
        CSQLiteTransaction outer(&m_db, true);
        ASSERT_TRUE(outer.BeginTrans());
        EXPECT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (1)"_qs), SQLITE_OK);
        {
            // inner is built with false and does not commit, so its destructor asks for a
            // rollback. The engine's ROLLBACK waits until outer ends, since sending it here would
            // leave outer to write outside a transaction.
            CSQLiteTransaction inner(&m_db, false);
            ASSERT_TRUE(inner.BeginTrans());
        }
        EXPECT_EQ(rollbacks, 0);
        EXPECT_EQ(trace.CountStartingWith(u"ROLLBACK"_qs), 0);
        // The work this commit was asked to keep is undone: reported, not success.
        EXPECT_FALSE(outer.Commit());
        EXPECT_EQ(outer.Result(), SQLITE_ABORT);
    }
    EXPECT_EQ(trace.CountStartingWith(u"COMMIT"_qs), 0);
    EXPECT_EQ(trace.CountStartingWith(u"ROLLBACK"_qs), 1);
    EXPECT_EQ(rollbacks, 1);
    EXPECT_EQ(Count(u"t"_qs), 0);
}

// A COMMIT that SQLite refuses (here a deferred foreign key) must not be reported as
// success, nor leave the transaction open for the next guard to join unseen.
TEST_F(CStatementTest, FailedCommitIsReportedAndRolledBack) {
    int rollbacks = 0;
    m_db.SetRollbackProc([](void* p) { ++*static_cast<int*>(p); }, &rollbacks);
    ASSERT_EQ(m_db.Execute(u"PRAGMA foreign_keys = ON"_qs), SQLITE_OK);
    ASSERT_EQ(m_db.Execute(u"CREATE TABLE parent (id INTEGER PRIMARY KEY);"
                           u"CREATE TABLE child (p INTEGER REFERENCES parent (id) "
                           u"DEFERRABLE INITIALLY DEFERRED)"_qs),
              SQLITE_OK);
    {
        CSQLiteTransaction guard(&m_db, false);
        ASSERT_TRUE(guard.BeginTrans());
        // There is no parent 42, but a deferred key is checked at COMMIT, so the insert itself
        // succeeds.
        ASSERT_EQ(m_db.Execute(u"INSERT INTO child (p) VALUES (42)"_qs), SQLITE_OK);
        EXPECT_FALSE(guard.Commit());
        // The low byte is the primary code: a foreign key failure has the extended code 787, and
        // 787 & 0xFF is 19, SQLITE_CONSTRAINT.
        EXPECT_EQ(guard.Result() & 0xFF, SQLITE_CONSTRAINT);
    }
    EXPECT_EQ(rollbacks, 1);
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);
    EXPECT_EQ(Count(u"child"_qs), 0);

    StatementTrace trace(m_db.GetInstance());
    CSQLiteTransaction next(&m_db, false);
    ASSERT_TRUE(next.BeginTrans());
    ASSERT_EQ(m_db.Execute(u"INSERT INTO parent (id) VALUES (1)"_qs), SQLITE_OK);
    EXPECT_TRUE(next.Commit());
    // A BEGIN in the trace shows that next opened a transaction of its own and did not join a
    // leftover one.
    EXPECT_EQ(trace.CountStartingWith(u"BEGIN"_qs), 1);
    EXPECT_EQ(Count(u"parent"_qs), 1);
}

// SQLite itself ends a transaction when a write is interrupted or a commit hook refuses
// the COMMIT. The guards' count must end with it: a later guard that only joined would
// write outside any transaction, and its rollback would undo nothing.
TEST_F(CStatementTest, TransactionEndedBySQLiteIsNotJoinedLater) {
    int rollbacks = 0;
    m_db.SetRollbackProc([](void* p) { ++*static_cast<int*>(p); }, &rollbacks);
    {
        CSQLiteTransaction guard(&m_db, false);
        ASSERT_TRUE(guard.BeginTrans());
        ASSERT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (1)"_qs), SQLITE_OK);
        // A nonzero result from the progress handler makes SQLite interrupt the running statement,
        // and an interrupted INSERT inside a transaction rolls back the whole transaction.
        const CTQSQLite::SPHData stop{[](void*) { return 1; }, nullptr, 1};
        m_db.SetProgressHandler(&stop);
        EXPECT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (2)"_qs), SQLITE_INTERRUPT);
        // stop ends with this block, and the handler would interrupt later statements too, so it
        // is taken off before anything else runs.
        m_db.SetProgressHandler(nullptr);
        // SQLite has already rolled back by now, yet Rollback succeeds, the level returns to 0 and
        // the callback runs once.
        EXPECT_TRUE(guard.Rollback());
    }
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);
    EXPECT_EQ(rollbacks, 1);

    // A commit hook that returns nonzero makes SQLite turn the COMMIT into a rollback.
    sqlite3_commit_hook(
        m_db.GetInstance(), [](void*) { return 1; }, nullptr);
    {
        CSQLiteTransaction guard(&m_db, false);
        ASSERT_TRUE(guard.BeginTrans());
        ASSERT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (3)"_qs), SQLITE_OK);
        EXPECT_FALSE(guard.Commit());
    }
    sqlite3_commit_hook(m_db.GetInstance(), nullptr, nullptr);
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);
    EXPECT_EQ(rollbacks, 2);

    {
        // next is left uncommitted. If it had joined a stale level instead of sending BEGIN, row 4
        // would stay and the count below would be 1.
        CSQLiteTransaction next(&m_db, false);
        ASSERT_TRUE(next.BeginTrans());
        ASSERT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (4)"_qs), SQLITE_OK);
    }
    EXPECT_EQ(Count(u"t"_qs), 0);
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);
}

TEST_F(CStatementTest, GuardDestructorCommitsOrRollsBackAsConstructed) {
    // The order matters: the pass with false leaves the table empty, so the pass with true can
    // expect exactly one row.
    for (const bool commit : {false, true}) {
        {
            CSQLiteTransaction guard(&m_db, commit);
            ASSERT_TRUE(guard.BeginTrans());
            ASSERT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES (1)"_qs), SQLITE_OK);
        }
        EXPECT_EQ(Count(u"t"_qs), commit ? 1 : 0);
    }
    CSQLiteTransaction never(&m_db, true);
    EXPECT_FALSE(never.Commit());
    EXPECT_FALSE(never.Rollback());
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);
}

// Thread B works while thread A holds a transaction: B waits for A's write lock, is
// not counted into A's transaction, and A's rollback does not undo B's rows.
TEST_F(CStatementTest, TransactionsOfTwoThreadsStaySeparate) {
    int rollbacks = 0;
    m_db.SetRollbackProc([](void* p) { ++*static_cast<int*>(p); }, &rollbacks);
    std::atomic<bool> bBegun = false;
    // -1 is no real level, so an unset value cannot be mistaken for one. Both variables are atomic
    // because the two threads share them.
    std::atomic<int> bLevel = -1;
    {
        CSQLiteTransaction outer(&m_db, true);
        ASSERT_TRUE(outer.BeginTrans());
        ASSERT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES ('A')"_qs), SQLITE_OK);
        std::thread b([&] {
            CSQLiteTransaction guard(&m_db, false);
            bBegun = guard.BeginTrans();
            bLevel = m_db.GetTransactionLevel();
            EXPECT_EQ(m_db.Execute(u"INSERT INTO t (a) VALUES ('B')"_qs), SQLITE_OK);
            EXPECT_TRUE(guard.Commit());
        });
        // B gets time to reach BeginTrans and block there; bBegun becomes true only after that
        // call has returned.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(bBegun);
        EXPECT_EQ(m_db.GetTransactionLevel(), 1);
        {
            CSQLiteTransaction inner(&m_db, false);
            ASSERT_TRUE(inner.BeginTrans());
            EXPECT_TRUE(inner.Rollback());
        }
        // A's work is undone by the inner rollback, and its commit says so.
        EXPECT_FALSE(outer.Commit());
        // The join comes after outer has ended: B waits for A's write lock, so an earlier join
        // would have the two threads waiting for one another.
        b.join();
    }
    EXPECT_TRUE(bBegun);
    EXPECT_EQ(bLevel, 1);
    EXPECT_EQ(rollbacks, 1);
    EXPECT_EQ(Scalar(u"SELECT group_concat(a) FROM t"_qs), u"B"_qs);
}

// A statement prepared on one thread runs on the connection of the thread that calls
// it, inside that thread's transaction.
TEST_F(CStatementTest, StatementRunsOnTheCallingThreadsConnection) {
    CTQSQLite::CStatement insert(&m_db);
    ASSERT_EQ(insert.Prepare(u"INSERT INTO t (a) VALUES (?1)"_qs), SQLITE_OK);
    std::thread([&] {
        {
            CSQLiteTransaction guard(&m_db, false);
            ASSERT_TRUE(guard.BeginTrans());
            insert.BindString(1, u"rolled back"_qs);
            EXPECT_EQ(insert.Execute(), SQLITE_OK);
        }
        insert.Reset();
        insert.BindString(1, u"kept"_qs);
        EXPECT_EQ(insert.Execute(), SQLITE_OK);
        // The rollback gave id 1 back, so the kept row takes it.
        EXPECT_EQ(m_db.GetLastInsertedRowID(), 1);
    }).join();
    EXPECT_EQ(Scalar(u"SELECT group_concat(a) FROM t"_qs), u"kept"_qs);
    // The last row id belongs to a connection, and this thread's connection has inserted nothing.
    EXPECT_EQ(m_db.GetLastInsertedRowID(), 0);
}

TEST_F(CStatementTest, StatementsRecompileAfterTheConnectionIsReopened) {
    CTQSQLite::CStatement count(&m_db);
    ASSERT_EQ(count.Prepare(u"SELECT COUNT(*) FROM t"_qs), SQLITE_OK);
    ASSERT_EQ(count.Execute(), SQLITE_ROW);
    count.Reset();
    // A statement left compiled keeps its connection busy, but stays safe to use.
    EXPECT_EQ(m_db.Close(), SQLITE_BUSY);
    ASSERT_EQ(m_db.Open(Path(), CTQSQLite::SyncOff, false), SQLITE_OK);
    // There is no second Prepare: count compiles its kept text again for the reopened database,
    // where t still exists without rows.
    ASSERT_EQ(count.Execute(), SQLITE_ROW);
    EXPECT_EQ(count.GetInt(0), 0);
}
