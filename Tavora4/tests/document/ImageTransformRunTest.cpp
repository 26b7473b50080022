#include "TavoraDocXMPFixture.h"

#include "TQSQLite.h"
#include "document/ImageTransformRun.h"

#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

class ImageTransformRunTest : public TavoraDocXMPFixture {
protected:
    // What another connection sees of the catalog: only what was committed.
    int CommittedRows() {
        sqlite3* raw = nullptr;
        const QByteArray path = Engine().DB()->GetFileName().toUtf8();
        EXPECT_EQ(sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(other.get(), "SELECT count(*) FROM turned", -1, &statement, nullptr),
                  SQLITE_OK);
        const int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return rows;
    }
};

// A turned file whose times were put back looks unchanged to every later folder check, so
// its renewed record must not wait in the run's transaction for the next files: a crash
// there would keep the old record for good. Files with new times share a commit.
TEST_F(ImageTransformRunTest, FilesKeepingTheirDatesAreCommittedOneByOne) {
    ASSERT_EQ(Engine().DB()->Execute(u"CREATE TABLE turned (oid INTEGER)"_qs), SQLITE_OK);
    for (const bool keepDates : {false, true}) {
        SCOPED_TRACE(keepDates);
        ASSERT_EQ(Engine().DB()->Execute(u"DELETE FROM turned"_qs), SQLITE_OK);
        if (keepDates)
            Settings().Data.EXIFWriteFlags |= 0x2;
        else
            Settings().Data.EXIFWriteFlags &= ~0x2;
        EXPECT_EQ(CImageTransformRun::KeepsFileDates(), keepDates);
        {
            CImageTransformRun run(3, Engine().DB());
            ASSERT_EQ(Engine().DB()->Execute(u"INSERT INTO turned VALUES (1)"_qs), SQLITE_OK);
            run.Done(0);
            EXPECT_EQ(CommittedRows(), keepDates ? 1 : 0);
            ASSERT_EQ(Engine().DB()->Execute(u"INSERT INTO turned VALUES (2)"_qs), SQLITE_OK);
            run.Done(1);
            EXPECT_EQ(CommittedRows(), keepDates ? 2 : 0);
        }
        EXPECT_EQ(CommittedRows(), 2);
    }
}

} // namespace
