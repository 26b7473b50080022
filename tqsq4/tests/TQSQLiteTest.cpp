/*
 * Checks the connection object CTQSQLite: the settings a connection gets, its error texts and SQL
 * functions, its transactions and locks, and its log. One object serves several threads with a
 * separate SQLite connection for each, opened when a thread first runs a statement or calls the
 * non-const GetInstance. Scalar and Count therefore use the connection of whichever thread calls
 * them, and many tests start a short thread just to get a second one. Tests that need another mode
 * simply call Open again on the fixture's path.
 */
#include "KSCharConvert.h"
#include "QDLLogfile.h"
#include "SQLTestSupport.h"
#include "SQLiteTransaction.h"
#include "TQFile.h"
#include "TQSQLFunctions.h"

#include <QFile>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using CConnectionTest = SQLFixture;

namespace {
// The number texts below are those of an en-US user; the locale must be pinned before
// the SQL function makes its locale object.
const bool userLocalePinned = [] {
    // Runs while namespace-scope objects are initialized, so ahead of the tests themselves.
    KSCharConvert::SetUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    return true;
}();
} // namespace

// Encoding, page size and auto-vacuum are stored in the file and have to be chosen before the
// first table exists. Cache size and synchronous belong to the connection and must be set at each
// opening; 0 is the mode the fixture opens with.
TEST_F(CConnectionTest, NewFileHasTheStoragePragmas) {
    EXPECT_EQ(Scalar(u"PRAGMA encoding"_qs), u"UTF-16le"_qs);
    EXPECT_EQ(Scalar(u"PRAGMA page_size"_qs), u"4096"_qs);
    EXPECT_EQ(Scalar(u"PRAGMA auto_vacuum"_qs), u"1"_qs);
    EXPECT_EQ(Scalar(u"PRAGMA cache_size"_qs), u"10000"_qs);
    EXPECT_EQ(Scalar(u"PRAGMA synchronous"_qs), u"0"_qs);
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_FALSE(m_db.IsReadOnly());
    EXPECT_EQ(m_db.GetFileName(), Path());
    EXPECT_EQ(CTQSQLite::GetVersionNumber(), sqlite3_libversion_number());
}

// Each thread opens its own connection: opening one on a database that holds tables must
// not write to it (no header rewrite, no journal, no syncs), whatever the sync mode.
TEST_F(CConnectionTest, OpeningAConnectionOnAnExistingDatabaseWritesNothing) {
    ASSERT_EQ(m_db.Execute(u"CREATE TABLE t (a)"_qs), SQLITE_OK);
    ASSERT_EQ(m_db.Execute(u"INSERT INTO t VALUES (1)"_qs), SQLITE_OK);
    m_db.Close();
    // Reads the raw file, and is called only while the database is closed: on POSIX systems,
    // closing any descriptor of a file drops all locks the process holds on it.
    const auto bytes = [this] {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    // The lambda returns an empty array when the file can't be opened; without this check two
    // failed reads would compare as equal.
    ASSERT_FALSE(before.isEmpty());
    for (const CTQSQLite::ESyncMode mode : {CTQSQLite::SyncFull, CTQSQLite::SyncOff}) {
        ASSERT_EQ(m_db.Open(Path(), mode, false), SQLITE_OK);
        EXPECT_EQ(Scalar(u"SELECT a FROM t"_qs), u"1"_qs);
        QString other;
        std::thread([&] { other = Scalar(u"PRAGMA auto_vacuum"_qs); }).join();
        EXPECT_EQ(other, u"1"_qs);
        m_db.Close();
        EXPECT_EQ(bytes(), before) << int(mode);
    }
}

TEST_F(CConnectionTest, SyncModesMapToThePragma) {
    // The full mode also syncs the folder after the journal is deleted (EXTRA, 3), so a
    // power cut cannot roll back a committed transaction.
    const std::pair<CTQSQLite::ESyncMode, const char16_t*> cases[] = {
        {CTQSQLite::SyncFull, u"3"},
        {CTQSQLite::SyncNormal, u"1"},
        {CTQSQLite::SyncOff, u"0"},
        {static_cast<CTQSQLite::ESyncMode>(7), u"3"},
    };
    for (const auto& [mode, expected] : cases) {
        // There is no Close between the rounds: Open on an open object must replace the connection
        // and its mode. The value 7 is no member of the enumeration and falls back to the
        // strictest mode.
        ASSERT_EQ(m_db.Open(Path(), mode, false), SQLITE_OK);
        EXPECT_EQ(Scalar(u"PRAGMA synchronous"_qs), QString::fromUtf16(expected)) << int(mode);
        // A connection opened later on another thread gets the same mode.
        QString other;
        std::thread([&] { other = Scalar(u"PRAGMA synchronous"_qs); }).join();
        EXPECT_EQ(other, QString::fromUtf16(expected)) << int(mode);
    }
}

TEST_F(CConnectionTest, OpenCreatesAMissingFileAndCreateReplacesAnExistingOne) {
    ASSERT_EQ(m_db.Execute(u"CREATE TABLE t (a)"_qs), SQLITE_OK);
    // Create on the path of the open database must leave an empty schema, so the table made in the
    // line before is gone.
    ASSERT_EQ(m_db.Create(Path(), CTQSQLite::SyncOff), SQLITE_OK);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM sqlite_master"_qs), u"0"_qs);

    const QString missing = Path(u"missing.tqd"_qs);
    ASSERT_EQ(m_db.Open(missing, CTQSQLite::SyncFull, false), SQLITE_OK);
    EXPECT_EQ(m_db.Execute(u"CREATE TABLE t (a)"_qs), SQLITE_OK);
    EXPECT_TRUE(QFile::exists(missing));
    EXPECT_GT(m_db.GetFileSize(), 0);
}

TEST_F(CConnectionTest, ExecuteReportsErrorsWithTheEngineNameReplaced) {
    // Empty SQL counts as success and not as misuse.
    EXPECT_EQ(m_db.Execute(QString()), SQLITE_OK);
    EXPECT_EQ(m_db.Execute(u"SELEKT 1"_qs), SQLITE_ERROR);
    EXPECT_EQ(m_db.GetLastErrorCode(), SQLITE_ERROR);
    EXPECT_TRUE(m_db.GetLastErrorMsg().contains(u"syntax error"_qs));

    // A lambda without captures converts to the plain function pointer SQLite expects. Its message
    // names the engine twice, to show that each occurrence is replaced and not just the first.
    const auto fail = [](sqlite3_context* c, int, sqlite3_value**) {
        sqlite3_result_error(c, "SQLite refused: SQLite is busy elsewhere", -1);
    };
    // A function is registered for one connection only, here that of the test's thread.
    sqlite3_create_function(m_db.GetInstance(), "fail", 0, SQLITE_UTF8, nullptr, fail, nullptr,
                            nullptr);
    EXPECT_EQ(m_db.Execute(u"SELECT fail()"_qs), SQLITE_ERROR);
    EXPECT_EQ(m_db.GetLastErrorMsg(), u"SDB refused: SDB is busy elsewhere"_qs);

    CTQSQLite::CStatement statement(&m_db);
    // Prepare only compiles the call, so the error appears in Execute. This covers the second way
    // to an error text, through a statement instead of the connection's own Execute.
    ASSERT_EQ(statement.Prepare(u"SELECT fail()"_qs), SQLITE_OK);
    EXPECT_EQ(statement.Execute(), SQLITE_ERROR);
    EXPECT_FALSE(m_db.GetLastErrorMsg().contains(u"SQLite"_qs));
}

TEST(CTQSQLite, MapTQERRAndEscapeStr) {
    // 0 and 100 are SQLITE_OK and SQLITE_ROW and share one result, while 101, SQLITE_DONE, is
    // mapped like an error such as 5, SQLITE_BUSY.
    EXPECT_EQ(CTQSQLite::MapTQERR(0), 10001u);
    EXPECT_EQ(CTQSQLite::MapTQERR(100), 10001u);
    EXPECT_EQ(CTQSQLite::MapTQERR(101), 17201u);
    EXPECT_EQ(CTQSQLite::MapTQERR(5), 17201u);
    // A full disk, and an I/O error with and without its extended code.
    EXPECT_EQ(CTQSQLite::MapTQERR(13), 10005u);
    // The extended code is 10 + 3 * 256 = 778; it must give the same result as the plain 10, so
    // the upper bits may not decide the mapping.
    EXPECT_EQ(CTQSQLite::MapTQERR(10), 17201u);
    EXPECT_EQ(CTQSQLite::MapTQERR(10 | (3 << 8)), 17201u);

    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"O'Brien", u"O''Brien"}, {u"plain", u"plain"}, {u"", u""}, {u"''", u"''''"}};
    // Each quote is doubled and no outer quotes are added, so two quotes become four. The three
    // string types must agree.
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(CTQSQLite::EscapeStr(QString::fromUtf16(in)), QString::fromUtf16(out));
        EXPECT_EQ(CTQSQLite::EscapeStr(std::u16string(in)), std::u16string(out));
        EXPECT_EQ(CTQSQLite::EscapeStr(QString::fromUtf16(in).toStdString()),
                  QString::fromUtf16(out).toStdString());
    }
}

// SQLite turns "X REGEXP Y" into regexp(Y, X), so the pattern is the first argument, as the third
// case shows. An invalid pattern such as '(b' gives 0 and does not make the statement fail.
TEST_F(CConnectionTest, RegexpFunctionMatchesAnywhereAndTreatsNullAsNoMatch) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"SELECT 'xbx' REGEXP 'b'", u"1"},
        {u"SELECT 'xyz' REGEXP 'b'", u"0"},
        {u"SELECT regexp('^x', 'xbx')", u"1"},
        {u"SELECT NULL REGEXP 'b'", u"0"},
        {u"SELECT 'xbx' REGEXP NULL", u"0"},
        {u"SELECT 'xbx' REGEXP '(b'", u"0"},
        {u"SELECT 'caf\u00e9' REGEXP '\u00e9$'", u"1"},
    };
    for (const auto& [sql, expected] : cases) {
        EXPECT_EQ(Scalar(QString::fromUtf16(sql)), QString::fromUtf16(expected))
            << QString::fromUtf16(sql).toStdString();
    }
    ASSERT_EQ(m_db.Execute(u"CREATE TABLE t (name TEXT)"_qs), SQLITE_OK);
    ASSERT_EQ(m_db.Execute(u"INSERT INTO t VALUES ('a.jpg'),('b.png'),('c.JPG'),(NULL)"_qs), 0);
    // Two rows are counted, a.jpg and c.JPG, so matching ignores case. The NULL row yields 0 and
    // drops out.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM t WHERE name REGEXP '\\.jpg$'"_qs), u"2"_qs);
}

// A missing side of the slash is ignored, so "/5" and "5/" are both 5, and text after a leading
// number is dropped, so "7x" is 7. A zero denominator gives 1e8, and so does 0.000000001, where
// plain division would give 1e9.
TEST(CTQSQLFunctions, XMPNumbersAndRationals) {
    const std::pair<const char16_t*, double> cases[] = {
        {u"1/4", 0.25},  {u" 3 ", 3.0},     {u"1/0", 1e8},      {u"1/-2", -0.5},
        {u"/5", 5.0},    {u"5/", 5.0},      {u"/", 0.0},        {u"abc", 0.0},
        {u"", 0.0},      {u"2.5e2", 250.0}, {u" 3 / 4 ", 0.75}, {u"1/0.000000001", 1e8},
        {u"-6/3", -2.0}, {u"7x", 7.0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_DOUBLE_EQ(CTQSQLFunctions::ParseXMPNumber(QString::fromUtf16(text)), value)
            << QString::fromUtf16(text).toStdString();
    }
}

TEST_F(CConnectionTest, ConvertNumberGivesTheUsersNumberText) {
    ASSERT_TRUE(userLocalePinned);
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"'1/4'", u"0.25"},  {u"' 3 '", u"3.00"},   {u"'1/0'", u"100,000,000.00"},
        {u"'/5'", u"5.00"},   {u"'5/'", u"5.00"},    {u"'/'", u"0.00"},
        {u"'abc'", u"0.00"},  {u"'1/-2'", u"-0.50"}, {u"'1234.5'", u"1,234.50"},
        {u"NULL", u"<null>"},
    };
    for (const auto& [argument, expected] : cases) {
        // The arguments carry their own SQL quotes, so NULL can be passed bare. The texts have two
        // decimals and grouped thousands: '1/0' becomes 1e8 and is shown as 100,000,000.00.
        EXPECT_EQ(Scalar(u"SELECT xmp_convert_number(%1)"_qs.arg(QString::fromUtf16(argument))),
                  QString::fromUtf16(expected))
            << QString::fromUtf16(argument).toStdString();
    }
}

TEST_F(CConnectionTest, CloseRollsBackAnOpenTransactionAndRunsTheRollbackProcedure) {
    ASSERT_EQ(m_db.Execute(u"CREATE TABLE t (a)"_qs), SQLITE_OK);
    int rollbacks = 0;
    // The second argument is handed back to the procedure as its pointer, which lets a lambda
    // without captures count in a local variable.
    m_db.SetRollbackProc([](void* p) { ++*static_cast<int*>(p); }, &rollbacks);
    {
        CSQLiteTransaction guard(&m_db, true);
        ASSERT_TRUE(guard.BeginTrans());
        ASSERT_EQ(m_db.Execute(u"INSERT INTO t VALUES (1)"_qs), SQLITE_OK);
        // Close runs while the guard still believes in its transaction; the guard's destructor
        // then meets a closed connection. A count of exactly 1 afterwards shows that it doesn't
        // run the procedure a second time.
        EXPECT_EQ(m_db.Close(), SQLITE_OK);
        EXPECT_FALSE(m_db.IsOpen());
    }
    EXPECT_EQ(rollbacks, 1);
    EXPECT_EQ(m_db.Close(), SQLITE_OK);
    ASSERT_EQ(m_db.Open(Path(), CTQSQLite::SyncOff, false), SQLITE_OK);
    // The table was committed before the transaction and is still there, while the inserted row is
    // gone from the file.
    EXPECT_EQ(Count(u"t"_qs), 0);
}

TEST_F(CConnectionTest, ClosedObjectAndThreadsWithoutConnection) {
    std::thread([&] {
        // Asking for the last error must not open a connection as a side effect; the const
        // GetInstance, which only looks, still finds none afterwards.
        EXPECT_EQ(m_db.GetLastErrorCode(), 0);
        EXPECT_TRUE(m_db.GetLastErrorMsg().isEmpty());
        EXPECT_EQ(static_cast<const CTQSQLite&>(m_db).GetInstance(), nullptr);
    }).join();
    m_db.Close();
    EXPECT_EQ(m_db.Close(), SQLITE_OK);
    EXPECT_EQ(m_db.GetInstance(), nullptr);
    // A closed object refuses to run SQL. This differs from a new thread on an open object, where
    // Execute opens the missing connection.
    EXPECT_EQ(m_db.Execute(u"SELECT 1"_qs), SQLITE_MISUSE);
    EXPECT_TRUE(m_db.GetFileName().isEmpty());
}

TEST_F(CConnectionTest, SecondThreadOpensItsOwnConnectionWithTheSameSettings) {
    sqlite3* mine = m_db.GetInstance();
    std::thread([&] {
        EXPECT_EQ(static_cast<const CTQSQLite&>(m_db).GetInstance(), nullptr);
        EXPECT_EQ(m_db.Execute(u"CREATE TABLE t (a)"_qs), SQLITE_OK);
        sqlite3* theirs = m_db.GetInstance();
        EXPECT_NE(theirs, nullptr);
        EXPECT_NE(theirs, mine);
        // Cache size and SQL functions belong to a connection and are not stored in the file, so
        // both must have been set up again for this thread.
        EXPECT_EQ(Scalar(u"PRAGMA cache_size"_qs), u"10000"_qs);
        EXPECT_EQ(Scalar(u"SELECT 'xbx' REGEXP 'b'"_qs), u"1"_qs);
    }).join();
    EXPECT_EQ(m_db.GetInstance(), mine);
    // The table was created through the other connection but is visible here, as both work on one
    // file.
    EXPECT_EQ(Count(u"t"_qs), 0);
}

TEST_F(CConnectionTest, ProgressHandlerInterruptsAndIsStored) {
    CTQSQLite::SPHData data;
    // A result other than 0 tells SQLite to abort the running statement. The handler is called
    // after about 10 virtual machine steps, which the query over 100000 numbers below is sure to
    // reach.
    data.callback = [](void*) { return 1; };
    data.instructions = 10;
    m_db.SetProgressHandler(&data);
    CTQSQLite::SPHData stored;
    m_db.GetProgressHandler(stored);
    EXPECT_EQ(stored.instructions, 10);
    EXPECT_EQ(m_db.TriggerProcessHandler(), 1);
    EXPECT_EQ(m_db.Execute(u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                           "WHERE x<100000) SELECT COUNT(*) FROM c"_qs),
              SQLITE_INTERRUPT);
    // Null removes the handler and restores the defaults, no callback and 100 instructions. The
    // last statement shows that the interrupt does not stick to the connection.
    m_db.SetProgressHandler(nullptr);
    m_db.GetProgressHandler(stored);
    EXPECT_EQ(stored.callback, nullptr);
    EXPECT_EQ(stored.instructions, 100);
    EXPECT_EQ(m_db.TriggerProcessHandler(), 0);
    EXPECT_EQ(m_db.Execute(u"SELECT 1"_qs), SQLITE_OK);
}

TEST_F(CConnectionTest, ReadOnlyFileOpensReadOnly) {
    ASSERT_EQ(m_db.Execute(u"CREATE TABLE t (a)"_qs), SQLITE_OK);
    m_db.Close();
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);
    // Writing is requested here, but the file's mode forbids it, so Open succeeds with a read-only
    // connection instead of failing. The thread below checks that a connection opened later is
    // read-only as well.
    ASSERT_EQ(m_db.Open(Path(), CTQSQLite::SyncFull, false), SQLITE_OK);
    EXPECT_TRUE(m_db.IsReadOnly());
    EXPECT_EQ(Count(u"t"_qs), 0);
    EXPECT_EQ(m_db.Execute(u"INSERT INTO t VALUES (1)"_qs), SQLITE_READONLY);
    std::thread([&] {
        EXPECT_EQ(m_db.Execute(u"INSERT INTO t VALUES (1)"_qs), SQLITE_READONLY);
    }).join();
    m_db.Close();
    ::chmod(QFile::encodeName(Path()).constData(), 0644);

    // The file is writable again at this point, so it is the third argument alone that makes the
    // connection read-only.
    ASSERT_EQ(m_db.Open(Path(), CTQSQLite::SyncFull, true), SQLITE_OK);
    EXPECT_TRUE(m_db.IsReadOnly());
    EXPECT_EQ(m_db.Execute(u"INSERT INTO t VALUES (1)"_qs), SQLITE_READONLY);
}

// Another process must still see this process's write lock after a further thread
// opened its connection: opening the file must not drop the locks SQLite holds.
TEST_F(CConnectionTest, OpeningFurtherConnectionsKeepsTheWriteLock) {
    ASSERT_EQ(m_db.Execute(u"CREATE TABLE t (a)"_qs), SQLITE_OK);
    CSQLiteTransaction guard(&m_db, false);
    ASSERT_TRUE(guard.BeginTrans());
    // A write inside the transaction takes SQLite's write lock, however the transaction was begun.
    // The thread then opens one more connection within this process.
    ASSERT_EQ(m_db.Execute(u"INSERT INTO t VALUES (1)"_qs), SQLITE_OK);
    std::thread([&] { EXPECT_NE(m_db.GetInstance(), nullptr); }).join();

    const QByteArray path = QFile::encodeName(Path());
    // A separate process is needed because POSIX file locks belong to a process and never conflict
    // within it. A forked child does not inherit them, so it sees the lock as a stranger would.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens a connection of its own, since SQLite connections must not be carried
        // across a fork. It leaves through _exit, so the guard and the fixture are not destroyed a
        // second time in the child.
        sqlite3* other = nullptr;
        sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE asks for the write lock at once, and without a busy timeout it gives up
        // immediately. The result travels as the exit status, where SQLITE_BUSY, 5, fits into the
        // eight bits available.
        const int rc = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        ::_exit(rc);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), SQLITE_BUSY);
}

TEST_F(CConnectionTest, LogsOpeningAndErrorsWithTheirSourcePosition) {
    CQDLLogfile log;
    const QString logPath = Path(u"sql.log"_qs);
    ASSERT_TRUE(log.Open(logPath, 2));
    m_db.SetLogFile(&log);
    ASSERT_EQ(m_db.Open(Path(), CTQSQLite::SyncFull, false), SQLITE_OK);
    EXPECT_EQ(m_db.Execute(u"SELEKT 1"_qs), SQLITE_ERROR);
    // The log is a local object and dies before the fixture takes down m_db, so it is detached
    // first. Closing it before the read makes sure the lines have reached the file.
    m_db.SetLogFile(nullptr);
    log.Close();
    QString text;
    ASSERT_TRUE(CTQFile::ReadTextFile(logPath, text));
    // Only the presence of each text is checked, not the order. The size reads 0.00 MB because a
    // new file has just a few kilobytes, and the last entry is the beginning of a source position.
    for (const QString& line :
         {u"Opening Database START"_qs, u"InnerOpen Database START"_qs,
          u"  File opened in writable mode"_qs, u"    Database file has 0.00 MB"_qs,
          u"InnerOpen Database END"_qs, u"syntax error"_qs, u"'TQSQLite("_qs}) {
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
}
