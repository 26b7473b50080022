#include "CCITT32.h"
#include "TQFilterStore.h"
#include "TQSQLite.h"
#include "WinEngineFixture.h"

#include <QDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using W = CTQWinEngine;

std::vector<uint32_t> WithoutProgress(std::vector<uint32_t> codes) {
    codes.erase(std::remove_if(codes.begin(), codes.end(),
                               [](uint32_t c) { return c >= W::CBLoadFiles && c <= W::CBLoadPhaseEnd; }),
                codes.end());
    return codes;
}

TEST_F(WinEngineTest, FirstOpenAddsTheDefaultFiltersAndTellsEveryStep) {
    {
        CTQWinEngine engine;
        Attach(engine);
        ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
        std::vector<uint32_t> expected = {W::CBOpenStart, W::CBOpenPathSplit, W::CBOpenEngine,
                                          W::CBOpenEngineDone, W::CBOpenPersData};
        for (int i = 0; i < 11; ++i) {
            expected.push_back(W::CBObjectChanged);
            expected.push_back(W::CBFiltersChanged);
        }
        expected.push_back(W::CBOpenReady);
        expected.push_back(W::CBOpenEnd);
        const std::vector<uint32_t> codes = Codes();
        EXPECT_EQ(WithoutProgress(codes), expected);
        EXPECT_NE(std::find(codes.begin(), codes.end(), uint32_t(W::CBLoadFiles)), codes.end());
        ASSERT_FALSE(m_target.Received().empty());
        EXPECT_EQ(m_target.Received().back().record.Value2, 1u);
        std::vector<CTQFilter> filters;
        engine.Filters()->GetFilters(filters);
        ASSERT_EQ(filters.size(), 9u);
        EXPECT_TRUE(std::is_sorted(filters.begin(), filters.end()));
    }
    const size_t before = m_target.Received().size();
    CTQWinEngine again;
    Attach(again);
    ASSERT_EQ(again.Open(Info()), TQErr::Ok);
    const auto received = m_target.Received();
    EXPECT_EQ(std::count_if(received.begin() + before, received.end(),
                            [](const auto& r) { return r.record.Code == W::CBObjectChanged; }),
              1);
}

TEST_F(WinEngineTest, CreateWritesVersion16WithoutPasswordAndAddsTheImageSet) {
    CTQWinEngine engine;
    Attach(engine);
    CTQEngine::STQCreateInfo info = m_info;
    info.Path = m_dir.Path(u"new.tqd4");
    ASSERT_EQ(engine.Create(info, {0, 0, 16777215}, QString()), TQErr::Ok);
    const CTQEngine& core = engine;
    const QByteArray stored(reinterpret_cast<const char*>(const_cast<CTQEngine&>(core).GetAppData()), 328);
    EXPECT_EQ(stored.left(4), QByteArray::fromHex("10000000"));
    EXPECT_EQ(stored.mid(4, 12), QByteArray::fromHex("00000000" "00000000" "ffffff00"));
    EXPECT_EQ(uint8_t(stored[32]), 0);
    EXPECT_EQ(stored.mid(33, 32), QByteArray(32, '\0'));
    EXPECT_EQ(uint8_t(stored[65]), 0);
    EXPECT_EQ(stored.mid(72), QByteArray(256, '\0'));
    EXPECT_NE(stored.mid(16, 16), QByteArray(16, '\0'));
    const auto received = m_target.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].record.Code, uint32_t(W::CBPropDBChanged));
    EXPECT_EQ(received[0].record.Value1, uint32_t(W::CBPropSetAdded));
    EXPECT_EQ(received[0].record.Value2, 1000u);
}

TEST_F(WinEngineTest, CreateWithAPasswordStoresItsCurrentForm) {
    CTQWinEngine engine;
    CTQEngine::STQCreateInfo info = m_info;
    info.Path = m_dir.Path(u"pw.tqd4");
    ASSERT_EQ(engine.Create(info, {}, u"secret"_qs), TQErr::Ok);
    EXPECT_EQ(engine.GetAppData().PasswordMode, 3);
    EXPECT_TRUE(engine.CheckPassword(u"secret"_qs));
    EXPECT_FALSE(engine.CheckPassword(u"other"_qs));
    // A password the record cannot take is not stored.
    ASSERT_EQ(engine.Create(info, {}, QString(256, u'x')), TQErr::Ok);
    EXPECT_EQ(engine.GetAppData().PasswordMode, 0);
}

TEST_F(WinEngineTest, PersistentDataRecordAfterCreateAndFlush) {
    CTQWinEngine engine;
    CTQEngine::STQCreateInfo info = m_info;
    info.Path = m_dir.Path(u"pd.tqd4");
    ASSERT_EQ(engine.Create(info, {}, QString()), TQErr::Ok);
    ASSERT_EQ(engine.Flush(), TQErr::Ok);
    const QByteArray stored = Setting(engine, 105);
    const auto text = [](const char16_t* s) {
        const QString t = QString::fromUtf16(s);
        QByteArray b = QByteArray::fromHex("ffffffff");
        const uint32_t n = uint32_t(t.size());
        b.append(reinterpret_cast<const char*>(&n), 4);
        b.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
        return b;
    };
    const auto item = [&](uint8_t attribute) {
        return QByteArray::fromHex("1000") + QByteArray(1, char(attribute)) + QByteArray(3, '\0') +
               QByteArray(8, '\0') + text(u"") + text(u"");
    };
    QByteArray expected = QByteArray::fromHex("1200" "00000000" "02000000");
    expected += QByteArray::fromHex("1000") + text(u"Standard") + QByteArray::fromHex("02000000") + item(0) + item(1);
    expected += QByteArray::fromHex("1000") + text(u"Light Table") + QByteArray::fromHex("01000000") + item(11);
    expected += text(u"Standard") + QByteArray::fromHex("00000000") + text(u"") + QByteArray(4, '\0');
    const uint32_t crc = CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(expected.constData()), 0,
                                                uint32_t(expected.size()));
    expected.append(reinterpret_cast<const char*>(&crc), 4);
    EXPECT_EQ(stored.toHex(), expected.toHex());
}

// The application data of a newer version: refused, held open, and nothing written.
TEST_F(WinEngineTest, NewerDatabaseIsRefusedAndLeftAsItWas) {
    QByteArray settings104, settings105, appData;
    {
        CTQEngine core;
        ASSERT_EQ(core.Open(Info(), nullptr, 0), TQErr::Ok);
        QByteArray area(reinterpret_cast<const char*>(core.GetAppData()), 4096);
        area[0] = 17;
        core.SetAppData(area.constData(), 4096);
        ASSERT_EQ(core.Close(), TQErr::Ok);
    }
    const auto snapshot = [&](QByteArray& s104, QByteArray& s105, QByteArray& app) {
        CTQWinEngine reader;
        CTQEngine& core = reader;
        ASSERT_EQ(core.Open(Info(true), nullptr, 0), TQErr::Ok);
        s104 = Setting(reader, 104);
        s105 = Setting(reader, 105);
        app = QByteArray(reinterpret_cast<const char*>(core.GetAppData()), 4096);
        core.Close();
    };
    snapshot(settings104, settings105, appData);
    {
        CTQWinEngine engine;
        Attach(engine);
        EXPECT_EQ(engine.Open(Info()), 10504u);
        EXPECT_EQ(WithoutProgress(Codes()),
                  (std::vector<uint32_t>{W::CBOpenStart, W::CBOpenPathSplit, W::CBOpenEngine, W::CBOpenEngineDone}));
        EXPECT_TRUE(engine.IsOpen());
        EXPECT_FALSE(engine.IsMutable());
        EXPECT_EQ(engine.Flush(), TQErr::Ok);
        EXPECT_EQ(engine.Close(), TQErr::Ok);
        EXPECT_FALSE(engine.IsOpen());
    }
    QByteArray after104, after105, afterApp;
    snapshot(after104, after105, afterApp);
    EXPECT_EQ(after104, settings104);
    EXPECT_EQ(after105, settings105);
    EXPECT_EQ(afterApp, appData);
}

TEST_F(WinEngineTest, ReadOnlyOpenMakesNoReserveAndStoresNoFilters) {
    CTQWinEngine engine;
    ASSERT_EQ(engine.Open(Info(true)), TQErr::Ok);
    EXPECT_TRUE(QDir(m_dir.Folder()).entryList({u"tqt*.tmp"_qs}, QDir::Files).isEmpty());
    std::vector<CTQFilter> filters;
    engine.Filters()->GetFilters(filters);
    EXPECT_EQ(filters.size(), 9u);
    const QByteArray stored = Setting(engine, CTQFilterStore::Setting);
    EXPECT_EQ(stored, QByteArray::fromHex("1000" "00000000"));
    EXPECT_EQ(engine.Close(), TQErr::Ok);
}

TEST_F(WinEngineTest, ClosedEngineAnswersWithoutADatabase) {
    CTQWinEngine engine;
    EXPECT_EQ(engine.Close(), TQErr::Ok);
    EXPECT_EQ(engine.GetNameAndPath(), QString());
    uint64_t bytes = 7;
    EXPECT_EQ(engine.FreeDiskSpaceNeededForOptimize(bytes), 10502u);
    EXPECT_EQ(bytes, 7u);
}

TEST_F(WinEngineTest, ReOpenOpensTheSameDatabaseAgain) {
    CTQWinEngine engine;
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    const TQGuid id = engine.GetUniqueId();
    ASSERT_EQ(engine.ReOpen(), TQErr::Ok);
    EXPECT_EQ(engine.GetUniqueId(), id);
    EXPECT_EQ(engine.GetNameAndPath(), m_info.Path);
}

// A second writer of the same database is turned away; readers are not.
TEST_F(WinEngineTest, SecondWriterGetsSharingViolation) {
    CTQWinEngine first;
    ASSERT_EQ(first.Open(Info()), TQErr::Ok);
    const QByteArray before = ReadFile(m_info.Path);
    CTQWinEngine second;
    Attach(second);
    EXPECT_EQ(second.Open(Info()), TQErr::FileSharing);
    EXPECT_EQ(WithoutProgress(Codes()), (std::vector<uint32_t>{W::CBOpenStart, W::CBOpenPathSplit}));
    EXPECT_EQ(second.Create(Info(), {}, QString()), TQErr::FileSharing);
    EXPECT_EQ(ReadFile(m_info.Path), before);
    CTQWinEngine reader;
    EXPECT_EQ(reader.Open(Info(true)), TQErr::Ok);
    ASSERT_EQ(first.Close(), TQErr::Ok);
    EXPECT_EQ(second.Open(Info()), TQErr::Ok);
}

class RefusingSettings : public WinEngineTest {
protected:
    static void Refuse(CTQWinEngine& engine) {
        for (const char* when : {"INSERT", "UPDATE"}) {
            ASSERT_EQ(engine.DB()->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON b4tset "
                                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                               .arg(QString::fromLatin1(when))),
                      0);
        }
    }
};

TEST_F(RefusingSettings, FailedSavesKeepTheOldDataAndGiveTheWritesCode) {
    CTQWinEngine engine;
    Attach(engine);
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    CBitVector old;
    old.Set(3);
    engine.SetBookmarks(old);
    ASSERT_TRUE(engine.Bookmarks()[3]);
    Refuse(engine);
    const size_t before = m_target.Received().size();
    CBitVector next;
    next.Set(5);
    EXPECT_EQ(engine.SetBookmarks(next), 17201u);
    EXPECT_TRUE(engine.Bookmarks()[3]);
    EXPECT_FALSE(engine.Bookmarks()[5]);
    CTQWinEngine::SGroupSplasher splasher;
    splasher.Name = u"S"_qs;
    EXPECT_EQ(engine.SetGroupSplashers({splasher}), 17201u);
    EXPECT_TRUE(engine.GroupSplashers().empty());
    EXPECT_EQ(m_target.Received().size(), before);
    EXPECT_EQ(engine.SetSortDefinitions({}), 17201u);
    EXPECT_EQ(engine.StoreFilters(), 17201u);
}

TEST_F(WinEngineTest, BookmarksOfAReadOnlyDatabaseStayAsTheyAre) {
    CTQWinEngine engine;
    Attach(engine);
    ASSERT_EQ(engine.Open(Info(true)), TQErr::Ok);
    const size_t before = m_target.Received().size();
    CBitVector files;
    files.Set(1);
    EXPECT_EQ(engine.SetBookmarks(files), 10501u);
    EXPECT_EQ(engine.Bookmarks().Count(), 0u);
    EXPECT_EQ(m_target.Received().size(), before);
    // Sort definitions are replaced for this session only, and the caller learns so.
    EXPECT_EQ(engine.SetSortDefinitions({}), 10501u);
    EXPECT_EQ(engine.SortDefinitions().size(), 2u);
    CTQWinEngine::SGroupSplasher splasher;
    splasher.Name = u"S"_qs;
    EXPECT_EQ(engine.SetGroupSplashers({splasher}), 10501u);
    EXPECT_TRUE(engine.GroupSplashers().empty());
}

TEST_F(WinEngineTest, BookmarksOfFilesNoLongerStoredAreDroppedAtFlush) {
    CTQWinEngine engine;
    Attach(engine);
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    CBitVector files;
    files.Set(42);
    engine.SetBookmarks(files);
    const size_t before = m_target.Received().size();
    ASSERT_EQ(engine.Flush(), TQErr::Ok);
    EXPECT_EQ(engine.Bookmarks().Count(), 0u);
    const auto received = m_target.Received();
    EXPECT_EQ(std::count_if(received.begin() + before, received.end(),
                            [](const auto& r) { return r.record.Value1 == W::CBBookmarksChanged; }),
              1);
    ASSERT_EQ(engine.Flush(), TQErr::Ok);
    EXPECT_EQ(m_target.Received().size(), received.size());
}

TEST_F(WinEngineTest, SortDefinitionsComeBackAndAreFoundByExactName) {
    CTQWinEngine engine;
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    EXPECT_EQ(engine.SetSortDefinitions({}), TQErr::Ok);
    ASSERT_EQ(engine.SortDefinitions().size(), 2u);
    CTQSortDefinition found;
    EXPECT_TRUE(engine.GetSortDefinition(u"Light Table"_qs, found));
    EXPECT_TRUE(found.IsLightTableSort());
    EXPECT_FALSE(engine.GetSortDefinition(u"light table"_qs, found));
    CTQSortDefinition mine;
    mine.Name() = u"Mine"_qs;
    engine.SetSortDefinitions({mine, mine});
    ASSERT_EQ(engine.Close(), TQErr::Ok);
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    ASSERT_EQ(engine.SortDefinitions().size(), 2u);
    EXPECT_EQ(engine.SortDefinitions()[0].Name(), u"Mine"_qs);
    EXPECT_EQ(engine.SortDefinitions()[1].Name(), u"Light Table"_qs);
}

} // namespace
