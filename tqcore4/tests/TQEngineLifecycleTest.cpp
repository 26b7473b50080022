// The engine's lifecycle as its log and its stored records show it, the statistics and
// the free-space check.
#include "EngineTestDatabase.h"
#include "QStringPrinter.h"
#include "TQCoreResultCodes.h"
#include "TQPropDB.h"
#include "TQTable.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class EngineLifecycleTest : public EngineDatabaseTest {};

TEST_F(EngineLifecycleTest, CloseOfAClosedEngineLogsOnlyItsTwoLines) {
    // The log already holds lines from the set-up, so only the text behind this point is looked
    // at.
    const qsizetype before = LogText().size();
    EXPECT_EQ(m_engine.Close(), TQErr::Ok);
    const QString added = LogText().mid(before);
    EXPECT_TRUE(added.contains("+ TQEngine::Close"));
    EXPECT_TRUE(added.contains("Done"));
    EXPECT_EQ(added.count("\r\n"), 2) << added.toStdString();
}

TEST_F(EngineLifecycleTest, CreateOverAnOldDatabaseLogsTheDeletion) {
    EXPECT_EQ(m_engine.Create(m_info), TQErr::Ok);
    EXPECT_TRUE(LogText().contains("Delete existing database file '" + m_info.Path + "'"));
}

TEST_F(EngineLifecycleTest, UnchangedEngineFlushWritesNoHeader) {
    ASSERT_EQ(Open(), TQErr::Ok);
    ASSERT_FALSE(m_engine.IsModified());
    // The trigger refuses any insert into the header's table. Flush and Close can then only return
    // Ok if neither tries to insert a header while nothing is modified.
    ASSERT_EQ(m_engine.DB()->Execute("CREATE TRIGGER refuse BEFORE INSERT ON b4ttqd1 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    EXPECT_EQ(m_engine.Flush(), TQErr::Ok);
    EXPECT_EQ(m_engine.Close(), TQErr::Ok);
}

TEST_F(EngineLifecycleTest, ThumbnailSettingsWithoutWidthAreRepairedInTheStore) {
    QByteArray thumbs = Blob(u"b4ttqd5", 1);
    // Clears the four bytes at offset 4, the width. Open has to notice the zero and Close has to
    // leave the repaired record in the table, where five neighbouring fields are then compared
    // with their expected values.
    thumbs.replace(4, 4, QByteArray(4, '\0'));
    PutBytes(u"b4ttqd5", 1, thumbs);
    ASSERT_EQ(Open(), TQErr::Ok);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    const QByteArray repaired = Blob(u"b4ttqd5", 1);
    EXPECT_EQ(FieldAt<uint32_t>(repaired, 4), 200u);
    EXPECT_EQ(FieldAt<uint32_t>(repaired, 8), 200u);
    EXPECT_EQ(FieldAt<uint32_t>(repaired, 12), 24u);
    EXPECT_EQ(FieldAt<uint32_t>(repaired, 16), 75u);
    EXPECT_EQ(FieldAt<uint32_t>(repaired, 20), 1u);
}

// A short header blob is read over a zeroed header, so nothing of the database opened
// before (its application data, say) passes into this one.
TEST_F(EngineLifecycleTest, ShortEngineHeaderKeepsNothingOfAnEarlierDatabase) {
    CTQEngine::STQCreateInfo other = m_info;
    other.Path = m_dir.Path(u"other.tqd4");
    ASSERT_EQ(m_engine.Create(other), TQErr::Ok);
    const QByteArray data(4096, 'a');
    m_engine.SetAppData(data.constData(), uint32_t(data.size()));
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    // The other database is left open on purpose: its 4096 bytes of 'a' are in the engine's memory
    // when the next Open reads a header cut to 14 bytes. Whatever the short blob doesn't cover
    // must come out as 0.
    ASSERT_EQ(m_engine.Open(other, nullptr, 0), TQErr::Ok);
    PutBytes(u"b4ttqd1", 1, Blob(u"b4ttqd1", 1).left(14));
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m_engine.GetAppData()), 4096), QByteArray(4096, '\0'));
}

class SpaceCheckingEngine : public CTQEngine {
public:
    using CTQEngine::DiskSpaceCheck;
};

TEST(EngineDiskSpaceCheck, AsksTheMountOfTheOpenDatabase) {
    TempFolder dir;
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(dir.Path(u"engine.log"), 9));
    SpaceCheckingEngine engine;
    engine.SetLogFile(&log);
    // With no database open there is no mount to ask, so even the largest possible request passes.
    // After Create the same request has to fail.
    EXPECT_TRUE(engine.DiskSpaceCheck(~uint64_t(0)));
    CTQEngine::STQCreateInfo info;
    info.Path = dir.Path(u"x.tqd4");
    ASSERT_EQ(engine.Create(info), TQErr::Ok);
    EXPECT_TRUE(engine.DiskSpaceCheck(524288));
    EXPECT_FALSE(engine.DiskSpaceCheck(~uint64_t(0)));
    // The engine outlives this use of the log, so it is detached before the file is closed and
    // read.
    engine.SetLogFile(nullptr);
    log.Close();
    QString text;
    ASSERT_TRUE(CTQFile::ReadTextFile(log.GetFilename(), text));
    EXPECT_TRUE(text.contains("Insufficient disk space"));
    // The missing line shows that the refusal came from comparing sizes and not from a failed
    // query of the mount.
    EXPECT_FALSE(text.contains("Unable to get disk free space"));
}

CTQTable::STQColumn Column(int n) {
    CTQTable::STQColumn column;
    column.name = QStringLiteral("c%1").arg(n);
    column.valueType = CTQProperty::eInt;
    return column;
}

TEST_F(EngineLifecycleTest, StatsCountRecordsColumnsAndSizes) {
    CTQEngine::STQStats stats;
    EXPECT_EQ(m_engine.GetStats(stats), TQCoreErr::NotOpen);
    // Written straight into the table before Open, so the counts come from loading the records.
    // Both name folder 0, and no folder is stored, so Folders stays 0.
    Put(u"b4ttqc3", 1, CTQCatFile(1, "a.jpg", 0));
    CTQCatFile big(2, "b.jpg", 0);
    // Above 2,147,483,647, the largest signed 32-bit value, so a size treated as signed on the way
    // to the total would show.
    big.Properties().FileSize = 4'000'000'000u;
    Put(u"b4ttqc3", 2, big);
    ASSERT_EQ(Open(), TQErr::Ok);
    ASSERT_EQ(m_engine.GetStats(stats), TQErr::Ok);
    // A fresh database already has properties, so the test counts from here. The two tables add 5
    // and 3 columns and the figure rises by 8: columns are counted, not tables.
    const uint32_t properties = stats.Properties;
    for (int columns : {5, 3}) {
        CTQTable set;
        set.Properties().name = QStringLiteral("Set%1").arg(columns);
        for (int n = 0; n < columns; ++n)
            set.Properties().columns.push_back(Column(n));
        ASSERT_EQ(m_engine.GetPropertyDatabase()->AddTable(set), TQErr::Ok);
    }
    ASSERT_EQ(m_engine.GetStats(stats), TQErr::Ok);
    EXPECT_EQ(stats.Properties, properties + 8);
    EXPECT_EQ(stats.Version, 0x0400);
    EXPECT_EQ(stats.Images, 2u);
    EXPECT_EQ(stats.Categories, 2u);
    EXPECT_EQ(stats.Folders, 0u);
    EXPECT_EQ(stats.TotalImageSize, 4'000'000'000u + CTQCatFile(1, "a.jpg", 0).Properties().FileSize);
    EXPECT_EQ(stats.LastUpdate, m_engine.LastUpdate());
    EXPECT_EQ(stats.DatabaseSize, QFile(m_info.Path).size());
}

} // namespace
