#include "EngineTestDatabase.h"
#include "TestPlugInModule.h"

#include "TQCatalog.h"
#include "TQMatchPlugIn.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A create killed at any moment, over a catalog that was there or under a new name, leaves
// the old catalog as it was or the complete new one, and the hidden files it was building
// are removed by the next open for writing or create of that name, and by nothing else.

namespace {

class EngineCreateKillTest : public EngineDatabaseTest {
protected:
    // The catalog that was there holds one folder; a completed create's holds none.
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        m_info.PlugInFolder = m_dir.Path(u"plugins");
        ASSERT_EQ(Open(), TQErr::Ok);
        CTQFolder folder(CTQURI("/photos", true), Catalog().GenerateFolderOID(), 0);
        ASSERT_EQ(Catalog().AddFolder(folder), TQErr::Ok);
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    }

    CTQEngine::STQCreateInfo InfoFor(const char16_t* name) const {
        CTQEngine::STQCreateInfo info = m_info;
        info.Path = m_dir.Path(name);
        return info;
    }
    // A create with the test plug-in in a child, killed after `delay` ns, or right after its
    // first half (all built, nothing in place) when `delay` is negative.
    int CreateKilled(const CTQEngine::STQCreateInfo& info, qint64 delay) {
        const pid_t child = fork();
        if (child == 0) {
            CTQEngine engine;
            auto host = std::make_unique<CTQMatchPlugIn>();
            if (!host->Load(&engine, m_module.Path()))
                _exit(3);
            engine.GetMatchPlugIns().push_back(std::move(host));
            if (delay < 0) {
                engine.BeginCreate(info);
                raise(SIGKILL);
            }
            std::thread([delay] {
                const timespec wait{time_t(delay / 1000000000), long(delay % 1000000000)};
                nanosleep(&wait, nullptr);
                raise(SIGKILL);
            }).detach();
            _exit(engine.Create(info) == TQErr::Ok ? 0 : 4);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // The hidden files being built in the test's folder.
    QStringList Building() const {
        return QDir(m_dir.Folder()).entryList({u".*.new*"_qs}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Those of the catalog named after `base` ("x" for "x.tqd4") and of its plug-ins' files.
    QStringList BuildingFor(const char16_t* base) const {
        const QString name = QRegularExpression::escape(QString::fromUtf16(base));
        return Building().filter(QRegularExpression(u"^\\."_qs + name + u"(\\.tqd4|mpi\\d{3}\\.mpi)-"_qs));
    }
    // Folders of the catalog opened for writing, or -1 when it does not open.
    int FoldersOf(const CTQEngine::STQCreateInfo& info) {
        if (m_engine.Open(info, nullptr, 0) != TQErr::Ok)
            return -1;
        CTQEngine::STQStats stats;
        const int folders = m_engine.GetStats(stats) == TQErr::Ok ? int(stats.Folders) : -1;
        m_engine.Close();
        return folders;
    }
    qint64 CreateTime() {
        CTQEngine engine;
        auto host = std::make_unique<CTQMatchPlugIn>();
        EXPECT_TRUE(host->Load(&engine, m_module.Path()));
        engine.GetMatchPlugIns().push_back(std::move(host));
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(engine.Create(InfoFor(u"timed.tqd4")), TQErr::Ok);
        const qint64 elapsed = timer.nsecsElapsed();
        engine.Close();
        return elapsed;
    }

    TestPlugInModule m_module;
};

TEST_F(EngineCreateKillTest, KilledAnywhereTheOldCatalogOrTheNewOneOpensAndNothingIsLeftBehind) {
    const qint64 span = CreateTime();
    constexpr int Kills = 40;
    int leftBuilding = 0;
    for (int kill = 0; kill <= Kills; ++kill) {
        SCOPED_TRACE(testing::Message() << "killed at " << kill << "/" << Kills);
        const int end = CreateKilled(m_info, span * kill / Kills);
        ASSERT_TRUE(end == 0 || end == -SIGKILL) << end;
        leftBuilding += !BuildingFor(u"x").isEmpty();
        const int folders = FoldersOf(m_info);
        ASSERT_TRUE(folders == 1 || folders == 0) << folders;
        EXPECT_TRUE(Building().isEmpty()) << Building().join(u' ').toStdString();
        if (folders == 0)
            break;
    }
    std::printf("kills that left files being built: %d\n", leftBuilding);
}

TEST_F(EngineCreateKillTest, OnlyTheNamesOwnOpenForWritingOrCreateRemovesWhatItWasBuilding) {
    ASSERT_EQ(CreateKilled(m_info, -1), -SIGKILL);
    ASSERT_EQ(CreateKilled(InfoFor(u"new.tqd4"), -1), -SIGKILL);
    const QStringList old = BuildingFor(u"x");
    ASSERT_GE(old.size(), 2) << "the catalog and its plug-in's file";
    ASSERT_FALSE(BuildingFor(u"new").isEmpty());
    EXPECT_FALSE(QFile::exists(m_dir.Path(u"new.tqd4")));

    CTQEngine::STQCreateInfo readOnly = m_info;
    readOnly.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(readOnly, nullptr, 0), TQErr::Ok);
    m_engine.Close();
    EXPECT_EQ(BuildingFor(u"x"), old) << "a read-only open changes nothing";

    EXPECT_EQ(FoldersOf(m_info), 1) << "the old catalog as it was";
    EXPECT_TRUE(BuildingFor(u"x").isEmpty());
    EXPECT_FALSE(BuildingFor(u"new").isEmpty()) << "another name's are not touched";
    EXPECT_TRUE(LogText().contains(u"left by a create that did not complete"_qs));

    ASSERT_EQ(m_engine.Create(InfoFor(u"new.tqd4")), TQErr::Ok);
    m_engine.Close();
    EXPECT_TRUE(Building().isEmpty()) << Building().join(u' ').toStdString();
    EXPECT_EQ(FoldersOf(InfoFor(u"new.tqd4")), 0);
}

} // namespace
