// The leaf pages of a table found from its interior pages alone, against SQLite's own page
// statistics, and the walk over damaged files.
#include "SQLTestSupport.h"
#include "SQLiteTablePages.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

class SQLiteTablePagesTest : public SQLFixture {
protected:
    // A table of `rows` records interleaved with a second table of larger ones, so that
    // its pages lie spread over the file.
    void Fill(int rows) {
        ASSERT_EQ(m_db.Execute(u"CREATE TABLE records (oid INTEGER PRIMARY KEY, b BLOB);"
                               u"CREATE TABLE thumbs (oid INTEGER PRIMARY KEY, b BLOB)"_qs),
                  SQLITE_OK);
        ASSERT_EQ(m_db.Execute(u"BEGIN"_qs), SQLITE_OK);
        for (int i = 1; i <= rows; ++i)
            ASSERT_EQ(m_db.Execute(QStringLiteral("INSERT INTO records VALUES (%1, randomblob(300));"
                                                  "INSERT INTO thumbs VALUES (%1, randomblob(3000))")
                                       .arg(i)),
                      SQLITE_OK);
        ASSERT_EQ(m_db.Execute(u"COMMIT"_qs), SQLITE_OK);
    }
    std::vector<uint32_t> Pages(const QString& type) {
        std::vector<uint32_t> pages;
        CTQSQLite::CStatement statement(&m_db);
        EXPECT_EQ(statement.Prepare(u"SELECT pageno FROM dbstat WHERE name='records' AND pagetype=?1 "
                                    u"ORDER BY pageno"_qs),
                  SQLITE_OK);
        statement.BindString(1, type);
        while (statement.Step() == SQLITE_ROW)
            pages.push_back(uint32_t(statement.GetInt(0)));
        return pages;
    }
    uint32_t Root() { return Scalar(u"SELECT rootpage FROM sqlite_master WHERE name='records'"_qs).toUInt(); }
    std::vector<uint32_t> LeavesOf(const QString& path, uint32_t root) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        EXPECT_GE(fd, 0);
        std::vector<uint32_t> leaves = CSQLiteTablePages::Leaves(fd, root);
        ::close(fd);
        return leaves;
    }
};

TEST_F(SQLiteTablePagesTest, FindsEveryLeafOfTheTableInFileOrder) {
    // One row, or ten with about 3000 bytes of blobs, fit a page of 4096 bytes, so the root is
    // itself the leaf; 8000 rows, about 2.4 million bytes, need hundreds of leaves with interior
    // pages above them.
    for (int rows : {1, 10, 8000}) {
        SCOPED_TRACE(rows);
        m_db.Execute(u"DROP TABLE IF EXISTS records; DROP TABLE IF EXISTS thumbs"_qs);
        Fill(rows);
        // The root is looked up after Fill because a table created anew can get another root page.
        const std::vector<uint32_t> leaves = LeavesOf(Path(), Root());
        EXPECT_TRUE(std::is_sorted(leaves.begin(), leaves.end()));
        EXPECT_EQ(leaves, Pages(u"leaf"_qs));
    }
    // The last pass must have built more than one interior page, or the walk would not have been
    // tested across several interior levels.
    EXPECT_GT(Pages(u"internal"_qs).size(), 1u);
}

TEST_F(SQLiteTablePagesTest, ReadsAheadByTableNameAndRefusesOthers) {
    Fill(50);
    EXPECT_TRUE(CSQLiteTablePages::ReadAhead(m_db, u"records"_qs));
    EXPECT_FALSE(CSQLiteTablePages::ReadAhead(m_db, u"nosuchtable"_qs));
    EXPECT_FALSE(CSQLiteTablePages::ReadAhead(Path(u"missing.tqd"_qs), 2));
    QFile text(Path(u"text.tqd"_qs));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // 8192 bytes leave room for a second page of 4096, so it is the content, not the length, that
    // has to give this file away when page 2 is asked for.
    text.write(QByteArray(8192, 'x'));
    text.close();
    EXPECT_FALSE(CSQLiteTablePages::ReadAhead(Path(u"text.tqd"_qs), 2));
}

// Flipped bytes, truncations and wild page numbers in the header and the interior pages:
// every walk ends, and names only pages inside the file, each once.
TEST_F(SQLiteTablePagesTest, DamagedFilesEndTheWalkWithPagesOfTheFile) {
    Fill(3000);
    const uint32_t root = Root();
    const std::vector<uint32_t> interior = Pages(u"internal"_qs);
    // Interior pages are drawn below with a remainder by this size, so it must not be zero.
    ASSERT_FALSE(interior.empty());
    m_db.Close();
    QFile source(Path());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray original = source.readAll();
    const uint32_t pageSize = 4096;
    // The fixed seed gives the same sequence of choices whenever the test runs, which helps to
    // repeat a failure.
    std::mt19937 random(83);
    const QString damagedPath = Path(u"damaged.tqd"_qs);
    for (int run = 0; run < 300; ++run) {
        QByteArray damaged = original;
        const uint32_t page = run % 3 == 0 ? 1 : interior[random() % interior.size()];
        // Pages count from 1, so page 3 starts at byte 8192.
        const size_t base = size_t(page - 1) * pageSize;
        for (int flip = 0; flip < 1 + run % 8; ++flip) {
            // On page 1 the damage stays within the first 120 bytes: the 100-byte database header
            // and the start of the b-tree page that follows it.
            const size_t at = base + random() % (run % 3 == 0 ? 120 : pageSize);
            damaged[qsizetype(at)] = char(run % 5 == 0 ? 0xFF : random());
        }
        // The cut can fall inside a page or leave nothing at all, so intact interior pages may now
        // point behind the end of the file.
        if (run % 7 == 0)
            damaged.truncate(qsizetype(random() % damaged.size()));
        QFile out(damagedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();
        const uint32_t start = run % 11 == 0 ? uint32_t(random()) : root;
        const std::vector<uint32_t> leaves = LeavesOf(damagedPath, start);
        // The division drops a page that was cut short: 10000 bytes make two pages, and page 3
        // must not be named.
        const uint32_t pages = uint32_t(damaged.size() / pageSize);
        EXPECT_TRUE(std::all_of(leaves.begin(), leaves.end(),
                                [&](uint32_t p) { return p >= 1 && p <= pages; }));
        // adjacent_find compares neighbours, so it catches a repeated page where equal numbers
        // stand together, as they do in a sorted list.
        EXPECT_EQ(std::adjacent_find(leaves.begin(), leaves.end()), leaves.end());
    }
}

} // namespace
